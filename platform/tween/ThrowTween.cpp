/*
 * Plans a throw and hands it to the tween engine as a request with a single channel. Both forms
 * fill in the target's key and their own way to read and write the value, then share startThrow.
 * The caller gets a copy of the path the channel follows.
 */
#include "platform/tween/ThrowTween.h"

#include "platform/display/DisplayObject.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/ThrowChannel.h"
#include "platform/tween/TweenEngine.h"

namespace platform {

namespace {
ThrowPath startThrow(TweenRequest request, TweenProperty property, double start,
                     std::function<void(double)> set, ThrowOptions& options) {
    const ThrowPath path = ThrowPath::plan(start, options);
    // The path counts in seconds: 1.1 becomes 1100 ms.
    request.durationMs = path.duration() * 1000;
    // The path already applies the throw's ease; a second one would distort its timing.
    request.ease = Easing::linear;
    request.onComplete = std::move(options.onComplete);
    request.channels.push_back(std::make_unique<ThrowChannel>(property, path, std::move(set)));
    TweenEngine::instance().start(std::move(request));
    return path;
}
}  // namespace

ThrowPath ThrowTween::to(DisplayObject& target, TweenProperty property, ThrowOptions options) {
    TweenRequest request;
    request.key = &target;
    // The setter below holds only a plain reference, so the request also carries a weak one.
    request.guard = target.weak_from_this();
    return startThrow(
        std::move(request), property, DisplayProperty::get(target, property),
        [&target, property](double value) { DisplayProperty::set(target, property, value); },
        options);
}

ThrowPath ThrowTween::to(const void* key, TweenProperty property, std::function<double()> get,
                         std::function<void(double)> set, ThrowOptions options) {
    TweenRequest request;
    request.key = key;
    // Without a getter the throw starts from 0.
    return startThrow(std::move(request), property, get ? get() : 0, std::move(set), options);
}

}  // namespace platform
