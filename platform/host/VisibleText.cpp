/*
 * Finds the texts a user can see by walking the display tree from the stage's children down,
 * carrying a clip rectangle in stage units that shrinks on the way. A text is kept with the part
 * of its bounds inside that clip, and reachAt later asks the stage what a pointer at the middle of
 * that part would hit.
 */
#include "platform/host/VisibleText.h"

#include "platform/display/Stage.h"

namespace platform {

namespace {

// The owner must have a mask. Its local bounds go through the owner's parent space to the stage;
// an owner without a parent uses the identity for the second step.
Rect stageBoundsOfMask(const DisplayObject& owner) {
    const auto& mask = owner.mask();
    const Matrix parentToStage = owner.owner() ? owner.owner()->concatenatedMatrix() : Matrix{};
    return owner.maskToParent().concat(parentToStage).applyToRect(mask->localBounds());
}

// Narrows the visible area by what this object cuts away from its subtree.
Rect clipOf(const DisplayObject& object, const Rect& clip) {
    Rect result = clip;
    if (object.mask()) result = result.intersection(stageBoundsOfMask(object));
    if (object.bitmapCache()) {
        result =
            result.intersection(object.concatenatedMatrix().applyToRect(*object.bitmapCache()));
    }
    return result;
}

void collect(const Stage& stage, const DisplayObject& object, const Rect& clip,
             std::vector<VisibleText>& found) {
    // Returning here drops the whole subtree, so a child needs no check of its parents.
    if (!object.visible() || object.alpha() <= 0 || object.isMask()) return;
    const Rect inside = clipOf(object, clip);
    if (inside.isEmpty()) return;
    // An object's own text is added before its children's, which keeps the list bottom first.
    if (const std::string text = object.text(); !text.empty()) {
        const Rect box = object.getBounds(stage).intersection(inside);
        if (!box.isEmpty()) found.push_back({text, box, VisibleText::Source::Tree, &object});
    }
    for (const auto& child : object.displayChildren())
        collect(stage, *child, inside, found);
}

bool isSelfOrParent(const DisplayObject* candidate, const DisplayObject* node) {
    for (const DisplayObject* current = node; current; current = current->owner())
        if (current == candidate) return true;
    return false;
}

}  // namespace

std::vector<VisibleText> treeTexts(const Stage& stage) {
    std::vector<VisibleText> found;
    const Rect screen{0, 0, stage.stageWidth(), stage.stageHeight()};
    for (const auto& child : stage.displayChildren())
        collect(stage, *child, screen, found);
    return found;
}

// Tests the centre of the visible part: a box at 10, 20 sized 100 by 40 is probed at 60, 40. A
// text without a node can give Other but not Own.
Reach reachAt(Stage& stage, const VisibleText& text) {
    if (text.box.isEmpty()) return Reach::Nothing;
    const double x = text.box.x + text.box.width / 2, y = text.box.y + text.box.height / 2;
    const DisplayObject* target = stage.targetAt(x, y);
    if (!target || target == &stage) return Reach::Nothing;
    if (text.node && isSelfOrParent(target, text.node)) return Reach::Own;
    return Reach::Other;
}

}  // namespace platform
