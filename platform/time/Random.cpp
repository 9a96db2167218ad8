/*
 * Takes each number from the installed source or, without one, from a Mersenne Twister seeded once
 * on first use.
 */
#include "platform/time/Random.h"

#include <random>

namespace platform {

namespace {
std::function<double()>& source() {
    static std::function<double()> fn;
    return fn;
}
}  // namespace

double Random::next() {
    if (source()) {
        double value = source()();
        // Written as a negation so that NaN fails too; 1.0 or -0.5 also becomes 0.
        if (!(value >= 0.0) || value >= 1.0) return 0.0;
        return value;
    }
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

void Random::setSource(std::function<double()> fn) {
    source() = std::move(fn);
}

}  // namespace platform
