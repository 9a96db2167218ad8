#pragma once

#include <cstdint>

#include "platform/core/Event.h"

namespace platform {

// Body bytes received so far; `total` is 0 when the answer did not announce its length.
class HttpProgressEvent : public Event {
public:
    static constexpr const char* kType = "progress";

    HttpProgressEvent(std::uint64_t loaded, std::uint64_t total)
        : Event(kType), loaded_(loaded), total_(total) {}

    std::uint64_t loaded() const { return loaded_; }
    std::uint64_t total() const { return total_; }

private:
    std::uint64_t loaded_;
    std::uint64_t total_;
};

}  // namespace platform
