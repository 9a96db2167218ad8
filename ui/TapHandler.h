#pragma once

#include <functional>
#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/InputEvents.h"

// A tap on a display object: a press on it (or on one of its children) followed by the release
// over it, wherever the finger went in between. The display runtime reports only presses and
// releases; a widget that acts on taps holds one of these per tappable part.
//
// The target should be owned by a shared_ptr when attached, so that a target destroyed first is
// noticed. The listener may destroy the handler's owner: nothing is touched after it runs.
class TapHandler {
public:
    using Listener = std::function<void(const platform::PointerEvent&)>;

    TapHandler() = default;
    ~TapHandler();
    TapHandler(const TapHandler&) = delete;
    TapHandler& operator=(const TapHandler&) = delete;

    // Replaces an earlier target and listener.
    void attach(platform::DisplayObject& target, Listener listener);
    void detach();
    bool isAttached() const { return target_ != nullptr; }
    // A press on the target is waiting for its release.
    bool isPressed() const { return pressed_; }

private:
    void press();
    void release(const platform::PointerEvent& event);
    void stopWatchingStage();
    // The target while it lives; null once it is gone.
    platform::DisplayObject* liveTarget() const;

    platform::DisplayObject* target_ = nullptr;
    std::weak_ptr<platform::EventDispatcher> targetOwner_;
    bool targetShared_ = false;
    platform::ListenerId downListener_ = 0;
    platform::ListenerId upListener_ = 0;
    std::weak_ptr<platform::EventDispatcher> stage_;
    platform::ListenerId stageUpListener_ = 0;
    bool pressed_ = false;
    Listener listener_;
};
