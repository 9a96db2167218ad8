#include "platform/pixels/PngDecoder.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "platform/pixels/PixelFormat.h"

namespace platform {

std::shared_ptr<PixelData> PngDecoder::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8) return nullptr;
    // libpng's simplified reader catches its own errors and reports them by its return value;
    // it never ends the process.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return nullptr;
    }
    std::int64_t pixels = static_cast<std::int64_t>(image.width) * image.height;
    if (pixels <= 0 || pixels > kMaximumPixels) {
        png_image_free(&image);
        return nullptr;
    }
    // The reader sets the alpha flag for a transparent colour (tRNS) too.
    bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Native 32-bit words 0xAARRGGBB: BGRA bytes on little-endian machines, ARGB on big.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

    auto out = PixelData::create(static_cast<int>(image.width), static_cast<int>(image.height),
                                 hasAlpha ? Transparency::Transparent : Transparency::Opaque);
    if (out->isEmpty()) {
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, out->data(), out->stride(), nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    if (hasAlpha) {
        for (int y = 0; y < out->height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(
                out->data() + static_cast<std::ptrdiff_t>(y) * out->stride());
            for (int x = 0; x < out->width(); ++x)
                row[x] = premultiply(row[x]);
        }
    }
    out->markDirty();
    return out;
}

}  // namespace platform
