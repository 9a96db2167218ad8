#pragma once

#include "platform/pixels/BlurFilter.h"
#include "platform/pixels/ColorTransform.h"

namespace platform {

class PixelData;

// Whole-picture passes behind PixelData's drawing and filter operations.
void blurPixels(PixelData& pixels, const BlurFilter& filter);
void applyColorTransform(PixelData& pixels, const ColorTransform& transform);

}  // namespace platform
