#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/pixels/PixelData.h"

namespace platform {

// JPEG bytes to opaque pixel data with libjpeg-turbo. Null on any failure.
class JpegDecoder {
public:
    // The picture is decoded at the smallest scale n/8 (n = 1..8) whose size is still at least
    // minimumWidth x minimumHeight; larger requests than the picture give the full size.
    static std::shared_ptr<PixelData> decode(std::span<const std::uint8_t> bytes,
                                             int minimumWidth = 0, int minimumHeight = 0);

    // Stored size from the header alone; false when the header does not parse.
    static bool readSize(std::span<const std::uint8_t> bytes, int& width, int& height);

    // Pictures above this many pixels after scaling are refused rather than allocated.
    static constexpr std::int64_t kMaximumPixels = 100'000'000;
};

}  // namespace platform
