#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

// The app was started or called again with arguments. For a link the arguments are the link
// followed by the action, "view"; a plain start has none.
class InvokeEvent : public Event {
public:
    static constexpr const char* VIEW_ACTION = "view";

    InvokeEvent(std::string type, std::vector<std::string> arguments)
        : Event(std::move(type)), arguments_(std::move(arguments)) {}
    const std::vector<std::string>& arguments() const { return arguments_; }

private:
    std::vector<std::string> arguments_;
};

}  // namespace platform
