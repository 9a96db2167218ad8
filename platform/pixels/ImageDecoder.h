#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/pixels/PixelData.h"

namespace platform {

// Pictures from encoded bytes (JPEG or PNG, told apart by their first bytes). A failed decode
// gives null, never an exception or an exit. A JPEG is decoded straight to the smallest DCT
// scale that still covers the minimum size (0 on an axis: no minimum there); PNGs come at
// full size.
class ImageDecoder {
public:
    static std::shared_ptr<PixelData> decode(std::span<const std::uint8_t> bytes,
                                             int minimumWidth = 0, int minimumHeight = 0);
    // As decode, then turned and mirrored as the EXIF orientation says, so a camera photo
    // stands upright. The minimum size is of the upright picture.
    static std::shared_ptr<PixelData> decodeUpright(std::span<const std::uint8_t> bytes,
                                                    int minimumWidth = 0, int minimumHeight = 0);

    enum class Format { Unknown, Jpeg, Png };
    static Format sniff(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
