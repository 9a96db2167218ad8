#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "ui/calendar/BMDayPoint.h"

// One month page of the calendar: a caption and a grid of day cells, seven to a row, that starts
// on the Monday on or before the first of the month and runs on into the next month as far as
// the design has cells.
class BMCalendarPoint : public platform::Container, public platform::DesignBound {
public:
    BMCalendarPoint() = default;
    void onDesignBuilt() override;

    // Shows the month of monthDate; today decides the cells' colours.
    void init(std::int64_t monthDate, std::int64_t today);
    // The first day of the shown month, at the time of day of the date given to init.
    std::int64_t currentDate() const { return startDate_; }
    std::int64_t todayDate() const { return today_; }

    void clearPremarks();
    // Each acts on the first cell showing that day, if any.
    void premarkDate(std::int64_t date);
    void markDate(std::int64_t date);
    void unmarkDate(std::int64_t date);
    // The first cell showing that day, or null.
    std::shared_ptr<BMDayPoint> cellOf(std::int64_t date) const;

    // The day cells d0, d1, ... in reading order.
    std::vector<std::shared_ptr<BMDayPoint>> points;
    // A resting y a host may keep.
    int startY = 0;

private:
    std::shared_ptr<platform::TextField> monthText_;
    std::int64_t startDate_ = 0;
    std::int64_t today_ = 0;
};
