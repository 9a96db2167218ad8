#pragma once

#include <cstdint>

namespace platform {

// Monotonic milliseconds since an arbitrary start. Everything time-based reads one of these, so
// tests can run the whole runtime on a virtual clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nowMs() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    double nowMs() const override;

private:
    std::int64_t startNs_;
};

// Moves only when told to.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double startMs = 0) : now_(startMs) {}
    double nowMs() const override { return now_; }
    void advance(double ms) { now_ += ms; }
    void set(double ms) { now_ = ms; }

private:
    double now_;
};

}  // namespace platform
