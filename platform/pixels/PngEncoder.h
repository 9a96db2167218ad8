#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixels/PixelData.h"

namespace platform {

// Pixel data to PNG bytes with libpng (alpha kept for transparent pictures). Empty on failure.
class PngEncoder {
public:
    static std::vector<std::uint8_t> encode(const PixelData& pixels);
    static bool writeFile(const PixelData& pixels, const std::string& path);
};

}  // namespace platform
