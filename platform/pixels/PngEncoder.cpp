/*
 * Turns a picture into PNG bytes in memory and, on request, writes them to a file. The pixels are
 * first unpacked into a tight buffer of straight RGB or RGBA bytes, which libpng then compresses.
 * Reading goes through the const data(), so a clone keeps sharing its pixels. Failure shows as an
 * empty vector, which the file writer turns into false.
 */
#include "platform/pixels/PngEncoder.h"

#include <png.h>

#include <cstring>
#include <fstream>

#include "platform/pixels/PixelFormat.h"

namespace platform {

std::vector<std::uint8_t> PngEncoder::encode(const PixelData& pixels) {
    if (pixels.isEmpty()) return {};
    int width = pixels.width();
    int height = pixels.height();
    bool alpha = pixels.transparent();
    int channels = alpha ? 4 : 3;
    // libpng wants straight alpha in byte order; cairo keeps premultiplied native words.
    std::vector<std::uint8_t> straight(static_cast<std::size_t>(width) * height * channels);
    std::uint8_t* out = straight.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            pixels.data() + static_cast<std::ptrdiff_t>(y) * pixels.stride());
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = unpremultiply(row[x]);
            *out++ = static_cast<std::uint8_t>(argb >> 16);
            *out++ = static_cast<std::uint8_t>(argb >> 8);
            *out++ = static_cast<std::uint8_t>(argb);
            if (alpha) *out++ = static_cast<std::uint8_t>(argb >> 24);
        }
    }
    png_image image;
    // libpng expects the structure zeroed apart from the fields set here.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no memory given, this call only reports the size needed. The row stride of 0 means
    // tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, straight.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, straight.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    // The second call stores the number of bytes really written in size.
    bytes.resize(size);
    return bytes;
}

bool PngEncoder::writeFile(const PixelData& pixels, const std::string& path) {
    auto bytes = encode(pixels);
    // Encoding comes before opening, so a failed encode leaves an existing file untouched.
    if (bytes.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened also ends up here as false, because the write on a failed
    // stream does nothing.
    return static_cast<bool>(file);
}

}  // namespace platform
