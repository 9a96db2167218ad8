/*
 * Reduces a picture to 64 bits that can be compared by counting differing bits. The pixels are
 * averaged into a small brightness grid, a cosine transform keeps its lowest frequencies, and each
 * kept coefficient is set against their median.
 */
#include "demo/src/PerceptualHash.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace demo {

namespace {

constexpr int kSide = 32;
constexpr int kKept = 8;

std::array<double, kSide * kSide> thumbnail(const platform::PixelData& pixels) {
    std::array<double, kSide * kSide> sum{};
    std::array<int, kSide * kSide> count{};
    int width = pixels.width(), height = pixels.height();
    const std::uint8_t* rows = pixels.data();
    int stride = pixels.stride();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + std::size_t(y) * stride);
        // Scales the row to a grid row by integer division: in a picture 100 high, row 99 gives 99
        // * 32 / 100 = 31, so the last row stays inside the grid.
        int cellY = y * kSide / height;
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = row[x];
            double luma = 0.299 * ((pixel >> 16) & 0xFF) + 0.587 * ((pixel >> 8) & 0xFF) +
                          0.114 * (pixel & 0xFF);
            int cell = cellY * kSide + x * kSide / width;
            sum[cell] += luma;
            ++count[cell];
        }
    }
    // A picture with fewer than 32 pixels on a side leaves some cells without a pixel; they stay 0
    // and are not divided.
    for (int i = 0; i < kSide * kSide; ++i)
        if (count[i]) sum[i] /= count[i];
    return sum;
}

}  // namespace

std::uint64_t PerceptualHash::compute(const platform::PixelData& pixels) {
    if (pixels.isEmpty()) return 0;
    auto grey = thumbnail(pixels);
    static const auto cosines = [] {
        std::array<double, kKept * kSide> table{};
        for (int u = 0; u < kKept; ++u)
            for (int x = 0; x < kSide; ++x)
                table[u * kSide + x] = std::cos((2 * x + 1) * u * M_PI / (2 * kSide));
        return table;
    }();
    // Row v, column u holds the strength of v half-waves down and u half-waves across.
    std::array<double, kKept * kKept> coefficients{};
    for (int v = 0; v < kKept; ++v) {
        for (int u = 0; u < kKept; ++u) {
            double total = 0;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    total += grey[y * kSide + x] * cosines[u * kSide + x] * cosines[v * kSide + y];
            coefficients[v * kKept + u] = total;
        }
    }
    // The constant term only says how bright the picture is overall: leave it out.
    std::vector<double> others(coefficients.begin() + 1, coefficients.end());
    // Of the 63 values left, index 31 is the middle one, so at most 31 bits end up set. Bit 0
    // belongs to the omitted term and stays clear.
    std::nth_element(others.begin(), others.begin() + others.size() / 2, others.end());
    double median = others[others.size() / 2];
    std::uint64_t hash = 0;
    for (int i = 1; i < kKept * kKept; ++i)
        if (coefficients[i] > median) hash |= std::uint64_t(1) << i;
    return hash;
}

int PerceptualHash::distance(std::uint64_t a, std::uint64_t b) {
    return std::popcount(a ^ b);
}

}  // namespace demo
