#pragma once

#include <memory>
#include <optional>
#include <string>

namespace dataComposer {

class IDataIterator;

// A node of the question tree. Questions come depth-first: a question, then its follow-ups in
// the order they were added, then its next sibling.
class IComposerNode {
public:
    virtual ~IComposerNode() = default;
    virtual void add(const std::shared_ptr<IComposerNode>& node,
                     std::optional<std::string> name = std::nullopt) = 0;
    virtual const std::optional<std::string>& getName() const = 0;
    virtual void setName(std::optional<std::string> name) = 0;
    virtual IComposerNode* getParent() const = 0;
    virtual void setParent(IComposerNode* node) = 0;
    // The deepest current node below this one; none when nothing is current.
    virtual IComposerNode* getCurrent() = 0;
    // Moves on; false when nothing is left.
    virtual bool goNext() = 0;
    // None while the node has no children.
    virtual IDataIterator* getIterator() = 0;
    virtual bool isLeaf() const = 0;
};

}  // namespace dataComposer
