/*
 * Blends a picture at constant alpha onto an ARGB32 image surface directly in memory, eight pixels
 * at a time with AVX2. paintFadedCopy() first tests the conditions under which it can stand in for
 * cairo and returns false before touching a pixel if one fails. It then cuts the picture to each
 * clip rectangle and hands the rows to fadedRow(). The vector loop and the scalar tail use the
 * same arithmetic, so a pixel's result doesn't depend on its column.
 */
#include "platform/render/FadedCopy.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// x * y / 255, rounded as pixman rounds it.
inline unsigned times(unsigned x, unsigned y) {
    // Divides by 255 without a division: for 128 * 128, 16384 + 128 = 16512, times 257 is 4243584,
    // and the shift leaves 64, where 16384 / 255 is 64.25.
    return ((x * y + 0x80) * 0x101) >> 16;
}

// Over with a constant mask, per channel of premultiplied ARGB: the source in the mask, then
// the destination in what the masked source leaves.
inline std::uint32_t fadedOver(std::uint32_t source, std::uint32_t target, unsigned mask) {
    const unsigned left = 255 - times(source >> 24, mask);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned sum =
            times((source >> shift) & 0xFF, mask) + times((target >> shift) & 0xFF, left);
        // Premultiplied input keeps the sum within 255; the cap stops a colour larger than its
        // alpha from carrying into the next channel.
        result |= std::min(sum, 255u) << shift;
    }
    return result;
}

__attribute__((target("avx2"))) inline __m256i timesWide(__m256i x, __m256i y) {
    // The same steps as times() in 16-bit lanes: the largest sum, 255 * 255 + 128 = 65153, still
    // fits, and taking the high half of the product is the shift by 16.
    const __m256i rounded = _mm256_adds_epu16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(0x80));
    return _mm256_mulhi_epu16(rounded, _mm256_set1_epi16(0x101));
}

// Each channel widened to 16 bits: alpha is the fourth of a pixel's four.
__attribute__((target("avx2"))) inline __m256i alphaWide(__m256i channels) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(channels, 0xFF), 0xFF);
}

__attribute__((target("avx2"))) void fadedRow(const std::uint32_t* source, std::uint32_t* target,
                                              int count, unsigned mask) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wideMask = _mm256_set1_epi16(static_cast<short>(mask));
    const __m256i full = _mm256_set1_epi16(0xFF);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
        const __m256i sLow = timesWide(_mm256_unpacklo_epi8(s, zero), wideMask);
        const __m256i sHigh = timesWide(_mm256_unpackhi_epi8(s, zero), wideMask);
        // For values from 0 to 255, xor with 255 equals 255 minus the value, the same as left in
        // fadedOver().
        const __m256i leftLow = _mm256_xor_si256(alphaWide(sLow), full);
        const __m256i leftHigh = _mm256_xor_si256(alphaWide(sHigh), full);
        const __m256i low =
            _mm256_adds_epu16(sLow, timesWide(_mm256_unpacklo_epi8(d, zero), leftLow));
        const __m256i high =
            _mm256_adds_epu16(sHigh, timesWide(_mm256_unpackhi_epi8(d, zero), leftHigh));
        // Unpacking and packing both work within 128-bit lanes, so the eight pixels return to
        // their original order; packing also caps each channel at 255.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), _mm256_packus_epi16(low, high));
    }
    for (; i < count; ++i)
        target[i] = fadedOver(source[i], target[i], mask);
}

bool wideVectors() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

}  // namespace

// An alpha of 0.5 becomes 32767.5 + 0.5 = 32768, whose high byte, 128, is the mask. The position
// may be negative or reach past the target, since the copy is cut to fit.
bool paintFadedCopy(cairo_t* cairo, cairo_surface_t* picture, int x, int y, double alpha) {
    // Alphas cairo paints as opaque or not at all are its own.
    if (!wideVectors() || alpha <= 0x00FF / 65535.0 || alpha >= 0xFF00 / 65535.0) return false;
    // Cairo's own steps from an alpha to the mask it composites with: 16 bits, then 8.
    const unsigned mask =
        static_cast<unsigned>(static_cast<std::uint16_t>(alpha * 65535.0 + 0.5)) >> 8;
    cairo_surface_t* target = cairo_get_target(cairo);
    // While a group is pushed, the group target is another surface, and writing to the target here
    // would bypass the group.
    if (cairo_get_group_target(cairo) != target ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
        cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32)
        return false;
    // Device pixels are the target's own pixels.
    double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if (offsetX != 0 || offsetY != 0 || scaleX != 1 || scaleY != 1) return false;

    // The clip in device pixels; a clip path is not a list of rectangles.
    cairo_save(cairo);
    // Under the identity matrix the clip comes back in device units, not the caller's user space;
    // the save and restore around it keep the caller's matrix.
    cairo_identity_matrix(cairo);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cairo);
    cairo_restore(cairo);
    bool whole = clip->status == CAIRO_STATUS_SUCCESS;
    // A fractional edge would need partial coverage, which copying whole pixels can't give.
    for (int i = 0; whole && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& area = clip->rectangles[i];
        whole = area.x == static_cast<int>(area.x) && area.y == static_cast<int>(area.y) &&
                area.width == static_cast<int>(area.width) &&
                area.height == static_cast<int>(area.height);
    }
    if (!whole) {
        // The list belongs to this function, so the early return has to free it as well.
        cairo_rectangle_list_destroy(clip);
        return false;
    }
    cairo_surface_flush(target);
    cairo_surface_flush(picture);
    const int pictureWidth = cairo_image_surface_get_width(picture);
    const int pictureHeight = cairo_image_surface_get_height(picture);
    const int targetWidth = cairo_image_surface_get_width(target);
    const int targetHeight = cairo_image_surface_get_height(target);
    const int sourceStride = cairo_image_surface_get_stride(picture);
    const int targetStride = cairo_image_surface_get_stride(target);
    const unsigned char* sourceRows = cairo_image_surface_get_data(picture);
    unsigned char* targetRows = cairo_image_surface_get_data(target);
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& area = clip->rectangles[i];
        // With x = -5 and a clip starting at 0, left is 0 and the source pointer begins left - x =
        // 5 pixels into its row.
        const int left = std::max({x, 0, static_cast<int>(area.x)});
        const int top = std::max({y, 0, static_cast<int>(area.y)});
        const int right =
            std::min({x + pictureWidth, targetWidth, static_cast<int>(area.x + area.width)});
        const int bottom =
            std::min({y + pictureHeight, targetHeight, static_cast<int>(area.y + area.height)});
        // This rectangle misses the picture. If they all do, the answer is still true, because
        // there was nothing to paint.
        if (right <= left || bottom <= top) continue;
        for (int row = top; row < bottom; ++row) {
            const auto* from =
                reinterpret_cast<const std::uint32_t*>(
                    sourceRows + static_cast<std::ptrdiff_t>(row - y) * sourceStride) +
                (left - x);
            auto* to = reinterpret_cast<std::uint32_t*>(
                           targetRows + static_cast<std::ptrdiff_t>(row) * targetStride) +
                       left;
            fadedRow(from, to, right - left, mask);
        }
        cairo_surface_mark_dirty_rectangle(target, left, top, right - left, bottom - top);
    }
    cairo_rectangle_list_destroy(clip);
    return true;
}

}  // namespace platform
