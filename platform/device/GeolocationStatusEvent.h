#pragma once

#include "platform/core/Event.h"

namespace platform {

// The locator's access changed: muted means the user refused location access.
class GeolocationStatusEvent : public Event {
public:
    GeolocationStatusEvent(std::string type, bool muted) : Event(std::move(type)), muted_(muted) {}
    bool muted() const { return muted_; }

private:
    bool muted_;
};

}  // namespace platform
