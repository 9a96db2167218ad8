/*
 * Makes repeatable test pictures and compares single pixels loosely. One builder fills a picture
 * pixel by pixel with gradients and seeded noise, the other paints four flat areas in the colours
 * named as constants; both hand back a new shared picture. The comparison helper then tells
 * whether a pixel still comes close enough to an expected colour, alpha included.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/pixels/PixelData.h"

namespace pixeltest {

// A photo-like picture: diagonal gradients with a little deterministic noise, so the JPEG
// encoder has real detail to work on.
inline std::shared_ptr<platform::PixelData> photoLike(
    int width, int height, platform::Transparency transparency = platform::Transparency::Opaque,
    std::uint32_t seed = 1) {
    auto pixels = platform::PixelData::create(width, height, transparency);
    // The noise depends only on the seed, so equal arguments give equal pictures. The unsigned
    // arithmetic wraps, which is well defined.
    std::uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top byte modulo 21 gives 0 to 20, so the noise runs from -10 to 10.
            int noise = static_cast<int>((state >> 24) % 21) - 10;
            auto channel = [noise](int v) {
                return static_cast<std::uint32_t>(std::clamp(v + noise, 0, 255));
            };
            // Dividing by width - 1 lets the last column reach 255 before noise; the max keeps a
            // picture one pixel wide from dividing by zero.
            std::uint32_t r = channel(x * 255 / std::max(1, width - 1));
            std::uint32_t g = channel(y * 255 / std::max(1, height - 1));
            std::uint32_t b = channel((x + y) * 127 / std::max(1, width + height - 2) + 64);
            std::uint32_t a = transparency == platform::Transparency::Transparent
                                  ? static_cast<std::uint32_t>(128 + (x * 127) / std::max(1, width))
                                  : 255u;
            pixels->setPixel(x, y, (a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    return pixels;
}

// Four flat quadrants, easy to tell apart after lossy compression and turns.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

inline std::shared_ptr<platform::PixelData> quadrants(int width, int height) {
    auto pixels = platform::PixelData::create(width, height, platform::Transparency::Opaque);
    // With odd sizes the right and lower quadrants take the spare pixel: a width of 5 splits into
    // 2 and 3.
    int hw = width / 2;
    int hh = height / 2;
    pixels->fillRect({0, 0, hw, hh}, kRed);
    pixels->fillRect({hw, 0, width - hw, hh}, kBlue);
    pixels->fillRect({0, hh, hw, height - hh}, kGreen);
    pixels->fillRect({hw, hh, width - hw, height - hh}, kWhite);
    return pixels;
}

// True when every channel is within `tolerance` of the expected colour.
inline bool near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF);
        int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) return false;
    }
    return true;
}

}  // namespace pixeltest
