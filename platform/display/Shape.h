#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

// One step of a vector drawing, in local space. Curves are quadratic (control, anchor).
struct DrawCommand {
    enum class Kind {
        BeginFill,  // rgb, alpha
        EndFill,
        LineStyle,  // thickness (0 or less: no line), rgb, alpha
        MoveTo,     // x, y
        LineTo,     // x, y
        CurveTo,    // controlX, controlY, x, y
        Rect,       // x, y, width, height
        RoundRect,  // x, y, width, height, ellipseWidth, ellipseHeight
        Circle,     // x, y (centre), radius
    };
    Kind kind;
    double values[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t rgb = 0;
    double alpha = 1;

    bool operator==(const DrawCommand&) const = default;
};

// A run of the drawing under one fill and line style: the path steps as given (for drawing)
// and flattened into polygons (for hits and bounds). Fills use the even-odd rule.
struct ShapeGroup {
    bool filled = false;
    std::uint32_t fillRgb = 0;
    double fillAlpha = 1;
    double lineThickness = -1;  // below 0: no line
    std::uint32_t lineRgb = 0;
    double lineAlpha = 1;
    std::vector<DrawCommand> path;  // MoveTo, LineTo, CurveTo, Rect, RoundRect, Circle
    std::vector<std::vector<Point>> contours;
    std::vector<bool> closed;  // per contour: a rectangle or circle outline closes itself

    bool stroked() const { return lineThickness >= 0; }
    // A hairline (thickness 0) is one unit wide.
    double lineWidth() const { return lineThickness > 0 ? lineThickness : 1; }
};

// A display object that draws a vector list: fills and lines in the order given. A fill with
// alpha 0 draws nothing but still takes hits (touch areas are made so).
class Shape : public DisplayObject {
public:
    Shape() = default;

    void clear();
    void beginFill(std::uint32_t rgb, double alpha = 1);
    void endFill();
    // Thickness below 0 ends lines; 0 is a hairline.
    void lineStyle(double thickness, std::uint32_t rgb = 0, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double x, double y);
    void drawRect(double x, double y, double width, double height);
    // ellipseWidth/ellipseHeight are the corner ellipse's full size; a height of 0 means the
    // same as the width.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = 0);
    void drawCircle(double x, double y, double radius);

    const std::vector<DrawCommand>& commands() const { return commands_; }

    // The drawing split by style (cached until the list changes).
    const std::vector<ShapeGroup>& groups() const;

    Rect contentBounds() const override;

protected:
    bool hitContent(const Point& local) const override;

private:
    void append(DrawCommand command);

    std::vector<DrawCommand> commands_;
    void build() const;

    mutable std::vector<ShapeGroup> groups_;
    mutable bool groupsValid_ = false;
    mutable Rect bounds_;
};

}  // namespace platform
