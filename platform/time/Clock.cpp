/*
 * Measures on the steady clock, which changes to the system time do not move, and reports
 * fractional milliseconds since the RealClock was constructed.
 */
#include "platform/time/Clock.h"

#include <chrono>

namespace platform {

namespace {
std::int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock() : startNs_(monotonicNs()) {}

double RealClock::nowMs() const {
    return static_cast<double>(monotonicNs() - startNs_) / 1e6;
}

}  // namespace platform
