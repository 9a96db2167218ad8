#pragma once

#include <cairo.h>

namespace platform {

// A picture faded by `alpha` and drawn at whole device pixels, unscaled, at (x, y) of the
// context's target, within its clip: the same pixels as painting it with cairo at that alpha,
// made eight at a time. Answers false, having drawn nothing, where it cannot tell that they
// would be the same (no wide vector unit, a group or a clip path being drawn into, a target
// or a picture that is not 32-bit ARGB): the caller then paints with cairo.
bool paintFadedCopy(cairo_t* cairo, cairo_surface_t* picture, int x, int y, double alpha);

}  // namespace platform
