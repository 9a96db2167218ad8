#pragma once

#include <memory>

#include "platform/core/Event.h"
#include "ui/calendar/BMDayPoint.h"

// The month calendar's report of a tapped day: "point-select" with the tapped cell, whose day()
// is the date. The toolkit below the app's shell cannot see the shell's report type, so the
// calendar reports with this one; it does not bubble.
class BMCalendarEvent : public platform::Event {
public:
    static constexpr const char* POINTS_SELECT = "point-select";

    explicit BMCalendarEvent(std::shared_ptr<BMDayPoint> tapped)
        : platform::Event(POINTS_SELECT), point(std::move(tapped)) {}

    std::shared_ptr<BMDayPoint> point;
};
