// JPEG pictures and camera photos: decoded upright at full size and at a reduced DCT scale.

#include "fuzz/support/FuzzInput.h"
#include "platform/pixels/ImageDecoder.h"
#include "platform/pixels/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    platform::JpegDecoder::readSize(fuzz::bytes(data, size), width, height);
    platform::ImageDecoder::decodeUpright(fuzz::bytes(data, size));
    platform::ImageDecoder::decode(fuzz::bytes(data, size), 16, 16);
    return 0;
}
