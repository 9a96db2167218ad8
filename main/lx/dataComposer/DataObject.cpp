/*
 * Walks a question tree through one cursor per parent node: getCurrent follows the cursors down,
 * and goNext advances the deepest unfinished one, climbing when a list runs out.
 */
#include "main/lx/dataComposer/DataObject.h"

#include <algorithm>

namespace dataComposer {

DataObject::DataObject(std::optional<QuizQuestion> data) : data_(std::move(data)) {}

void DataObject::add(const std::shared_ptr<IComposerNode>& node, std::optional<std::string> name) {
    auto child = std::dynamic_pointer_cast<DataObject>(node);
    if (!child || child.get() == this) return;
    // Adding the same child again changes nothing, not even its name.
    if (std::find(nodes_.begin(), nodes_.end(), child) != nodes_.end()) return;
    nodes_.push_back(child);
    child->setName(std::move(name));
    child->setParent(this);
    if (!iterator_) iterator_ = std::make_unique<DataIterator>(nodes_);
}

DataObject* DataObject::getCurrent() {
    if (!iterator_) return nullptr;
    DataObject* child = iterator_->currentNode();
    if (child && !child->isLeaf()) return child->getCurrent();
    return child;
}

bool DataObject::parentNext() {
    return parent_ ? parent_->goNext() : false;
}

bool DataObject::goNext() {
    if (iterator_ && !iterator_->isDone()) {
        DataObject* child = iterator_->currentNode();
        // A finished child must not be entered again: it would call back up here without end.
        // Instead this cursor steps past it to the next sibling.
        if (!child->isLeaf() && !child->getIterator()->isDone()) return child->goNext();
        iterator_->next();
        if (iterator_->isDone()) return parentNext();
        return true;
    }
    return parentNext();
}

}  // namespace dataComposer
