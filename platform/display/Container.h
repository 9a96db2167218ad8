#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform {

// A display object with children drawn in list order, the last on top. Adding a child that
// has another parent takes it from there; adding one already here raises it to the top.
class Container : public DisplayObject {
public:
    Container() = default;
    ~Container() override;

    std::size_t numChildren() const { return children_.size(); }
    const DisplayList& children() const { return children_; }

    void addChild(std::shared_ptr<DisplayObject> child);
    // Index clamped to 0..numChildren().
    void addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index);
    // Answers the removed child (null when it was not here).
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject& child);
    std::shared_ptr<DisplayObject> removeChildAt(std::size_t index);
    // Removes the children from begin up to, not including, end (clamped).
    void removeChildren(std::size_t begin = 0, std::size_t end = SIZE_MAX);

    // True for this object itself and for any descendant.
    bool contains(const DisplayObject& object) const;
    // The first direct child with that name, or null.
    std::shared_ptr<DisplayObject> childByName(const std::string& name) const;
    // Null outside the list.
    std::shared_ptr<DisplayObject> childAt(std::size_t index) const;
    // The child's index, or -1 when it is not a child.
    int getChildIndex(const DisplayObject& child) const;
    // Moves a child to an index (clamped); no-op for a stranger.
    void setChildIndex(const DisplayObject& child, std::size_t index);
    void swapChildren(const DisplayObject& first, const DisplayObject& second);

    std::span<const std::shared_ptr<DisplayObject>> displayChildren() const override {
        return children_;
    }

private:
    DisplayList children_;
};

}  // namespace platform
