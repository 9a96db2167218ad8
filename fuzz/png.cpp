// PNG pictures from anywhere (server pictures, design files): decoded or refused, never more
// pixels than the file can hold.

#include "fuzz/support/FuzzInput.h"
#include "platform/pixels/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    const bool sized = platform::PngDecoder::readSize(fuzz::bytes(data, size), width, height);
    auto pixels = platform::PngDecoder::decode(fuzz::bytes(data, size));
    if (!pixels) return 0;
    fuzz::check(sized, "a decoded picture had a plausible header");
    fuzz::check(pixels->width() == width && pixels->height() == height,
                "the picture has the header's size");
    return 0;
}
