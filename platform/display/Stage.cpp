#include "platform/display/Stage.h"

namespace platform {

Stage::Stage(double width, double height) : width_(width), height_(height) {
    // The stage is its own stage; children added to it join.
    stage_ = this;
}

Stage::~Stage() {
    stage_ = nullptr;
}

void Stage::setSize(double width, double height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    invalidate(Invalidation::Content);
}

DisplayObject* Stage::targetAt(double stageX, double stageY) {
    Point point{stageX, stageY};
    auto children = displayChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (DisplayObject* target = (*it)->targetIn(point)) return target;
    return this;
}

void Stage::handlePointer(PointerPhase phase, double stageX, double stageY, double timeMs) {
    pointerX_ = stageX;
    pointerY_ = stageY;
    if (phase == PointerPhase::Down) pointerPressed_ = true;
    if (phase == PointerPhase::Up) pointerPressed_ = false;
    PointerEvent event(PointerEvent::typeOf(phase), stageX, stageY, timeMs);
    if (overlays_.offerPointer(event)) {
        cursor_ = Cursor::Arrow;
        return;
    }
    // Hold the target: a listener may remove it from the tree.
    DisplayObject* target = targetAt(stageX, stageY);
    auto keep = target->weak_from_this().lock();
    takeCursorOf(target);
    Point local = target->globalToLocal({stageX, stageY});
    event.setLocal(local.x, local.y);
    target->dispatchEvent(event);
    // Stage listeners track drags: they hear every move and up even when a listener below
    // stopped the bubbling.
    if (phase != PointerPhase::Down && target != this && event.propagationStopped()) {
        PointerEvent forStage(PointerEvent::typeOf(phase), stageX, stageY, timeMs);
        forStage.setLocal(stageX, stageY);
        dispatchEvent(forStage);
    }
}

void Stage::handleHover(double stageX, double stageY) {
    takeCursorOf(targetAt(stageX, stageY));
}

void Stage::takeCursorOf(DisplayObject* target) {
    cursor_ = Cursor::Arrow;
    for (DisplayObject* part = target; part; part = part->parent()) {
        if (part->cursor() != Cursor::Arrow) {
            cursor_ = part->cursor();
            return;
        }
    }
}

void Stage::handleGesture(GesturePhase phase, double stageX, double stageY, double scale,
                          double timeMs) {
    if (inputMode_ != InputMode::Gesture) return;
    GestureEvent event(GestureEvent::typeOf(phase), stageX, stageY, scale, timeMs);
    DisplayObject* target = targetAt(stageX, stageY);
    auto keep = target->weak_from_this().lock();
    target->dispatchEvent(event);
}

void Stage::handleKey(KeyEvent& event) {
    if (overlays_.offerKey(event)) return;
    dispatchEvent(event);
}

bool Stage::needsRender() {
    revalidate();
    return isDirty() || overlays_.isDirty();
}

void Stage::frameRendered() {
    clearDirty();
    overlays_.clearDirty();
}

}  // namespace platform
