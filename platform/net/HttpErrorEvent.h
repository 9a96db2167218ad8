#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/net/HttpErrorKind.h"

namespace platform {

// The request ended without a complete answer (see HttpErrorKind). `status` is the one already
// reported when the failure came after the headers, else 0.
class HttpErrorEvent : public Event {
public:
    static constexpr const char* kType = "http-error";

    HttpErrorEvent(HttpErrorKind kind, std::string message, int status)
        : Event(kType), kind_(kind), message_(std::move(message)), status_(status) {}

    HttpErrorKind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    int status() const { return status_; }

private:
    HttpErrorKind kind_;
    std::string message_;
    int status_;
};

}  // namespace platform
