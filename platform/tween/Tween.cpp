/*
 * Turns each call of the tween interface into a TweenRequest and passes it to the single
 * TweenEngine, which holds all running state; nothing is kept here. Seconds become milliseconds on
 * the way, and end values become channels that read and write the target. The display forms share
 * displayRequest, and a tint is a colour tween with a computed end. Delayed calls live outside the
 * engine, so killing everything on a key has to cancel them separately.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/display/DisplayObject.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/ColorChannel.h"
#include "platform/tween/DisplayProperty.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/ValueChannel.h"

namespace platform {

namespace {
// The guard is empty when no shared_ptr owns the target; the engine then runs the tween unwatched,
// so such a target must outlive it. onComplete is moved out of the options, which are spent
// afterwards.
TweenRequest displayRequest(DisplayObject& target, double seconds, TweenOptions& options) {
    TweenRequest request;
    request.key = &target;
    request.guard = target.weak_from_this();
    request.delayMs = options.delay * 1000;
    request.durationMs = seconds * 1000;
    request.ease = options.ease;
    request.onComplete = std::move(options.onComplete);
    if (options.visibleAtEnd) {
        // Copied because the lambda outlives the options.
        const bool visible = *options.visibleAtEnd;
        request.atEnd = [&target, visible] { target.setVisible(visible); };
    }
    return request;
}

// A later entry for the same property wins, as if the calls had been made one by one.
template <typename Entry>
bool supersededLater(const std::vector<Entry>& entries, std::size_t index) {
    // For X=10, Y=5, X=20 the first entry is superseded by the third, leaving Y=5 and X=20.
    // Without this, two channels of one tween would write the same property.
    for (std::size_t later = index + 1; later < entries.size(); ++later)
        if (entries[later].property == entries[index].property) return true;
    return false;
}
}  // namespace

TweenId Tween::to(DisplayObject& target, double seconds, std::vector<PropertyValue> values,
                  TweenOptions options) {
    TweenRequest request = displayRequest(target, seconds, options);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const PropertyValue& value = values[i];
        // Skipped entries raise no error. If none is left, the tween still runs as a plain timer
        // and calls onComplete.
        if (!DisplayProperty::isNumeric(value.property) || supersededLater(values, i)) continue;
        const TweenProperty property = value.property;
        request.channels.push_back(std::make_unique<ValueChannel>(
            property, [&target, property] { return DisplayProperty::get(target, property); },
            [&target, property](double v) { DisplayProperty::set(target, property, v); },
            value.value));
    }
    return TweenEngine::instance().start(std::move(request));
}

TweenId Tween::to(const void* key, double seconds, std::vector<TweenAccessor> values,
                  TweenOptions options) {
    TweenRequest request;
    request.key = key;
    request.delayMs = options.delay * 1000;
    request.durationMs = seconds * 1000;
    request.ease = options.ease;
    request.onComplete = std::move(options.onComplete);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Entries that keep the default Value property share one slot, so only the last of them is
        // used.
        if (supersededLater(values, i)) continue;
        auto& value = values[i];
        request.channels.push_back(std::make_unique<ValueChannel>(
            value.property, std::move(value.get), std::move(value.set), value.end));
    }
    return TweenEngine::instance().start(std::move(request));
}

TweenId Tween::colorTo(DisplayObject& target, double seconds, const ColorTransform& end,
                       TweenOptions options) {
    TweenRequest request = displayRequest(target, seconds, options);
    request.channels.push_back(std::make_unique<ColorChannel>(target, end));
    return TweenEngine::instance().start(std::move(request));
}

TweenId Tween::tintTo(DisplayObject& target, double seconds, std::optional<std::uint32_t> rgb,
                      TweenOptions options) {
    // No colour animates back to the default transform over the same duration instead of jumping
    // there.
    return colorTo(target, seconds, rgb ? ColorTransform::tint(*rgb) : ColorTransform{},
                   std::move(options));
}

void Tween::killTweensOf(const DisplayObject* target, std::vector<TweenProperty> properties) {
    if (!target) return;
    // Read before the list is moved away, since its contents are unspecified after that.
    const bool everything = properties.empty();
    killTweensOf(static_cast<const void*>(target), std::move(properties));
    // A subclass that schedules with its own `this` may sit at another address than its
    // DisplayObject part; its delayed calls go too.
    const void* whole = dynamic_cast<const void*>(target);
    // When both addresses are equal, the call above has already cancelled the delayed calls.
    if (everything && whole != target) DelayedCall::killOf(whole);
}

void Tween::killTweensOf(const void* key, std::vector<TweenProperty> properties) {
    if (!key) return;
    TweenEngine::instance().kill(key, properties);
    // Delayed calls belong to no property, so killing listed properties leaves them pending.
    if (properties.empty()) DelayedCall::killOf(key);
}

void Tween::kill(TweenId id) {
    TweenEngine::instance().kill(id);
}

void Tween::killAll() {
    TweenEngine::instance().killAll();
}

bool Tween::isTweening(const DisplayObject* target) {
    // The cast gives the address of the DisplayObject part, the same key that displayRequest
    // stores.
    return isTweening(static_cast<const void*>(target));
}

bool Tween::isTweening(const void* key) {
    return key && TweenEngine::instance().isTweening(key);
}

bool Tween::isTweening(const void* key, TweenProperty property) {
    return key && TweenEngine::instance().isTweening(key, property);
}

bool Tween::isActive(TweenId id) {
    return TweenEngine::instance().isActive(id);
}

}  // namespace platform
