#pragma once

#include <chrono>

namespace platform {

// Whether a Secret Service answers on the session bus. Bounded by the time-out: a missing bus,
// a bus that does not answer and a service that is slow to start all count as "no".
class SecretServiceProbe {
public:
    static bool isAvailable(std::chrono::milliseconds timeout);
};

}  // namespace platform
