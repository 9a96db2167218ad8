#pragma once

#include <memory>

#include "platform/pixels/PixelData.h"

namespace platform {

// How a picture is fitted to a frame it must cover: scaled to the frame's width, or to its height
// when that leaves it too low, then cut. Window: the cut is the frame (rounded up), centred
// across, placed by the alignment down, over opaque white. Band: the scaled picture's whole
// width, as high as the frame at most, placed by the alignment.
struct CoverFit {
    enum class Align { Top, Middle, Bottom };
    enum class Cut { Window, Band };

    double frameWidth = 0;
    double frameHeight = 0;
    Align align = Align::Middle;
    Cut cut = Cut::Window;

    bool operator==(const CoverFit&) const = default;
};

// The fitted picture, smoothed; null when a window fit needs no scaling (the picture is shown as
// it is). Safe on any thread: it only reads the source's pixels, never its cairo surface.
std::shared_ptr<PixelData> coverFit(const PixelData& source, const CoverFit& fit);
// Whether coverFit makes a new picture for a picture of this size (not empty).
bool coverFitScales(int width, int height, const CoverFit& fit);

}  // namespace platform
