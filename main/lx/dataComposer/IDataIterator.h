#pragma once

#include <cstddef>

namespace dataComposer {

class IDataObject;

// A forward cursor over a node's children.
class IDataIterator {
public:
    virtual ~IDataIterator() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual std::size_t getQuantity() const = 0;
    // The child under the cursor; none past the end.
    virtual IDataObject* current() const = 0;
    virtual bool isDone() const = 0;
    virtual bool isEmpty() const = 0;
};

}  // namespace dataComposer
