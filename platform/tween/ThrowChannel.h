#pragma once

#include <functional>

#include "platform/tween/ThrowPath.h"
#include "platform/tween/TweenChannel.h"

namespace platform {

// Follows a planned throw. Its tween runs on linear time, so progress maps straight to the
// time along the path.
class ThrowChannel : public TweenChannel {
public:
    ThrowChannel(TweenProperty property, ThrowPath path, std::function<void(double)> set);

    void begin() override {}
    void apply(double progress) override;
    void finish() override;

private:
    ThrowPath path_;
    std::function<void(double)> set_;
};

}  // namespace platform
