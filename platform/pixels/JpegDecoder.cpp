/*
 * Decodes JPEG bytes with libjpeg straight into the rows of a new picture, or reads just the size
 * from the header. Each public function prepares the decompressor and its error manager, calls a
 * helper that holds the setjmp, and destroys the decompressor whether or not the helper succeeded.
 * An error jump lands in the helper, which then returns false.
 */
#include "platform/pixels/JpegDecoder.h"

#include <bit>
#include <cstring>

#include "platform/pixels/JpegErrorManager.h"

namespace platform {

namespace {

// cairo's ARGB32 is a 32-bit word in native byte order, so on a little-endian machine the bytes in
// memory run blue, green, red, alpha.
constexpr J_COLOR_SPACE kCairoOrder =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// The smallest n/8 whose output still covers the minimum; n = 8 when nothing smaller does or
// when there is no minimum at all.
void chooseScale(jpeg_decompress_struct& cinfo, int minimumWidth, int minimumHeight) {
    cinfo.scale_denom = 8;
    cinfo.scale_num = 8;
    if (minimumWidth <= 0 && minimumHeight <= 0) {
        // The output size must be computed on this path too, because runDecode checks it before
        // decompression starts.
        jpeg_calc_output_dimensions(&cinfo);
        return;
    }
    // For a 4000 x 3000 file and a minimum of 1000 x 0, n = 1 gives a width of 500 and n = 2 gives
    // 1000 x 750, which is taken. If no step covers the minimum, the loop ends at full size.
    for (unsigned n = 1; n <= 8; ++n) {
        cinfo.scale_num = n;
        jpeg_calc_output_dimensions(&cinfo);
        if (static_cast<int>(cinfo.output_width) >= minimumWidth &&
            static_cast<int>(cinfo.output_height) >= minimumHeight) {
            return;
        }
    }
}

std::uint32_t cmykToWord(const JSAMPLE* p, bool inverted) {
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    // Adobe writes CMYK inverted: the stored value is already 255 - ink.
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    // Each value is now 255 minus its ink, so multiplying by k darkens the colour: 128 with k =
    // 128 gives 64, and k = 0 gives black.
    unsigned r = c * k / 255, g = m * k / 255, b = y * k / 255;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Everything between setjmp and a jump is plain data; `out` lives in the caller's frame.
bool runDecode(jpeg_decompress_struct& cinfo, JpegErrorManager& error,
               std::span<const std::uint8_t> bytes, int minimumWidth, int minimumHeight,
               std::shared_ptr<PixelData>& out) {
    // This has to precede the first libjpeg call, as any of them may jump back here. The jump
    // makes setjmp return nonzero.
    if (setjmp(error.jump)) return false;
    jpeg_create_decompress(&cinfo);
    // libjpeg reads from these bytes in place, so they must stay alive until decoding ends.
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;

    // libjpeg turns YCCK into CMYK but not into RGB, so both kinds take the detour through
    // cmykToWord.
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : kCairoOrder;
    chooseScale(cinfo, minimumWidth, minimumHeight);
    // The product is taken in 64 bits because two sides near 65500 would overflow an int. It uses
    // the scaled size, so a large file may pass when decoded smaller.
    std::int64_t pixels = static_cast<std::int64_t>(cinfo.output_width) *
                          static_cast<std::int64_t>(cinfo.output_height);
    if (pixels <= 0 || pixels > JpegDecoder::kMaximumPixels) return false;

    jpeg_start_decompress(&cinfo);
    out = PixelData::create(static_cast<int>(cinfo.output_width),
                            static_cast<int>(cinfo.output_height), Transparency::Opaque);
    if (out->isEmpty()) return false;
    std::uint8_t* base = out->data();
    int stride = out->stride();
    // The row comes from libjpeg's image pool, so it is released with the decompressor even when a
    // jump leaves the loop.
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                           JPOOL_IMAGE, cinfo.output_width * 4, 1)
                              : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        // Reading a line advances output_scanline, so the row number is taken before the read.
        JDIMENSION y = cinfo.output_scanline;
        auto* target =
            reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
        if (cmyk) {
            jpeg_read_scanlines(&cinfo, cmykRow, 1);
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
                target[x] = cmykToWord(cmykRow[0] + x * 4, cinfo.saw_Adobe_marker);
            }
        } else {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(target);
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

std::shared_ptr<PixelData> JpegDecoder::decode(std::span<const std::uint8_t> bytes,
                                               int minimumWidth, int minimumHeight) {
    if (bytes.empty()) return nullptr;
    jpeg_decompress_struct cinfo;
    // With zeroed memory the destroy call also works if creation itself fails. The error manager
    // must be in place before creation, which may already report an error.
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager error;
    cinfo.err = error.install();
    std::shared_ptr<PixelData> out;
    bool decoded = runDecode(cinfo, error, bytes, minimumWidth, minimumHeight, out);
    jpeg_destroy_decompress(&cinfo);
    // After a failure midway `out` can hold a partly filled picture; it is dropped here.
    if (!decoded || !out || out->isEmpty()) return nullptr;
    out->markDirty();
    return out;
}

namespace {

bool runReadSize(jpeg_decompress_struct& cinfo, JpegErrorManager& error,
                 std::span<const std::uint8_t> bytes, int& width, int& height) {
    if (setjmp(error.jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
    // This is the stored size; no scaling is chosen and no pixel is decoded.
    width = static_cast<int>(cinfo.image_width);
    height = static_cast<int>(cinfo.image_height);
    return true;
}

}  // namespace

// Follows the same order as decode: zero the struct, install the error manager, run, then destroy
// on success and failure alike.
bool JpegDecoder::readSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    if (bytes.empty()) return false;
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager error;
    cinfo.err = error.install();
    bool ok = runReadSize(cinfo, error, bytes, width, height);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

}  // namespace platform
