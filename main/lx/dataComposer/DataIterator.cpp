/*
 * Keeps its place as an index into the owner's live list, answering null while that index lies
 * past the last child.
 */
#include "main/lx/dataComposer/DataIterator.h"

#include "main/lx/dataComposer/DataObject.h"

namespace dataComposer {

DataIterator::DataIterator(const std::vector<std::shared_ptr<DataObject>>& objects)
    : objects_(objects) {
    first();
}

DataObject* DataIterator::currentNode() const {
    return isDone() ? nullptr : objects_[index_].get();
}

IDataObject* DataIterator::current() const {
    return currentNode();
}

}  // namespace dataComposer
