#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/pixels/ColorTransform.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/PixelRect.h"
#include "platform/render/TreePainter.h"

namespace platform {

class FrameSurface;
class Stage;

// Draws display trees with cairo, in painter's order: placement, alpha and tints (colour
// transforms concatenate down the tree), masks, nine-slice, bitmap caches and smoothing.
// A frame repaints only what the stage reports damaged; subtrees outside the area drawn are
// not visited.
class Renderer {
public:
    Renderer() = default;

    // Draws the stage and its overlays when anything changed, or when pictures drawn at whole
    // pixels while they moved have come to rest, then clears the dirty marks.
    // Answers whether a frame was drawn. Only the damaged areas are repainted, unless the
    // frame, its scale or the background changed since the last frame.
    // pixelScale: frame pixels per stage unit.
    bool renderStage(Stage& stage, FrameSurface& frame, double pixelScale = 1);
    // Draws the whole stage whether dirty or not (the marks are cleared too).
    void renderStageAlways(Stage& stage, FrameSurface& frame, double pixelScale = 1);

    // The colour behind the tree, 0xAARRGGBB.
    std::uint32_t background() const { return backgroundArgb_; }
    void setBackground(std::uint32_t argb) { backgroundArgb_ = argb; }

    // Draws one object (its own placement ignored) through matrix, tint and clip, over what
    // the context holds. Smoothing On smooths every bitmap; Off leaves each bitmap its own
    // setting. Does not touch dirty marks.
    static void renderObject(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix,
                             const ColorTransform* colorTransform = nullptr,
                             const Rect* clip = nullptr, Smoothing smoothing = Smoothing::Off);

    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // The frame pixels the last frame repainted, as disjoint rectangles, and their extent:
    // what a host presents.
    const std::vector<PixelRect>& repaintedAreas() const { return repainted_; }
    PixelRect repaintedExtent() const;
    std::uint64_t repaintedPixels() const;

private:
    void paint(Stage& stage, FrameSurface& frame, double pixelScale, bool whole);
    // The background, the tree and the overlays into the frame's target, within the area when
    // given (see paint), else everywhere.
    void paintArea(Stage& stage, cairo_surface_t* target, const PixelRect* area, double pixelScale,
                   TreePainter::MotionSnap& motion);

    std::uint64_t framesDrawn_ = 0;
    std::uint32_t backgroundArgb_ = 0xFFFFFFFF;
    // What the frame holds, so a partial repaint only happens over our own last frame.
    std::uint64_t frameSerial_ = 0;
    double frameScale_ = 0;
    std::uint32_t frameBackground_ = 0;
    std::vector<PixelRect> repainted_;
    // Device areas the last frame drew bitmaps in off their place, as they moved: painted again
    // at the next frame, so that a picture at rest is never left snapped.
    std::vector<Rect> snapped_;
};

}  // namespace platform
