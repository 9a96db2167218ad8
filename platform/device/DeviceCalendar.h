#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/device/CalendarEntry.h"
#include "platform/device/CalendarEvent.h"

namespace platform {

// The device calendar. requestAccess() is answered by AUTHORIZATION_CHANGED; addEvent() opens
// the system's event editor with the entry and is answered by EVENT_SAVED. Both reports come
// later, never from inside the call.
class DeviceCalendar : public EventDispatcher {
public:
    static constexpr const char* AUTHORIZATION_CHANGED = "calendar-authorization-changed";
    static constexpr const char* EVENT_SAVED = "calendar-event-saved";

    virtual void initialize() {}
    virtual bool isSupported() const = 0;
    virtual CalendarAuthorization authorizationStatus() const = 0;
    virtual void requestAccess() = 0;
    virtual void addEvent(const CalendarEntry& entry) = 0;
};

}  // namespace platform
