#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Event.h"

namespace platform {

// The whole answer body, whatever its status. Read it as text or as raw bytes. The body is
// shared, so it stays valid for the whole dispatch even when a listener starts a new load.
class HttpCompleteEvent : public Event {
public:
    static constexpr const char* kType = "complete";

    HttpCompleteEvent(int status, std::shared_ptr<const std::string> body)
        : Event(kType), status_(status), body_(std::move(body)) {}

    int status() const { return status_; }
    const std::string& text() const { return *body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_->data()), body_->size()};
    }

private:
    int status_;
    std::shared_ptr<const std::string> body_;
};

}  // namespace platform
