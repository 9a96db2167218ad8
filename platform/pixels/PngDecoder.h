#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/pixels/PixelData.h"

namespace platform {

// PNG bytes to pixel data with libpng; transparent when the file has alpha or a transparent
// colour. Null on any failure.
class PngDecoder {
public:
    static std::shared_ptr<PixelData> decode(std::span<const std::uint8_t> bytes);

    // The size the header claims; false when there is no header or the claim is implausible:
    // more pixels than kMaximumPixels, or more image data than the file's bytes can inflate to.
    // Nothing is allocated, so a tiny file cannot make the decoder reserve a huge picture.
    static bool readSize(std::span<const std::uint8_t> bytes, int& width, int& height);

    // Above the largest camera photos (12000 x 8000), which the photo road and the zoom viewer
    // decode at full size.
    static constexpr std::int64_t kMaximumPixels = 100'000'000;
    // Deflate's best ratio is about 1032 to 1; a little room is left above it.
    static constexpr std::int64_t kMaximumInflation = 1100;
};

}  // namespace platform
