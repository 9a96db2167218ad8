/*
 * Runs a step now or passes it to the frame loop's delayed calls, which count in milliseconds: 0.5
 * seconds becomes 500.
 */
#include "main/Later.h"

#include "platform/time/FrameLoop.h"

void Later::run(const void* key, double seconds, std::function<void()> step) {
    if (seconds <= 0) {
        step();
        return;
    }
    platform::DelayedCall::call(key, seconds * 1000, std::move(step));
}
