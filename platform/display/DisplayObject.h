#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Cursor.h"
#include "platform/display/Geometry.h"
#include "platform/pixels/ColorTransform.h"

namespace platform {

class Container;
class DisplayObject;
class Stage;
class RenderCache;

// How hitTestPoint decides: the bounding box in stage space, or the drawn shapes themselves (a
// fully transparent fill still counts).
enum class HitTest { Bounds, Shape };

// What a property change touches. Placement: where the object sits in its parent (its parent's
// picture changes, a bitmap cache of the object itself stays valid). Content: what the object
// draws.
enum class Invalidation { Placement, Content };

using DisplayList = std::vector<std::shared_ptr<DisplayObject>>;

// A node of the display tree: placement, visibility, tint and input flags. Holds state only; the
// renderer draws it. Pointer events bubble through bubbleParent(), which is the parent.
class DisplayObject : public EventDispatcher {
public:
    static constexpr const char* ADDED_TO_STAGE = "added-to-stage";
    static constexpr const char* REMOVED_FROM_STAGE = "removed-from-stage";

    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);

    double x() const { return x_; }
    void setX(double x);
    double y() const { return y_; }
    void setY(double y);
    double scaleX() const { return scaleX_; }
    void setScaleX(double scale);
    double scaleY() const { return scaleY_; }
    void setScaleY(double scale);
    // Degrees, clockwise on screen.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    // 0..1; multiplies into everything drawn below, separately from the colour transform.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // The bounds' size in the parent's space. Setting one changes the scale on that axis so
    // that the parent-space size becomes the value, rotation included; near a quarter turn,
    // where that axis hardly shows along the side, the other axis's scale changes instead. An
    // object without content keeps its scale.
    // Virtual so that a text field's box reflows instead, through any pointer.
    double width() const;
    virtual void setWidth(double width);
    double height() const;
    virtual void setHeight(double height);

    // Whether the object itself can be the target of pointer events, and whether its children
    // can. With childrenTouchable off, a hit on any descendant makes this object the target.
    bool touchable() const { return touchable_; }
    void setTouchable(bool touchable);
    bool childrenTouchable() const { return childrenTouchable_; }
    void setChildrenTouchable(bool touchable);
    // The cursor asked for over this object and its descendants that ask for none themselves.
    Cursor cursor() const { return cursor_; }
    void setCursor(Cursor cursor) { cursor_ = cursor; }

    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& transform);

    // Nine-slice scaling: the grid (local, unscaled space) splits the content into corners that
    // keep their size, edges that stretch along one axis and a centre that stretches on both.
    const std::optional<Rect>& scale9Grid() const { return scale9Grid_; }
    void setScale9Grid(std::optional<Rect> grid);

    // A bitmap cache of this subtree, clipped to a rectangle of local space: the subtree is
    // drawn once and reused until something inside changes. Moving the object keeps the cache.
    const std::optional<Rect>& bitmapCache() const { return bitmapCache_; }
    void setBitmapCache(std::optional<Rect> clip);

    // Only the mask's filled area of this object shows and takes hits. The mask is not drawn
    // itself. A mask that is this object or one of its ancestors is refused. A mask inside the tree
    // is placed by its own parents; one outside the tree sits in this object's parent space.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return maskOwner_ != nullptr; }
    DisplayObject* maskOwner() const { return maskOwner_; }

    // The container holding this object (null for a root and for a button's state objects).
    Container* parent() const { return container_; }
    // The object this one is drawn inside: the container, or the button whose state it is.
    DisplayObject* owner() const { return owner_; }
    // The stage this object is on, or null.
    Stage* stage() const { return stage_; }

    // Local space to the parent's space.
    Matrix matrix() const;
    // The placement without scale (rotation and position): what nine-slice regions are laid out
    // in.
    Matrix placementWithoutScale() const;
    // Whether nine-slice scaling is in effect (a grid and positive scales).
    bool usesNineSlice() const { return scale9Grid_ && scaleX_ > 0 && scaleY_ > 0; }
    // Local space to the root's (stage) space.
    Matrix concatenatedMatrix() const;
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    // Bounds of this subtree (invisible parts included) in targetSpace's coordinates.
    Rect getBounds(const DisplayObject& targetSpace) const;
    Rect localBounds() const { return getBounds(*this); }

    // Whether the stage point lies on this visible subtree, clipped by masks.
    bool hitTestPoint(double stageX, double stageY, HitTest mode = HitTest::Bounds) const;
    // The pointer target at a stage point within this subtree, or null (see touchable).
    DisplayObject* touchTargetAt(const Point& stagePoint);
    // Visible itself and through every owner.
    bool effectivelyVisible() const;
    // The mask's map into this object's parent space.
    Matrix maskToParent() const;

    // The text shown, for text fields; empty for everything else.
    virtual std::string text() const { return {}; }

    // Children in painter's order (bottom first): a container's list, a button's shown state.
    virtual std::span<const std::shared_ptr<DisplayObject>> displayChildren() const { return {}; }
    // The content drawn by this object itself (not its children), local space; empty for none.
    virtual Rect contentBounds() const { return {}; }
    // Where this object's own drawing may reach, local space: the content bounds, or more for
    // content that spills out of them (text letters on their way in).
    virtual Rect drawnBounds() const { return contentBounds(); }
    // Where this subtree may draw, local space, masks ignored; kept until something inside
    // changes. What culling and damage use.
    Rect paintBounds() const;

    // The area of stage space this subtree covered when damage was last collected; empty before.
    const Rect& paintedArea() const { return paintedArea_; }

    // Dirty tracking: set by every change, cleared by the renderer after a frame. A dirty object's
    // ancestors are dirty too, up to the first hidden one: a change under a hidden object marks
    // no frame until it shows.
    bool isDirty() const { return dirty_; }
    // Grows with every change inside this subtree (never cleared): what bitmap caches compare.
    std::uint64_t contentVersion() const { return contentVersion_; }
    void clearDirty();
    void invalidate(Invalidation what = Invalidation::Content);
    // Set by a change that alters this subtree's picture as a whole (placement, alpha, content,
    // joining a parent): the frame repaints where it was and where it is now.
    bool isDamaged() const { return damaged_; }
    // Looks through the subtree for content changed behind the tree's back and invalidates it.
    // Pixel data tells its bitmaps itself, so frames need not call it; a check for tools.
    void revalidate();

    // The renderer's per-object resources (bitmap cache, tinted copies); freed with the object.
    std::shared_ptr<RenderCache>& renderCache() const { return renderCache_; }

protected:
    EventDispatcher* bubbleParent() const override;

    // Every setter goes through this: no change, no invalidation.
    template <typename T, typename U>
    bool change(T& field, U&& value, Invalidation what = Invalidation::Placement) {
        if (field == value) return false;
        field = std::forward<U>(value);
        invalidate(what);
        return true;
    }

    // Whether the local point lies on this object's own drawing (not its children).
    virtual bool hitContent(const Point& local) const { return false; }
    // Whether the local point lies on this subtree, for hit tests and for a target that takes
    // its descendants' hits; a button answers from its hit state.
    virtual bool hitSubtree(const Point& local) const;
    // The children that may become pointer targets, top first in the walk.
    virtual std::span<const std::shared_ptr<DisplayObject>> touchChildren() const {
        return displayChildren();
    }

    // Parent links are set by the owning container or button.
    void attachTo(DisplayObject* owner, Container* container);
    void detach();
    // Sends added-to-stage / removed-from-stage through this subtree.
    void propagateStage(Stage* stage);
    // Hook for subclasses that react to joining or leaving a stage (after the event).
    virtual void stageChanged() {}
    // Answers true once when the content changed outside the setters (see revalidate).
    virtual bool pollContentChange() { return false; }

private:
    friend class Container;
    friend class Button;
    friend class Stage;

    // The parent-space point mapped into the space the content and children are drawn in,
    // through the nine-slice map when there is one.
    Point parentToContent(const Point& parentPoint) const;
    // Whether a point of this object's parent space passes the mask.
    bool maskAllows(const Point& parentPoint) const;
    // Visible, not a mask, inside the mask and on the subtree: a parent-space point.
    bool hitsFromParent(const Point& parentPoint) const;
    DisplayObject* targetIn(const Point& parentPoint);
    // A root-space point mapped into this object's parent space (nine-slice aware).
    Point stageToParent(const Point& stagePoint) const;
    Rect boundsThrough(const Matrix& toTarget) const;
    // Marks this object for repainting and the tree above it for a new frame, without
    // changing the versions the caches compare.
    void markDamaged();
    // The dirty marks and versions of invalidate, with no damage of this object's own.
    // showingChanged: this object was just shown or hidden.
    void touch(Invalidation what, bool showingChanged = false);
    // Records the stage area of this subtree for the damage of its removal.
    void damageRemoval();
    void setAxisSize(double size, bool horizontal);
    bool reachesUpward(const DisplayObject* target) const;

    std::string name_;
    double x_ = 0;
    double y_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double rotation_ = 0;
    double alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    bool childrenTouchable_ = true;
    Cursor cursor_ = Cursor::Arrow;
    bool dirty_ = true;
    bool damaged_ = true;
    std::uint64_t contentVersion_ = 1;
    ColorTransform colorTransform_;
    std::optional<Rect> scale9Grid_;
    std::optional<Rect> bitmapCache_;
    std::shared_ptr<DisplayObject> mask_;
    DisplayObject* maskOwner_ = nullptr;
    DisplayObject* owner_ = nullptr;
    Container* container_ = nullptr;
    Stage* stage_ = nullptr;
    mutable std::shared_ptr<RenderCache> renderCache_;
    mutable std::optional<Rect> paintBounds_;
    Rect paintedArea_;
};

}  // namespace platform
