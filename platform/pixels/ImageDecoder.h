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

    // As decode, but a picture whose header claims more than maximumSide pixels on either side
    // is refused before anything is decoded or allocated.
    static std::shared_ptr<PixelData> decodeWithin(std::span<const std::uint8_t> bytes,
                                                   int maximumSide, int minimumWidth = 0,
                                                   int minimumHeight = 0);
    // The stored size the header claims; false when it does not read as JPEG or PNG.
    static bool readSize(std::span<const std::uint8_t> bytes, int& width, int& height);
    // As readSize, of the picture decodeUpright gives: a quarter-turned photo swaps the sides.
    static bool readUprightSize(std::span<const std::uint8_t> bytes, int& width, int& height);

    // No screen shows a picture from the network larger than this on a side, so a larger claim
    // (a picture bomb: a small file of a huge, plain picture) is refused unread.
    static constexpr int NETWORK_MAXIMUM_SIDE = 4096;

    enum class Format { Unknown, Jpeg, Png };
    static Format sniff(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
