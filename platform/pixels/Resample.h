#pragma once

#include <memory>

#include "platform/pixels/PixelData.h"
#include "platform/pixels/PixelRect.h"

namespace platform {

// A picture reduced to width x height: halved in 2 x 2 box steps while it stays at least twice
// the target, then one bilinear step. Close to a convolution filter's look at a fraction of its
// cost, and safe on any thread (it touches only the pictures given). A target not smaller than
// the source on both sides answers a copy resampled bilinearly.
std::shared_ptr<PixelData> resample(const PixelData& source, int width, int height);
// The same for the part `from` of the source (clipped to it), stretched over width x height.
std::shared_ptr<PixelData> resample(const PixelData& source, const PixelRect& from, int width,
                                    int height);

}  // namespace platform
