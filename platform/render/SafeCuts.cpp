#include "platform/render/SafeCuts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {

// Antialiased edges reach into the pixel beside the bounds.
constexpr double kEdgeReach = 1;

// A shape that is only fills of rectangles draws boxes, which any cut leaves as they are.
bool boxesOnly(const Shape& shape) {
    for (const ShapeGroup& group : shape.groups()) {
        if (group.stroked()) return false;
        for (const DrawCommand& command : group.path)
            if (command.kind != DrawCommand::Kind::Rect) return false;
    }
    return true;
}

// The sides of an area and its rows [top, bottom).
struct Cut {
    double left, right, top, bottom;
    bool crossedBy(const Rect& outline) const {
        return (outline.x < left && outline.right() > left) ||
               (outline.x < right && outline.right() > right);
    }
};

// The device bounds, by the edge reach, of everything under `node` drawn through `matrix`
// whose outline a side of the cut changes. A subtree no side crosses is passed over: its
// descendants lie within its bounds.
void collectOutlines(const DisplayObject& node, const Matrix& matrix, const Cut& cut,
                     std::vector<Rect>& outlines) {
    if (!node.visible() || node.isMask()) return;
    const Rect bounds = node.paintBounds();
    if (bounds.isEmpty()) return;
    Rect device = matrix.applyToRect(bounds);
    device = {device.x - kEdgeReach, device.y - kEdgeReach, device.width + 2 * kEdgeReach,
              device.height + 2 * kEdgeReach};
    if (device.bottom() <= cut.top || device.y >= cut.bottom || !cut.crossedBy(device)) return;
    // A cache is drawn in its own pixels and then copied: a cut does not reach inside it.
    if (node.bitmapCache() && matrix.axisAligned()) return;
    // Clip paths, slanted placements and nine-slice regions: the whole node, unexamined.
    if (node.mask() || node.usesNineSlice() || !matrix.axisAligned()) {
        outlines.push_back(device);
        return;
    }
    if (auto* shape = dynamic_cast<const Shape*>(&node); shape && !boxesOnly(*shape)) {
        outlines.push_back(device);
        return;
    }
    for (const auto& child : node.displayChildren())
        collectOutlines(*child, child->matrix().concat(matrix), cut, outlines);
}

}  // namespace

PixelRect safelyCutArea(const Stage& stage, PixelRect area, double pixelScale, int frameWidth) {
    const PixelRect rows{0, area.y, frameWidth, area.height};
    // What an overlay draws is not known here: only where.
    std::vector<Rect> overlays;
    if (!stage.overlays().paintAreas(overlays)) return rows;
    std::vector<Rect> outlines;
    // The outlines crossing the sides as they are; once the area grows, those crossing its new
    // sides, until none does.
    for (bool grown = true; grown;) {
        grown = false;
        outlines.clear();
        for (const Rect& overlay : overlays)
            if (!overlay.isEmpty())
                outlines.push_back({overlay.x * pixelScale - kEdgeReach,
                                    overlay.y * pixelScale - kEdgeReach,
                                    overlay.width * pixelScale + 2 * kEdgeReach,
                                    overlay.height * pixelScale + 2 * kEdgeReach});
        const Cut cut{static_cast<double>(area.x), static_cast<double>(area.right()),
                      static_cast<double>(area.y), static_cast<double>(area.bottom())};
        collectOutlines(stage, Matrix::scaling(pixelScale, pixelScale), cut, outlines);
        // Each outline a side cuts through takes the side past it, which may cut through another.
        for (bool again = true; again;) {
            again = false;
            for (const Rect& outline : outlines) {
                if (outline.bottom() <= area.y || outline.y >= area.bottom()) continue;
                const double left = area.x, right = area.right();
                const bool cutAtLeft = outline.x < left && outline.right() > left;
                const bool cutAtRight = outline.x < right && outline.right() > right;
                if (!cutAtLeft && !cutAtRight) continue;
                const int newLeft =
                    std::max(0, std::min(area.x, static_cast<int>(std::floor(outline.x))));
                const int newRight =
                    std::min(frameWidth,
                             std::max(area.right(), static_cast<int>(std::ceil(outline.right()))));
                if (newLeft == area.x && newRight == area.right()) continue;
                area = {newLeft, area.y, newRight - newLeft, area.height};
                again = grown = true;
            }
        }
    }
    return area;
}

}  // namespace platform
