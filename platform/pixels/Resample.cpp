#include "platform/pixels/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Premultiplied 0xAARRGGBB words: either rows of a picture (any stride) or a plane of our own.
struct Rows {
    const std::uint8_t* data = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;

    const std::uint32_t* row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(data + stride * y);
    }
};

struct Plane {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> words;

    Rows rows() const {
        return {reinterpret_cast<const std::uint8_t*>(words.data()),
                static_cast<std::ptrdiff_t>(width) * 4, width, height};
    }
};

constexpr std::uint32_t kEvenBytes = 0x00FF00FFu;

// Two channels at a time in one word: each 16-bit lane holds a sum of at most four bytes.
inline std::uint32_t average4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    std::uint32_t even = (a & kEvenBytes) + (b & kEvenBytes) + (c & kEvenBytes) +
                         (d & kEvenBytes) + 0x00020002u;
    std::uint32_t odd = ((a >> 8) & kEvenBytes) + ((b >> 8) & kEvenBytes) +
                        ((c >> 8) & kEvenBytes) + ((d >> 8) & kEvenBytes) + 0x00020002u;
    return ((even >> 2) & kEvenBytes) | (((odd >> 2) & kEvenBytes) << 8);
}

inline std::uint32_t average2(std::uint32_t a, std::uint32_t b) {
    std::uint32_t even = (a & kEvenBytes) + (b & kEvenBytes) + 0x00010001u;
    std::uint32_t odd = ((a >> 8) & kEvenBytes) + ((b >> 8) & kEvenBytes) + 0x00010001u;
    return ((even >> 1) & kEvenBytes) | (((odd >> 1) & kEvenBytes) << 8);
}

// Halves the axes that are still at least twice the target, averaging 2 x 2 (or 2 x 1) boxes
// with each channel rounded to nearest.
Plane halved(const Rows& source, bool halveX, bool halveY) {
    Plane result{
        halveX ? source.width / 2 : source.width, halveY ? source.height / 2 : source.height, {}};
    result.words.resize(static_cast<std::size_t>(result.width) * result.height);
    for (int y = 0; y < result.height; ++y) {
        const std::uint32_t* top = source.row(halveY ? 2 * y : y);
        const std::uint32_t* bottom = halveY ? source.row(2 * y + 1) : top;
        std::uint32_t* out = &result.words[static_cast<std::size_t>(y) * result.width];
        if (halveX && halveY) {
            for (int x = 0; x < result.width; ++x)
                out[x] = average4(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
        } else if (halveX) {
            for (int x = 0; x < result.width; ++x)
                out[x] = average2(top[2 * x], top[2 * x + 1]);
        } else {
            for (int x = 0; x < result.width; ++x)
                out[x] = average2(top[x], bottom[x]);
        }
    }
    return result;
}

// Weights in 1/256. A pixel's four channels travel in one 64-bit word, 16 bits each, as
// channels 0 and 2 in the low half and 1 and 3 in the high half; a row blend of bytes stays under
// 2^16 per channel.
constexpr int kWeightBits = 8;
constexpr std::uint32_t kOne = 1u << kWeightBits;
constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;
constexpr std::uint64_t kWideLanes = 0x0000FFFF0000FFFFull;

inline std::uint64_t spread(std::uint32_t word) {
    return (static_cast<std::uint64_t>(word) | static_cast<std::uint64_t>(word) << 24) & kLanes;
}

struct Tap {
    int first = 0;
    int second = 0;
    std::uint32_t weight = 0;  // of the second
};

// Where each target pixel's centre falls in the source, edges clamped.
std::vector<Tap> tapsFor(int sourceSize, int targetSize) {
    std::vector<Tap> taps(static_cast<std::size_t>(targetSize));
    const double scale = static_cast<double>(sourceSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, sourceSize - 1.0);
        int first = static_cast<int>(at);
        auto weight = static_cast<std::uint32_t>(std::lround((at - first) * kOne));
        if (weight == kOne) {
            ++first;
            weight = 0;
        }
        taps[static_cast<std::size_t>(i)] = {first, std::min(first + 1, sourceSize - 1), weight};
    }
    return taps;
}

// One source row blended across to the target's width, in 1/256.
void blendRow(const std::uint32_t* row, const std::vector<Tap>& columns, std::uint64_t* out) {
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const Tap& tap = columns[x];
        out[x] = spread(row[tap.first]) * (kOne - tap.weight) + spread(row[tap.second]) * tap.weight;
    }
}

// Two channels of the upper and lower blends, 32 bits each, mixed down and rounded to bytes.
inline std::uint64_t mixDown(std::uint64_t upper, std::uint64_t lower, std::uint32_t wa,
                             std::uint32_t wb) {
    constexpr std::uint64_t kHalf = (1ull << (2 * kWeightBits - 1)) * 0x0000000100000001ull;
    return ((upper * wa + lower * wb + kHalf) >> (2 * kWeightBits)) & 0x000000FF000000FFull;
}

// One bilinear step to the exact size, sampling at pixel centres, edges clamped.
void bilinearInto(const Rows& source, PixelData& target) {
    const int width = target.width(), height = target.height();
    const std::vector<Tap> columns = tapsFor(source.width, width);
    const std::vector<Tap> lines = tapsFor(source.height, height);
    // The two source rows in use, blended across; a shrink reuses them from one line to the next.
    std::vector<std::uint64_t> upper(static_cast<std::size_t>(width));
    std::vector<std::uint64_t> lower(upper.size());
    int upperRow = -1, lowerRow = -1;
    std::uint8_t* data = target.data();
    for (int y = 0; y < height; ++y) {
        const Tap& line = lines[static_cast<std::size_t>(y)];
        if (upperRow != line.first) {
            if (lowerRow == line.first) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                blendRow(source.row(line.first), columns, upper.data());
                upperRow = line.first;
            }
        }
        if (lowerRow != line.second) {
            if (line.second == upperRow) {
                lower = upper;
            } else {
                blendRow(source.row(line.second), columns, lower.data());
            }
            lowerRow = line.second;
        }
        const std::uint32_t wb = line.weight, wa = kOne - wb;
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                                target.stride());
        for (int x = 0; x < width; ++x) {
            const std::uint64_t u = upper[static_cast<std::size_t>(x)];
            const std::uint64_t l = lower[static_cast<std::size_t>(x)];
            // Channels 0 and 1 (bits 0 and 32), then 2 and 3.
            const std::uint64_t low = mixDown(u & kWideLanes, l & kWideLanes, wa, wb);
            const std::uint64_t high = mixDown((u >> 16) & kWideLanes, (l >> 16) & kWideLanes, wa, wb);
            out[x] = static_cast<std::uint32_t>(low | high << 16 | low >> 24 | high >> 8);
        }
    }
}

}  // namespace

std::shared_ptr<PixelData> resample(const PixelData& source, int width, int height) {
    return resample(source, source.rect(), width, height);
}

std::shared_ptr<PixelData> resample(const PixelData& source, const PixelRect& from, int width,
                                    int height) {
    const int left = std::max(from.x, 0), top = std::max(from.y, 0);
    const int right = std::min(from.x + from.width, source.width());
    const int bottom = std::min(from.y + from.height, source.height());
    if (source.isEmpty() || width <= 0 || height <= 0 || right <= left || bottom <= top)
        return PixelData::create(0, 0);
    auto target = PixelData::create(width, height, source.transparency(), 0);
    if (target->isEmpty()) return target;
    // The first halving reads the source's own rows: no copy of a large picture.
    Rows rows{source.data() + static_cast<std::ptrdiff_t>(top) * source.stride() + left * 4,
              source.stride(), right - left, bottom - top};
    Plane plane;
    while (rows.width >= 2 * width || rows.height >= 2 * height) {
        plane = halved(rows, rows.width >= 2 * width, rows.height >= 2 * height);
        rows = plane.rows();
    }
    bilinearInto(rows, *target);
    target->markDirty();
    return target;
}

}  // namespace platform
