/*
 * Keeps an ordered list of shared children and ties changes of that list to the owner links, stage
 * events and repaint marks of DisplayObject. Additions and setChildIndex go through addChildAt.
 * Removals erase from the list first, report the vacated area while the child still knows its
 * stage, then detach it. Stage events go out from attachTo and detach, so the list is already in
 * its new order when listeners run.
 */
#include "platform/display/Container.h"

#include <algorithm>

namespace platform {

Container::~Container() {
    // Children outlive a destroyed container when held elsewhere: drop their links, no events.
    std::vector<DisplayObject*> pending;
    // children_ still holds these objects during the destructor body, so the raw pointers stay
    // valid. Direct children lose their owner; deeper ones keep theirs and lose the stage.
    for (auto& child : children_) {
        child->owner_ = nullptr;
        child->container_ = nullptr;
        pending.push_back(child.get());
    }
    while (!pending.empty()) {
        DisplayObject* node = pending.back();
        pending.pop_back();
        node->stage_ = nullptr;
        for (const auto& child : node->displayChildren())
            pending.push_back(child.get());
    }
}

void Container::addChild(std::shared_ptr<DisplayObject> child) {
    addChildAt(std::move(child), children_.size());
}

void Container::addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index) {
    if (!child || child.get() == this) return;
    // A container cannot hold one of its ancestors.
    for (const DisplayObject* node = owner(); node; node = node->owner())
        if (node == child.get()) return;
    if (child->container_ == this) {
        // Already here: only the order changes, without stage events.
        auto it = std::find(children_.begin(), children_.end(), child);
        std::size_t from = static_cast<std::size_t>(it - children_.begin());
        children_.erase(it);
        // The index counts in the list without the child: moving A to 1 in A, B, C gives B, A, C,
        // and an index of 3 from addChild is cut to 2, the top.
        index = std::min(index, children_.size());
        children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
        if (from != index) {
            touch(Invalidation::Content);
            child->markDamaged();
        }
        return;
    }
    if (child->container_) child->container_->removeChild(*child);
    // Clamped after the removal, since its listeners may have changed this list.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    touch(Invalidation::Content);
    child->markDamaged();
    child->attachTo(this, this);
}

std::shared_ptr<DisplayObject> Container::removeChild(const DisplayObject& child) {
    int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(static_cast<std::size_t>(index));
}

std::shared_ptr<DisplayObject> Container::removeChildAt(std::size_t index) {
    if (index >= children_.size()) return nullptr;
    // This reference keeps the child alive once the list lets go of it.
    std::shared_ptr<DisplayObject> child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    touch(Invalidation::Content);
    // Needs the child's stage, which detach clears.
    child->damageRemoval();
    child->detach();
    return child;
}

void Container::removeChildren(std::size_t begin, std::size_t end) {
    end = std::min(end, children_.size());
    if (begin >= end) return;
    DisplayList removed(children_.begin() + static_cast<std::ptrdiff_t>(begin),
                        children_.begin() + static_cast<std::ptrdiff_t>(end));
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(begin),
                    children_.begin() + static_cast<std::ptrdiff_t>(end));
    touch(Invalidation::Content);
    for (auto& child : removed) {
        child->damageRemoval();
        // A listener of an earlier removal may have put this child in another container; detaching
        // it then would break that new link.
        if (child->container_ == this) child->detach();
    }
}

bool Container::contains(const DisplayObject& object) const {
    // Climbing from the object costs its depth, not the size of this subtree.
    for (const DisplayObject* node = &object; node; node = node->owner())
        if (node == this) return true;
    return false;
}

std::shared_ptr<DisplayObject> Container::childByName(const std::string& name) const {
    for (const auto& child : children_)
        if (child->name() == name) return child;
    return nullptr;
}

std::shared_ptr<DisplayObject> Container::childAt(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

int Container::getChildIndex(const DisplayObject& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return static_cast<int>(i);
    return -1;
}

void Container::setChildIndex(const DisplayObject& child, std::size_t index) {
    int from = getChildIndex(child);
    if (from < 0) return;
    // addChildAt takes its own copy of the pointer, which matters because it erases this very list
    // element.
    addChildAt(children_[static_cast<std::size_t>(from)], index);
}

void Container::swapChildren(const DisplayObject& first, const DisplayObject& second) {
    int a = getChildIndex(first), b = getChildIndex(second);
    if (a < 0 || b < 0 || a == b) return;
    // Both stay attached, so no stage events are sent.
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
    touch(Invalidation::Content);
    children_[static_cast<std::size_t>(a)]->markDamaged();
    children_[static_cast<std::size_t>(b)]->markDamaged();
}

}  // namespace platform
