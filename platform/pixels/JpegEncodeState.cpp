/*
 * Compresses the rows of a picture with libjpeg and collects the output in a malloc buffer. begin,
 * write and finish have to be called in that order on one object, and bytes returns the JPEG only
 * after finish. libjpeg drives the three destination callbacks, which find their state through
 * client_data. An error inside libjpeg jumps to the setjmp of the method in progress, which then
 * returns false.
 */
#include "platform/pixels/JpegEncodeState.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/pixels/PixelData.h"
#include "platform/pixels/PixelFormat.h"

namespace platform {

namespace {

// Cairo stores a pixel as one native-endian 32-bit word, so its bytes run B, G, R, A in memory on
// a little-endian machine and A, R, G, B on a big-endian one. The X formats make libjpeg skip the
// alpha byte.
constexpr J_COLOR_SPACE kCairoOrder =
    std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
constexpr std::size_t kFirstBufferSize = 64 * 1024;

JpegEncodeState& stateOf(j_compress_ptr cinfo) {
    return *static_cast<JpegEncodeState*>(cinfo->client_data);
}

void initDestination(j_compress_ptr cinfo) {
    JpegEncodeState& state = stateOf(cinfo);
    if (state.buffer == nullptr) {
        state.buffer = static_cast<unsigned char*>(std::malloc(kFirstBufferSize));
        if (state.buffer == nullptr) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
        state.capacity = kFirstBufferSize;
    }
    state.destination.next_output_byte = state.buffer;
    state.destination.free_in_buffer = state.capacity;
}

// Called when the buffer is full: keep everything and double it.
boolean growDestination(j_compress_ptr cinfo) {
    JpegEncodeState& state = stateOf(cinfo);
    std::size_t grown = state.capacity * 2;
    auto* bigger = static_cast<unsigned char*>(std::realloc(state.buffer, grown));
    // A failed realloc leaves the old block alone and state.buffer still points to it, so the
    // destructor can free it after the jump.
    if (bigger == nullptr) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    state.buffer = bigger;
    // The whole old block counts as output, whatever free_in_buffer says: a full 65536 bytes grow
    // to 131072, and writing goes on at offset 65536 with 65536 free.
    state.destination.next_output_byte = bigger + state.capacity;
    state.destination.free_in_buffer = grown - state.capacity;
    state.capacity = grown;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    JpegEncodeState& state = stateOf(cinfo);
    state.used = state.capacity - state.destination.free_in_buffer;
}

}  // namespace

JpegEncodeState::JpegEncodeState() {
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&destination, 0, sizeof destination);
    // err has to be in place before jpeg_create_compress, which reports its own failures through
    // it.
    cinfo.err = error.install();
    cinfo.client_data = this;
    destination.init_destination = &initDestination;
    destination.empty_output_buffer = &growDestination;
    destination.term_destination = &termDestination;
}

JpegEncodeState::~JpegEncodeState() {
    if (created) jpeg_destroy_compress(&cinfo);
    std::free(buffer);
}

int JpegEncodeState::rowsPerIMCU() const {
    return cinfo.max_v_samp_factor * DCTSIZE;
}

bool JpegEncodeState::begin(const PixelData& pixels, int quality) {
    // Plain assignments before setjmp; nothing below holds a destructor.
    base = pixels.data();
    stride = pixels.stride();
    convert = pixels.transparent();
    if (convert)
        converted.resize(static_cast<std::size_t>(pixels.width()) * 4 * kMaximumRowsPerCall);
    if (setjmp(error.jump)) return false;
    jpeg_create_compress(&cinfo);
    // Set only once creation has returned, as the destructor destroys the compress object on this
    // flag.
    created = true;
    cinfo.client_data = this;
    // Creation clears the struct apart from err and client_data, so dest and the image fields must
    // follow it. jpeg_set_defaults in turn reads in_color_space.
    cinfo.dest = &destination;
    cinfo.image_width = static_cast<JDIMENSION>(pixels.width());
    cinfo.image_height = static_cast<JDIMENSION>(pixels.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = kCairoOrder;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 0, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    return true;
}

bool JpegEncodeState::write(int count) {
    JSAMPROW rows[kMaximumRowsPerCall];
    // libjpeg's own row count gives the position, so each call goes on where the last one ended.
    int first = static_cast<int>(cinfo.next_scanline);
    count = std::min(count, kMaximumRowsPerCall);
    int width = static_cast<int>(cinfo.image_width);
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* source = base + static_cast<std::ptrdiff_t>(first + i) * stride;
        if (!convert) {
            rows[i] = const_cast<JSAMPROW>(source);
            continue;
        }
        auto* out = reinterpret_cast<std::uint32_t*>(converted.data() +
                                                     static_cast<std::size_t>(i) * width * 4);
        const auto* in = reinterpret_cast<const std::uint32_t*>(source);
        for (int x = 0; x < width; ++x)
            out[x] = unpremultiply(in[x]);
        rows[i] = reinterpret_cast<JSAMPROW>(out);
    }
    if (setjmp(error.jump)) return false;
    // Changed after setjmp, but not read again when a jump lands there.
    int done = 0;
    while (done < count) {
        JDIMENSION written =
            jpeg_write_scanlines(&cinfo, rows + done, static_cast<JDIMENSION>(count - done));
        // Our destination never suspends, so no progress means the compressor is stuck.
        if (written == 0) return false;
        done += static_cast<int>(written);
    }
    return true;
}

bool JpegEncodeState::finish() {
    if (setjmp(error.jump)) return false;
    // This flushes the last bytes and calls termDestination, which sets used.
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace platform
