/*
 * Places an object in its owner's space and works out what follows from that: bounds, hits, touch
 * targets, repaint marks and stage membership. Points travel down from the stage through
 * parentToContent, with a mask tested in the parent space of the object it clips; bounds are
 * gathered by carrying matrices down the subtree. A change that shows passes through touch and
 * markDamaged, which flag objects up the owner chain and drop cached paint bounds, until
 * clearDirty resets the flags. propagateStage tells a whole subtree when it joins or leaves a
 * stage.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/NineSlice.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {

// Exact values at quarter turns, so a rotated rectangle keeps whole-pixel edges.
void sineCosine(double degrees, double& sine, double& cosine) {
    // Most objects are never turned.
    if (degrees == 0) {
        sine = 0, cosine = 1;
        return;
    }
    // Whole turns are dropped and negatives brought into 0 to 360: -90 becomes 270, giving sine -1
    // and cosine 0, where std::cos would leave a tiny remainder.
    double turns = std::fmod(degrees, 360.0);
    if (turns < 0) turns += 360.0;
    if (turns == 0) {
        sine = 0, cosine = 1;
    } else if (turns == 90) {
        sine = 1, cosine = 0;
    } else if (turns == 180) {
        sine = 0, cosine = -1;
    } else if (turns == 270) {
        sine = -1, cosine = 0;
    } else {
        double radians = degrees * M_PI / 180.0;
        sine = std::sin(radians);
        cosine = std::cos(radians);
    }
}

}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // maskOwner_ is a bare pointer back to this object, and the mask may live on elsewhere.
    if (mask_) mask_->maskOwner_ = nullptr;
}

void DisplayObject::setName(std::string name) {
    change(name_, std::move(name));
}
void DisplayObject::setX(double x) {
    change(x_, x);
}
void DisplayObject::setY(double y) {
    change(y_, y);
}
void DisplayObject::setScaleX(double scale) {
    change(scaleX_, scale);
}
void DisplayObject::setScaleY(double scale) {
    change(scaleY_, scale);
}
void DisplayObject::setRotation(double degrees) {
    change(rotation_, degrees);
}
void DisplayObject::setAlpha(double alpha) {
    change(alpha_, alpha);
}
// Calls touch itself because touch must be told that the showing changed: an object just hidden
// would otherwise count as drawing nothing, and its owner would not be marked for repaint.
void DisplayObject::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // Showing or hiding changes the frame, whichever way it goes.
    touch(Invalidation::Placement, true);
    markDamaged();
    if (maskOwner_) maskOwner_->invalidate(Invalidation::Placement);
}
void DisplayObject::setTouchable(bool touchable) {
    touchable_ = touchable;
}
void DisplayObject::setChildrenTouchable(bool touchable) {
    childrenTouchable_ = touchable;
}
void DisplayObject::setColorTransform(const ColorTransform& transform) {
    change(colorTransform_, transform);
}
void DisplayObject::setScale9Grid(std::optional<Rect> grid) {
    change(scale9Grid_, std::move(grid));
}
void DisplayObject::setBitmapCache(std::optional<Rect> clip) {
    if (change(bitmapCache_, std::move(clip), Invalidation::Content)) renderCache_.reset();
}

bool DisplayObject::reachesUpward(const DisplayObject* target) const {
    // Through parents and mask owners: a mask found there would make invalidation circular.
    std::vector<const DisplayObject*> pending{this};
    std::vector<const DisplayObject*> seen;
    while (!pending.empty()) {
        const DisplayObject* node = pending.back();
        pending.pop_back();
        if (node == target) return true;
        if (std::find(seen.begin(), seen.end(), node) != seen.end()) continue;
        seen.push_back(node);
        if (node->owner_) pending.push_back(node->owner_);
        if (node->maskOwner_) pending.push_back(node->maskOwner_);
    }
    return false;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    // The upward walk starts at this object, so masking it with itself is refused, as is masking
    // it with an object that contains it.
    if (mask_ == mask || (mask && reachesUpward(mask.get()))) return;
    if (mask_) mask_->maskOwner_ = nullptr;
    // An object masks one owner at a time; the previous owner loses it.
    if (mask && mask->maskOwner_) {
        DisplayObject* previous = mask->maskOwner_;
        // The parameter still holds the mask, so dropping the previous owner's reference cannot
        // destroy it.
        previous->mask_.reset();
        previous->invalidate(Invalidation::Placement);
    }
    mask_ = std::move(mask);
    if (mask_) mask_->maskOwner_ = this;
    invalidate(Invalidation::Placement);
}

double DisplayObject::width() const {
    return boundsThrough(matrix()).width;
}
double DisplayObject::height() const {
    return boundsThrough(matrix()).height;
}
void DisplayObject::setWidth(double width) {
    setAxisSize(width, true);
}
void DisplayObject::setHeight(double height) {
    setAxisSize(height, false);
}

void DisplayObject::setAxisSize(double size, bool horizontal) {
    Rect local = localBounds();
    // Written this way round so that a NaN size is refused along with a negative one.
    if (local.isEmpty() || !(size >= 0)) return;
    double sine, cosine;
    sineCosine(rotation_, sine, cosine);
    sine = std::fabs(sine);
    cosine = std::fabs(cosine);
    // Parent-space width is |sx| lw cos + |sy| lh sin; height is |sx| lw sin + |sy| lh cos.
    double ownScale = horizontal ? scaleX_ : scaleY_;
    double otherScale = horizontal ? scaleY_ : scaleX_;
    double ownExtent = horizontal ? local.width : local.height;
    double otherExtent = horizontal ? local.height : local.width;
    double ownFactor = ownExtent * cosine, otherFactor = otherExtent * sine;
    double ownTerm = std::fabs(ownScale) * ownFactor,
           otherTerm = std::fabs(otherScale) * otherFactor;
    auto signOf = [](double value) { return value < 0 ? -1.0 : 1.0; };
    // The named axis takes the whole change where it can: 100 wide and unrotated, a width of 300
    // gives scaleX 3, or -3 if it was mirrored. A scale of 0 counts as positive, so the object can
    // grow back. Turned 90 degrees with a local height of 50, a width of 100 comes from scaleY 2
    // instead.
    if (ownFactor > 1e-9 && size >= otherTerm) {
        ownScale = signOf(ownScale) * (size - otherTerm) / ownFactor;
    } else if (otherFactor > 1e-9 && size >= ownTerm) {
        // Near a quarter turn this axis hardly shows along that side: the other one does.
        otherScale = signOf(otherScale) * (size - ownTerm) / otherFactor;
    } else {
        // Reached, for instance, when the size is smaller than either term alone, so both scales
        // shrink together: a 100 by 100 square at 45 degrees is about 141 wide, and asking for 50
        // multiplies both by about 0.35.
        double current = ownTerm + otherTerm;
        if (current <= 0) return;
        ownScale *= size / current;
        otherScale *= size / current;
    }
    change(horizontal ? scaleX_ : scaleY_, ownScale);
    change(horizontal ? scaleY_ : scaleX_, otherScale);
}

Matrix DisplayObject::matrix() const {
    double sine, cosine;
    sineCosine(rotation_, sine, cosine);
    // Scale applies first, then rotation, then position: at 90 degrees with scaleX 2 the first
    // pair is 0 and 2, so the local x axis runs along the parent's y.
    return {scaleX_ * cosine, scaleX_ * sine, -scaleY_ * sine, scaleY_ * cosine, x_, y_};
}

// Nine-slice content takes its scale inside NineSlice, so the placement around it leaves scale
// out; otherwise it would count twice.
Matrix DisplayObject::placementWithoutScale() const {
    double sine, cosine;
    sineCosine(rotation_, sine, cosine);
    return {cosine, sine, -sine, cosine, x_, y_};
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix result = matrix();
    for (const DisplayObject* node = owner_; node; node = node->owner_)
        result = result.concat(node->matrix());
    return result;
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return concatenatedMatrix().apply(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    return concatenatedMatrix().inverted().apply(global);
}

Rect DisplayObject::boundsThrough(const Matrix& toTarget) const {
    Rect result;
    Rect content = contentBounds();
    if (!content.isEmpty()) result = toTarget.applyToRect(content);
    // The matrix is carried down to the content, so a rotation below does not enlarge a box that
    // is then turned again. Hidden children count too.
    for (const auto& child : displayChildren())
        result = result.united(child->boundsThrough(child->matrix().concat(toTarget)));
    return result;
}

Rect DisplayObject::getBounds(const DisplayObject& targetSpace) const {
    if (&targetSpace == this) return boundsThrough({});
    Matrix toTarget = concatenatedMatrix().concat(targetSpace.concatenatedMatrix().inverted());
    return boundsThrough(toTarget);
}

Point DisplayObject::parentToContent(const Point& parentPoint) const {
    if (usesNineSlice()) {
        Point placed = placementWithoutScale().inverted().apply(parentPoint);
        NineSlice slice(localBounds(), *scale9Grid_, scaleX_, scaleY_);
        return slice.toSource(placed);
    }
    return matrix().inverted().apply(parentPoint);
}

Point DisplayObject::stageToParent(const Point& stagePoint) const {
    // Mapped one owner at a time because a nine-slice step stretches parts unequally and cannot be
    // folded into one matrix. The list is built from the owner up and read backwards.
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* node = owner_; node; node = node->owner_)
        chain.push_back(node);
    Point point = stagePoint;
    // The root's own placement counts as its parent space: skip nothing, map from the top.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        point = (*it)->parentToContent(point);
    return point;
}

Matrix DisplayObject::maskToParent() const {
    if (!mask_) return {};
    // An unowned mask is placed as if it sat beside this object: moved to x 10, its own 0 lies at
    // parent x 10. An owned one is measured through the root.
    if (!mask_->owner_) return mask_->matrix();
    Matrix parentToRoot = owner_ ? owner_->concatenatedMatrix() : Matrix{};
    return mask_->concatenatedMatrix().concat(parentToRoot.inverted());
}

bool DisplayObject::maskAllows(const Point& parentPoint) const {
    if (!mask_) return true;
    Point maskLocal = maskToParent().inverted().apply(parentPoint);
    if (mask_->scale9Grid_) {
        // Through the mask's own nine-slice map: its parent space is maskLocal mapped back out.
        maskLocal = mask_->parentToContent(mask_->matrix().apply(maskLocal));
    }
    // hitSubtree is called directly since hitsFromParent refuses objects that serve as masks. The
    // mask's own visibility and mask therefore play no part.
    return mask_->hitSubtree(maskLocal);
}

bool DisplayObject::hitsFromParent(const Point& parentPoint) const {
    if (!visible_ || maskOwner_) return false;
    if (!maskAllows(parentPoint)) return false;
    return hitSubtree(parentToContent(parentPoint));
}

bool DisplayObject::hitSubtree(const Point& local) const {
    auto children = displayChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->hitsFromParent(local)) return true;
    return hitContent(local);
}

bool DisplayObject::effectivelyVisible() const {
    for (const DisplayObject* node = this; node; node = node->owner_)
        if (!node->visible_) return false;
    return true;
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, HitTest mode) const {
    if (!effectivelyVisible()) return false;
    Point stagePoint{stageX, stageY};
    // Every mask on the way down clips the hit.
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* node = this; node; node = node->owner_)
        chain.push_back(node);
    Point point = stagePoint;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DisplayObject* node = *it;
        if (!node->maskAllows(point)) return false;
        // Stops before this object's own step, leaving point in its parent's space for the tests
        // below.
        if (node == this) break;
        point = node->parentToContent(point);
    }
    if (mode == HitTest::Bounds) return boundsThrough(concatenatedMatrix()).contains(stagePoint);
    return hitSubtree(parentToContent(point));
}

DisplayObject* DisplayObject::touchTargetAt(const Point& stagePoint) {
    Point parentPoint = stageToParent(stagePoint);
    for (const DisplayObject* node = owner_; node; node = node->owner_)
        if (!node->visible_) return nullptr;
    return targetIn(parentPoint);
}

DisplayObject* DisplayObject::targetIn(const Point& parentPoint) {
    if (!visible_ || maskOwner_) return nullptr;
    if (!maskAllows(parentPoint)) return nullptr;
    Point local = parentToContent(parentPoint);
    // With children closed to touch, a hit on a descendant counts as a hit on this object.
    if (!childrenTouchable_) return touchable_ && hitSubtree(local) ? this : nullptr;
    auto children = touchChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (DisplayObject* target = (*it)->targetIn(local)) return target;
    // An untouchable object answers null even when its content is hit, so the search goes on to
    // the siblings below it.
    return touchable_ && hitContent(local) ? this : nullptr;
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return owner_;
}

void DisplayObject::invalidate(Invalidation what) {
    touch(what);
    markDamaged();
    // For an object with an owner, a placement touch starts at that owner and passes over this
    // object's mask owner, so it is told here.
    if (what == Invalidation::Placement && maskOwner_)
        maskOwner_->invalidate(Invalidation::Placement);
}

void DisplayObject::touch(Invalidation what, bool showingChanged) {
    // Moving an object leaves its own content and local paint bounds as they were, so a placement
    // change starts at the owner.
    DisplayObject* start = what == Invalidation::Content || !owner_ ? this : owner_;
    // A hidden object's change draws nothing: the frame is not marked above the first hidden
    // object on the way up (showing it marks it). Versions and bounds still change all the way
    // up, even through dirty ancestors: the versions tell caches apart.
    bool drawn = visible_ || what == Invalidation::Content || showingChanged;
    // Moving a hidden child of a visible panel, for example, raises the panel's version and drops
    // its bounds without making it dirty.
    for (DisplayObject* node = start; node; node = node->owner_) {
        if (drawn) node->dirty_ = true;
        node->paintBounds_.reset();
        ++node->contentVersion_;
        if (node->maskOwner_) node->maskOwner_->invalidate(Invalidation::Placement);
        if (!node->visible_) drawn = false;
    }
}

void DisplayObject::markDamaged() {
    damaged_ = true;
    // Up to the first dirty or hidden object: above a hidden one, nothing shows the change.
    for (DisplayObject* node = this; node && !node->dirty_; node = node->owner_) {
        node->dirty_ = true;
        if (!node->visible_) break;
    }
}

void DisplayObject::damageRemoval() {
    // The area last painted has to be repainted without the object; emptying it afterwards keeps a
    // second call from reporting it again.
    if (stage_ && !paintedArea_.isEmpty()) stage_->addDamage(paintedArea_);
    paintedArea_ = {};
}

Rect DisplayObject::paintBounds() const {
    // Held in this object's own coordinates until touch resets it. That is why touch climbs the
    // full chain: an ancestor's value is built from its children's.
    if (paintBounds_) return *paintBounds_;
    Rect result = drawnBounds();
    if (result.isEmpty()) result = {};
    for (const auto& child : displayChildren()) {
        Rect childBounds = child->paintBounds();
        if (!childBounds.isEmpty())
            result = result.united(child->matrix().applyToRect(childBounds));
    }
    paintBounds_ = result;
    return result;
}

void DisplayObject::clearDirty() {
    if (!dirty_) return;
    dirty_ = false;
    damaged_ = false;
    // The mask may lie outside this object's children, so it is cleared separately.
    if (mask_) mask_->clearDirty();
    for (const auto& child : displayChildren())
        child->clearDirty();
}

void DisplayObject::revalidate() {
    // Polled without looking at dirty_, since content that changed by itself may have marked
    // nothing yet.
    if (pollContentChange()) invalidate(Invalidation::Content);
    if (mask_) mask_->revalidate();
    for (const auto& child : displayChildren())
        child->revalidate();
}

void DisplayObject::attachTo(DisplayObject* owner, Container* container) {
    // The links are set before the stage spreads, so a listener already sees the new owner.
    owner_ = owner;
    container_ = container;
    propagateStage(owner ? owner->stage_ : nullptr);
}

void DisplayObject::detach() {
    owner_ = nullptr;
    container_ = nullptr;
    propagateStage(nullptr);
}

void DisplayObject::propagateStage(Stage* stage) {
    if (stage_ == stage) return;
    // Mark the whole subtree first, then report over a snapshot: a listener may move nodes.
    std::vector<DisplayObject*> nodes;
    std::vector<std::shared_ptr<EventDispatcher>> keep;
    std::vector<DisplayObject*> pending{this};
    while (!pending.empty()) {
        DisplayObject* node = pending.back();
        pending.pop_back();
        node->stage_ = stage;
        nodes.push_back(node);
        // Strong references keep the snapshot's raw pointers valid when a listener drops a node;
        // an object not held by a shared_ptr gives none.
        if (auto strong = node->weak_from_this().lock()) keep.push_back(std::move(strong));
        auto children = node->displayChildren();
        // Pushed in reverse so the stack yields parents first, then their children from the bottom
        // up.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(it->get());
    }
    const char* type = stage ? ADDED_TO_STAGE : REMOVED_FROM_STAGE;
    for (DisplayObject* node : nodes) {
        // An earlier listener may have moved this node to another stage or off it; that move has
        // sent its own events.
        if (node->stage_ != stage) continue;
        node->dispatchEvent(type);
        node->stageChanged();
    }
}

}  // namespace platform
