#pragma once

#include <cstdint>

#include "platform/pixels/PixelData.h"

namespace demo {

// A 64-bit DCT hash of a picture's brightness: the low frequencies of its 32 x 32 thumbnail,
// each bit telling whether a coefficient lies above their median. Scaling, mild noise and JPEG
// artefacts move few bits; a different picture moves about half of them.
class PerceptualHash {
public:
    static std::uint64_t compute(const platform::PixelData& pixels);
    static int distance(std::uint64_t a, std::uint64_t b);
};

}  // namespace demo
