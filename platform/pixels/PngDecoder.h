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

    static constexpr std::int64_t kMaximumPixels = 100'000'000;
};

}  // namespace platform
