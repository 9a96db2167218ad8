#include "platform/pixels/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Premultiplied 0xAARRGGBB words, row after row.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> words;
};

Plane planeOf(const PixelData& pixels) {
    Plane plane{pixels.width(), pixels.height(), {}};
    plane.words.resize(static_cast<std::size_t>(plane.width) * plane.height);
    const std::uint8_t* data = pixels.data();
    for (int y = 0; y < plane.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            data + static_cast<std::ptrdiff_t>(y) * pixels.stride());
        std::copy(row, row + plane.width,
                  plane.words.begin() + static_cast<std::ptrdiff_t>(y) * plane.width);
    }
    return plane;
}

// Halves the axes that are still at least twice the target, averaging 2 x 2 (or 2 x 1) boxes.
Plane halved(const Plane& source, bool halveX, bool halveY) {
    Plane result{
        halveX ? source.width / 2 : source.width, halveY ? source.height / 2 : source.height, {}};
    result.words.resize(static_cast<std::size_t>(result.width) * result.height);
    const int stepX = halveX ? 2 : 1, stepY = halveY ? 2 : 1;
    const int count = stepX * stepY;
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < stepY; ++dy) {
                const std::uint32_t* row =
                    &source.words[static_cast<std::size_t>(y * stepY + dy) * source.width];
                for (int dx = 0; dx < stepX; ++dx) {
                    std::uint32_t word = row[x * stepX + dx];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (word >> (c * 8)) & 0xFF;
                }
            }
            std::uint32_t word = 0;
            for (int c = 0; c < 4; ++c)
                word |= ((sum[c] + count / 2) / count) << (c * 8);
            result.words[static_cast<std::size_t>(y) * result.width + x] = word;
        }
    }
    return result;
}

// One bilinear step to the exact size, sampling at pixel centres, edges clamped.
void bilinearInto(const Plane& source, PixelData& target) {
    const int width = target.width(), height = target.height();
    const double scaleX = static_cast<double>(source.width) / width;
    const double scaleY = static_cast<double>(source.height) / height;
    std::uint8_t* data = target.data();
    for (int y = 0; y < height; ++y) {
        double sy = std::clamp((y + 0.5) * scaleY - 0.5, 0.0, source.height - 1.0);
        int y0 = static_cast<int>(sy);
        int y1 = std::min(y0 + 1, source.height - 1);
        double fy = sy - y0;
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                                target.stride());
        const std::uint32_t* top = &source.words[static_cast<std::size_t>(y0) * source.width];
        const std::uint32_t* bottom = &source.words[static_cast<std::size_t>(y1) * source.width];
        for (int x = 0; x < width; ++x) {
            double sx = std::clamp((x + 0.5) * scaleX - 0.5, 0.0, source.width - 1.0);
            int x0 = static_cast<int>(sx);
            int x1 = std::min(x0 + 1, source.width - 1);
            double fx = sx - x0;
            std::uint32_t word = 0;
            for (int c = 0; c < 4; ++c) {
                auto at = [c](std::uint32_t w) {
                    return static_cast<double>((w >> (c * 8)) & 0xFF);
                };
                double upper = at(top[x0]) * (1 - fx) + at(top[x1]) * fx;
                double lower = at(bottom[x0]) * (1 - fx) + at(bottom[x1]) * fx;
                double value = upper * (1 - fy) + lower * fy;
                word |= static_cast<std::uint32_t>(std::lround(value)) << (c * 8);
            }
            out[x] = word;
        }
    }
}

}  // namespace

std::shared_ptr<PixelData> resample(const PixelData& source, int width, int height) {
    if (source.isEmpty() || width <= 0 || height <= 0) return PixelData::create(0, 0);
    auto target = PixelData::create(width, height, source.transparency(), 0);
    if (target->isEmpty()) return target;
    Plane plane = planeOf(source);
    while (plane.width >= 2 * width || plane.height >= 2 * height)
        plane = halved(plane, plane.width >= 2 * width, plane.height >= 2 * height);
    bilinearInto(plane, *target);
    target->markDirty();
    return target;
}

}  // namespace platform
