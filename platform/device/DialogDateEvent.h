#pragma once

#include "platform/core/Event.h"
#include "platform/device/DialogDate.h"

namespace platform {

// The date picker's answer: a chosen date, or a cancel (the date is then the one it showed).
class DialogDateEvent : public Event {
public:
    static constexpr const char* SELECTED = "date-selected";
    static constexpr const char* CANCELLED = "date-cancelled";

    DialogDateEvent(std::string type, DialogDate date) : Event(std::move(type)), date_(date) {}
    const DialogDate& date() const { return date_; }

private:
    DialogDate date_;
};

}  // namespace platform
