#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/pixels/JpegErrorManager.h"

namespace platform {

class PixelData;

// One libjpeg compression in progress: the compress object, its error handler and an output
// buffer that grows with malloc/realloc and is owned here, so an abandoned encode frees it.
// All functions taking it run libjpeg under their own setjmp and report false on error, with
// the message in error.text().
struct JpegEncodeState {
    jpeg_compress_struct cinfo;
    JpegErrorManager error;
    jpeg_destination_mgr destination;
    unsigned char* buffer = nullptr;
    std::size_t capacity = 0;
    std::size_t used = 0;
    bool created = false;
    // Source rows: straight into the picture for opaque pixels, else unpremultiplied here.
    const std::uint8_t* base = nullptr;
    int stride = 0;
    bool convert = false;
    std::vector<std::uint8_t> converted;

    JpegEncodeState();
    ~JpegEncodeState();
    JpegEncodeState(const JpegEncodeState&) = delete;
    JpegEncodeState& operator=(const JpegEncodeState&) = delete;

    // Creates, configures and starts the compression of pixels at quality.
    bool begin(const PixelData& pixels, int quality);
    // Writes the next `count` scanlines; count must not exceed rowsPerCall.
    bool write(int count);
    bool finish();
    std::vector<std::uint8_t> bytes() const { return {buffer, buffer + used}; }

    // Scanlines per iMCU row (8 or 16 with our settings), known after begin.
    int rowsPerIMCU() const;
    static constexpr int kMaximumRowsPerCall = 32;
};

}  // namespace platform
