/*
 * Passes host input to the overlays and then to the object under the pointer, and gathers the
 * areas to repaint. For a frame, takeDamage() must run before frameRendered(): it finds changed
 * objects by the dirty flags that frameRendered() clears. Each object's last painted area is kept
 * on the object between frames, so a move can repaint both places.
 */
#include "platform/display/Stage.h"

namespace platform {

Stage::Stage(double width, double height) : width_(width), height_(height) {
    // The stage is its own stage; children added to it join.
    stage_ = this;
}

Stage::~Stage() {
    // This body runs before the members and the Container base are destroyed, so their teardown no
    // longer finds a stage here.
    stage_ = nullptr;
}

void Stage::setSize(double width, double height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    wholeDamage_ = true;
    invalidate(Invalidation::Content);
}

DisplayObject* Stage::targetAt(double stageX, double stageY) {
    Point point{stageX, stageY};
    auto children = displayChildren();
    // Later children lie on top, so the search runs backwards and the first hit wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (DisplayObject* target = (*it)->targetIn(point)) return target;
    return this;
}

void Stage::handlePointer(PointerPhase phase, double stageX, double stageY, double timeMs) {
    // Position and press state are updated before the overlays are asked, so they stay current
    // even when an overlay takes the event.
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
    // Worked out before dispatch, because a listener may move the target.
    Point local = target->globalToLocal({stageX, stageY});
    event.setLocal(local.x, local.y);
    target->dispatchEvent(event);
    // Stage listeners track drags: they hear every move and up even when a listener below
    // stopped the bubbling.
    if (phase != PointerPhase::Down && target != this && event.propagationStopped()) {
        // A new event is needed, as the first one is already stopped. A target equal to the stage
        // has heard it, and a stopped Down is not repeated.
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
        // Arrow counts as not set, so a child with the arrow shows its parent's cursor.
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

// A key no overlay takes goes to the stage's own listeners, not to a child.
void Stage::handleKey(KeyEvent& event) {
    if (overlays_.offerKey(event)) return;
    dispatchEvent(event);
}

bool Stage::needsRender() {
    // Changes mark their way up (pixel data tells its bitmaps), so nothing is walked here.
    return isDirty() || overlays_.isDirty();
}

void Stage::addDamage(const Rect& stageArea) {
    if (!stageArea.isEmpty()) pendingDamage_.push_back(stageArea);
}

Stage::Damage Stage::takeDamage() {
    Damage damage;
    damage.areas = std::move(pendingDamage_);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    pendingDamage_.clear();
    if (isDirty())
        for (const auto& child : displayChildren())
            collectChild(*child, {}, false, damage.areas);
    overlays_.takeDamage(damage.areas, damage.whole);
    damage.whole = damage.whole || wholeDamage_;
    wholeDamage_ = false;
    return damage;
}

void Stage::collectChild(DisplayObject& node, const Matrix& toStage, bool coveredAbove,
                         std::vector<Rect>& areas) {
    // Unchanged subtrees are skipped, except under a repainted ancestor, whose move also shifts
    // where they lie.
    if ((!node.dirty_ && !coveredAbove) || node.isMask()) return;
    Matrix matrix = node.matrix().concat(toStage);
    Rect now = node.visible_ ? matrix.applyToRect(node.paintBounds()) : Rect{};
    // A change inside a nine-slice object moves through its regions: repaint all of it.
    bool whole = !coveredAbove && (node.damaged_ || (node.usesNineSlice() && node.dirty_));
    if (whole) {
        // The old area must be read before it is overwritten below. An object moved from x 0..10
        // to 50..60 reports both; a hidden one reports its old area and an empty one.
        areas.push_back(node.paintedArea_);
        areas.push_back(now);
    }
    node.paintedArea_ = now;
    if (!node.visible_ || node.usesNineSlice()) return;
    for (const auto& child : node.displayChildren())
        collectChild(*child, matrix, coveredAbove || whole, areas);
}

void Stage::frameRendered() {
    clearDirty();
    overlays_.clearDirty();
}

}  // namespace platform
