#pragma once

#include <memory>
#include <string>

#include "platform/design/DesignNode.h"
#include "platform/display/DisplayObject.h"

namespace platform {

class Container;
class DesignLibrary;

// Turns a symbol's description into display objects. One builder serves one build() call;
// instances of other symbols nest through it, with a depth limit against a symbol that holds
// itself.
class DesignBuilder {
public:
    explicit DesignBuilder(DesignLibrary& library) : library_(library) {}

    std::shared_ptr<DisplayObject> buildSymbol(const std::string& name);

    static constexpr int kMaximumDepth = 24;

private:
    std::shared_ptr<DisplayObject> buildNode(const DesignNode& node);
    std::shared_ptr<DisplayObject> makeObject(const DesignNode& node);
    std::shared_ptr<DisplayObject> buildButton(const DesignNode& node);
    std::shared_ptr<DisplayObject> buildText(const DesignNode& node);
    std::shared_ptr<DisplayObject> buildPicture(const DesignNode& node);
    std::shared_ptr<DisplayObject> buildIcon(const DesignNode& node);
    std::shared_ptr<DisplayObject> buildShape(const DesignNode& node);
    std::shared_ptr<DisplayObject> stateObject(const std::vector<DesignNode>& nodes);
    // Puts a container's or clip's children into target; false when target cannot take them.
    bool fill(DisplayObject& target, const DesignNode& node);
    void applyCommon(DisplayObject& object, const DesignNode& node);

    DesignLibrary& library_;
    int depth_ = 0;
};

}  // namespace platform
