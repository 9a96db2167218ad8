#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/pixels/ColorTransform.h"

namespace platform::color {

struct Rgba {
    double red;
    double green;
    double blue;
    double alpha;
};

// A solid colour (0xRRGGBB, alpha 0..1) through a transform, as cairo wants it (0..1 each).
Rgba transformed(const ColorTransform& transform, std::uint32_t rgb, double alpha);

// True when the transform changes alpha alone (multiplier only): drawn as paint-with-alpha.
inline bool alphaOnly(const ColorTransform& t) {
    return t.redMultiplier == 1 && t.greenMultiplier == 1 && t.blueMultiplier == 1 &&
           t.redOffset == 0 && t.greenOffset == 0 && t.blueOffset == 0 && t.alphaOffset == 0;
}

// Nothing drawn through this transform can show.
inline bool invisible(const ColorTransform& t) {
    return t.alphaMultiplier <= 0 && t.alphaOffset <= 0;
}

// Applies the transform to every pixel of an ARGB32 image surface in place.
void applyToSurface(cairo_surface_t* surface, const ColorTransform& transform);

}  // namespace platform::color
