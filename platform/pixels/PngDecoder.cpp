#include "platform/pixels/PngDecoder.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "platform/pixels/PixelFormat.h"

namespace platform {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
}

// Samples per pixel of a PNG colour type; 0 for one that does not exist.
int samplesOf(std::uint8_t colourType) {
    switch (colourType) {
        case 0:  // grey
        case 3:  // palette
            return 1;
        case 4:  // grey and alpha
            return 2;
        case 2:  // RGB
            return 3;
        case 6:  // RGBA
            return 4;
        default:
            return 0;
    }
}

}  // namespace

bool PngDecoder::readSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    // The signature, then IHDR first: length 13, width, height, bit depth, colour type.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
        bigEndian32(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    const std::int64_t claimedWidth = bigEndian32(bytes.data() + 16);
    const std::int64_t claimedHeight = bigEndian32(bytes.data() + 20);
    const int bitDepth = bytes[24];
    const int samples = samplesOf(bytes[25]);
    if (claimedWidth <= 0 || claimedHeight <= 0 || samples == 0 || bitDepth == 0) return false;
    if (claimedWidth > kMaximumPixels / claimedHeight) return false;
    // Every row is a filter byte and its packed samples; interlacing only adds to that.
    const std::int64_t rowBytes = (claimedWidth * samples * bitDepth + 7) / 8;
    const std::int64_t imageBytes = claimedHeight * (1 + rowBytes);
    if (imageBytes / kMaximumInflation > static_cast<std::int64_t>(bytes.size())) return false;
    width = static_cast<int>(claimedWidth);
    height = static_cast<int>(claimedHeight);
    return true;
}

std::shared_ptr<PixelData> PngDecoder::decode(std::span<const std::uint8_t> bytes) {
    int claimedWidth = 0, claimedHeight = 0;
    if (!readSize(bytes, claimedWidth, claimedHeight)) return nullptr;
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
