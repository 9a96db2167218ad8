#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/pixels/ColorTransform.h"
#include "platform/pixels/PixelData.h"

namespace platform {

class FrameSurface;
class Stage;

// Draws display trees with cairo, in painter's order: placement, alpha and tints (colour
// transforms concatenate down the tree), masks, nine-slice, bitmap caches and smoothing.
class Renderer {
public:
    Renderer() = default;

    // Draws the stage and its overlays when anything changed, then clears the dirty marks.
    // Answers whether a frame was drawn.
    // pixelScale: frame pixels per stage unit.
    bool renderStage(Stage& stage, FrameSurface& frame, double pixelScale = 1);
    // Draws the stage whether dirty or not (the marks are cleared too).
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

private:
    std::uint64_t framesDrawn_ = 0;
    std::uint32_t backgroundArgb_ = 0xFFFFFFFF;
};

}  // namespace platform
