#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/pixels/ColorTransform.h"
#include "platform/pixels/PixelData.h"

namespace platform {

class Bitmap;
class Shape;
class TextField;

// One pass of drawing a tree into a cairo context. Matrices given here map an object's local
// space to device pixels; colour transforms are the concatenation down to the object.
class TreePainter {
public:
    // A frame's bitmaps that moved since the frame that last drew them are drawn at whole
    // pixels, without filtering, while they move; the areas so drawn are painted again in place
    // once they rest.
    struct MotionSnap {
        // Counts frames across renderers: a bitmap's placement is compared once per frame.
        std::uint64_t frame = 0;
        // Device areas drawn off their place.
        std::vector<Rect> snapped;
    };

    // Smoothing On smooths every bitmap; Off leaves each its own setting.
    TreePainter(cairo_t* cairo, Smoothing forcedSmoothing, MotionSnap* motion = nullptr);

    // Draws a node placed by its own properties inside a parent drawn through parentMatrix.
    void paintNode(const DisplayObject& node, const Matrix& parentMatrix,
                   const ColorTransform& parentColor);
    // Draws a node's own content and its children through matrix, ignoring its placement,
    // visibility, tint and mask (what drawing an object into pixels does).
    void paintContents(const DisplayObject& node, const Matrix& matrix,
                       const ColorTransform& color);

private:
    void paintPlaced(const DisplayObject& node, const Matrix& parentMatrix,
                     const ColorTransform& color);
    void paintMasked(const DisplayObject& node, const Matrix& parentMatrix,
                     const ColorTransform& color);
    void paintNineSlice(const DisplayObject& node, const Matrix& parentMatrix,
                        const ColorTransform& color);
    void paintCached(const DisplayObject& node, const Matrix& matrix, const ColorTransform& color);
    void paintOwnContent(const DisplayObject& node, const Matrix& matrix,
                         const ColorTransform& color);
    void paintShape(const Shape& shape, const Matrix& matrix, const ColorTransform& color);
    void paintBitmap(const Bitmap& bitmap, const Matrix& matrix, const ColorTransform& color);
    void paintText(const DisplayObject& field, const Matrix& matrix, const ColorTransform& color);
    // The matrix a bitmap is drawn through this frame: snapped to whole pixels while it moves.
    Matrix placeBitmap(const Bitmap& bitmap, const Matrix& matrix);

    // Mask areas: counted, added as one path (one area), or filled opaque (several areas).
    int countMaskAreas(const DisplayObject& mask) const;
    void appendMaskPath(const DisplayObject& mask, const Matrix& matrix);
    void fillMaskAreas(const DisplayObject& mask, const Matrix& matrix);

    cairo_t* cairo_;
    Smoothing forcedSmoothing_;
    MotionSnap* motion_;
};

}  // namespace platform
