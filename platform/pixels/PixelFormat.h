/*
 * Integer conversions of one pixel between straight and premultiplied alpha, rounding to nearest
 * and leaving fully opaque words untouched.
 */
#pragma once

#include <cstdint>

namespace platform {

// Conversions between the API's unpremultiplied 0xAARRGGBB and cairo's premultiplied words.
inline std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    // Adding 127 rounds to nearest: 0x80FF0000 becomes 0x80800000.
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) |
           scale(argb & 0xFF);
}

inline std::uint32_t unpremultiply(std::uint32_t word) {
    std::uint32_t a = word >> 24;
    if (a == 255) return word;
    if (a == 0) return 0;
    auto scale = [a](std::uint32_t c) {
        // Low alpha loses colour detail for good. A channel above its alpha would overshoot, as
        // 200 at alpha 100 gives 510, hence the cap.
        std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (scale((word >> 16) & 0xFF) << 16) | (scale((word >> 8) & 0xFF) << 8) |
           scale(word & 0xFF);
}

}  // namespace platform
