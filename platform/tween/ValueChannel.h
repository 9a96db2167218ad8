#pragma once

#include <functional>

#include "platform/tween/TweenChannel.h"

namespace platform {

// A numeric property through its getter and setter, interpolated linearly in eased progress.
class ValueChannel : public TweenChannel {
public:
    ValueChannel(TweenProperty property, std::function<double()> get,
                 std::function<void(double)> set, double end);

    void begin() override;
    void apply(double progress) override;
    void finish() override;

private:
    std::function<double()> get_;
    std::function<void(double)> set_;
    double start_ = 0;
    double end_;
};

}  // namespace platform
