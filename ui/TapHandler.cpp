#include "ui/TapHandler.h"

#include "platform/display/Button.h"
#include "platform/display/Stage.h"

using platform::DisplayObject;
using platform::Event;
using platform::PointerEvent;

TapHandler::~TapHandler() {
    detach();
}

DisplayObject* TapHandler::liveTarget() const {
    if (!target_) return nullptr;
    if (targetShared_ && targetOwner_.expired()) return nullptr;
    return target_;
}

void TapHandler::attach(DisplayObject& target, Listener listener) {
    detach();
    // A button takes its hits as a whole; one built from the design may have been told that its
    // children take touches, which would leave no part of it to take them.
    if (auto* button = dynamic_cast<platform::Button*>(&target))
        button->setChildrenTouchable(false);
    target_ = &target;
    targetOwner_ = target.weak_from_this();
    targetShared_ = !targetOwner_.expired();
    listener_ = std::move(listener);
    downListener_ = target.addEventListener(PointerEvent::DOWN, [this](Event&) { press(); });
    upListener_ = target.addEventListener(
        PointerEvent::UP, [this](Event& event) { release(static_cast<PointerEvent&>(event)); });
}

void TapHandler::detach() {
    stopWatchingStage();
    if (DisplayObject* target = liveTarget()) {
        target->removeEventListener(PointerEvent::DOWN, downListener_);
        target->removeEventListener(PointerEvent::UP, upListener_);
    }
    target_ = nullptr;
    targetOwner_.reset();
    targetShared_ = false;
    pressed_ = false;
    listener_ = nullptr;
}

void TapHandler::press() {
    pressed_ = true;
    DisplayObject* target = liveTarget();
    if (!target || !stage_.expired()) return;
    // A release away from the target ends the press; the stage hears every release. A stage
    // target hears them itself.
    platform::Stage* stage = target->stage();
    if (!stage || stage == target) return;
    stage_ = stage->weak_from_this();
    stageUpListener_ = stage->addEventListener(PointerEvent::UP, [this](Event&) {
        pressed_ = false;
        stopWatchingStage();
    });
}

void TapHandler::release(const PointerEvent& event) {
    if (!pressed_) return;
    pressed_ = false;
    stopWatchingStage();
    DisplayObject* target = liveTarget();
    if (!target || !listener_) return;
    // The listener may destroy this handler: keep the target and the listener alive on the stack.
    auto keepTarget = target->weak_from_this().lock();
    Listener listener = listener_;
    listener(event);
}

void TapHandler::stopWatchingStage() {
    if (auto stage = stage_.lock()) stage->removeEventListener(PointerEvent::UP, stageUpListener_);
    stage_.reset();
    stageUpListener_ = 0;
}
