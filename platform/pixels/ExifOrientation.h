#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/pixels/PixelData.h"

namespace platform {

// The EXIF orientation tag of a camera JPEG, read with libexif, and the turn that undoes it.
class ExifOrientation {
public:
    // 1..8 as stored; 1 (upright) when the bytes hold no readable tag.
    static int read(std::span<const std::uint8_t> bytes);
    // True for 5..8, where the stored picture's width is the upright picture's height.
    static bool swapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }
    // A copy of pixels as it should be seen; the same object for 1 or an unknown value.
    static std::shared_ptr<PixelData> applyUpright(const std::shared_ptr<PixelData>& pixels,
                                                   int orientation);
};

}  // namespace platform
