#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/TextField.h"
#include "platform/pixels/PixelData.h"
#include "platform/text/TextFormat.h"

namespace platform {

// Where a part of a design was written, for messages: "design/top.xml:12".
struct DesignSource {
    std::string file;
    int line = 0;

    std::string describe() const { return file + ":" + std::to_string(line); }
};

// The placement every node kind shares.
struct DesignPlacement {
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
};

// One drawing step of a shape, in the shape's local space.
struct DesignShapeStep {
    enum class Kind { Rect, RoundRect, Circle, Polygon };
    Kind kind = Kind::Rect;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double radius = 0;
    std::vector<Point> points;
    std::optional<std::uint32_t> fill;
    double fillAlpha = 1;
    std::optional<double> lineThickness;
    std::uint32_t lineColor = 0;
    double lineAlpha = 1;
};

// One child shown in one frame of a clip, with the placement it has there.
struct DesignFrameChild {
    std::string name;
    DesignPlacement placement;
};

struct DesignFrame {
    std::string label;
    std::vector<DesignFrameChild> children;
};

struct DesignText {
    text::TextFormat format;
    std::string content;
    bool html = false;
    bool multiline = false;
    bool wordWrap = false;
    AutoSize autoSize = AutoSize::None;
    TextFieldType type = TextFieldType::Dynamic;
    bool selectable = false;
    double width = 100;
    double height = 20;
};

// A part of a design as read from the file, before it is built into display objects.
struct DesignNode {
    enum class Kind { Container, Clip, Shape, Bitmap, Text, Button, Instance, Icon };
    enum class ButtonPart { Up, Over, Down, Hit };

    Kind kind = Kind::Container;
    std::string name;
    DesignSource source;
    DesignPlacement placement;
    std::optional<Rect> grid;
    std::optional<std::uint32_t> tint;
    bool touchable = true;
    bool childrenTouchable = true;
    // The name of a sibling that masks this node.
    std::string mask;

    // Containers and clips: the children; for a clip with frames, every timeline child.
    std::vector<DesignNode> children;
    std::vector<DesignFrame> frames;
    // Shapes.
    std::vector<DesignShapeStep> steps;
    // Bitmaps and icons: the file, resolved; instances: the symbol's name.
    std::string file;
    std::string symbol;
    Smoothing smoothing = Smoothing::On;
    // Bitmaps: a displayed size (0 keeps the picture's); icons: the size to render at.
    double width = 0;
    double height = 0;
    DesignText text;
    // Buttons: the nodes of each state; several nodes in one state share a container.
    std::array<std::vector<DesignNode>, 4> buttonParts;
    // Buttons: the registered class that binds it (a Button subclass), if any.
    std::string className;

    std::vector<DesignNode>& part(ButtonPart which) {
        return buttonParts[static_cast<std::size_t>(which)];
    }
    const std::vector<DesignNode>& part(ButtonPart which) const {
        return buttonParts[static_cast<std::size_t>(which)];
    }
};

// A named, reusable design: a root node (a container, or a clip when it has frames) and the C++
// class that binds it, if any.
struct DesignSymbol {
    std::string name;
    std::string className;
    DesignNode root;
};

}  // namespace platform
