#pragma once

#include "platform/core/Event.h"
#include "platform/net/HttpHeaders.h"

namespace platform {

// The answer's status and headers, sent before any of its body.
class HttpStatusEvent : public Event {
public:
    static constexpr const char* kType = "http-status";

    HttpStatusEvent(int status, HttpHeaders headers)
        : Event(kType), status_(status), headers_(std::move(headers)) {}

    int status() const { return status_; }
    const HttpHeaders& headers() const { return headers_; }

private:
    int status_;
    HttpHeaders headers_;
};

}  // namespace platform
