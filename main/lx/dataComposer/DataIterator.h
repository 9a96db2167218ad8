#pragma once

#include <memory>
#include <vector>

#include "main/lx/dataComposer/IDataIterator.h"

namespace dataComposer {

class DataObject;

// Holds the node's own child list, not a copy, so children added later are seen.
class DataIterator : public IDataIterator {
public:
    explicit DataIterator(const std::vector<std::shared_ptr<DataObject>>& objects);

    void first() override { index_ = 0; }
    void next() override { ++index_; }
    std::size_t getQuantity() const override { return objects_.size(); }
    IDataObject* current() const override;
    DataObject* currentNode() const;
    bool isDone() const override { return index_ >= objects_.size(); }
    bool isEmpty() const override { return objects_.empty(); }

private:
    std::size_t index_ = 0;
    const std::vector<std::shared_ptr<DataObject>>& objects_;
};

}  // namespace dataComposer
