#pragma once

#include <functional>

// A step after a delay in seconds, tied to a key so that killing the key's tweens cancels it; a
// delay of 0 or less runs the step at once, inside the call.
class Later {
public:
    static void run(const void* key, double seconds, std::function<void()> step);
};
