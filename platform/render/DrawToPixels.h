#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/pixels/ColorTransform.h"
#include "platform/pixels/PixelData.h"

namespace platform {

// Paints a display object into pixel data through matrix (object space to pixels), an optional
// tint and an optional clip (pixel space). The object's own placement is ignored, as when
// drawing a display object into a bitmap. Smoothing applies to the bitmaps inside.
void drawToPixels(PixelData& pixels, const DisplayObject& object, const Matrix& matrix = {},
                  const ColorTransform* colorTransform = nullptr, const Rect* clip = nullptr,
                  Smoothing smoothing = Smoothing::Off);

}  // namespace platform
