/*
 * Picks a decoder by the leading bytes and passes the work to it, for both sizes and pixels.
 * Unknown formats end in null or false. The upright variants add the EXIF orientation for JPEGs,
 * and the bounded variant reads the header's size before it decodes.
 */
#include "platform/pixels/ImageDecoder.h"

#include <utility>

#include "platform/pixels/ExifOrientation.h"
#include "platform/pixels/JpegDecoder.h"
#include "platform/pixels/PngDecoder.h"

namespace platform {

ImageDecoder::Format ImageDecoder::sniff(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return Format::Jpeg;
    }
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is checked first, so the loop cannot read past a short input.
    if (bytes.size() >= sizeof kPng) {
        bool match = true;
        for (std::size_t i = 0; i < sizeof kPng; ++i)
            match = match && bytes[i] == kPng[i];
        if (match) return Format::Png;
    }
    return Format::Unknown;
}

std::shared_ptr<PixelData> ImageDecoder::decode(std::span<const std::uint8_t> bytes,
                                                int minimumWidth, int minimumHeight) {
    switch (sniff(bytes)) {
        case Format::Jpeg:
            return JpegDecoder::decode(bytes, minimumWidth, minimumHeight);
        case Format::Png:
            // The minimum size is not passed on, since it only steers the scaling of JPEGs.
            return PngDecoder::decode(bytes);
        case Format::Unknown:
            break;
    }
    return nullptr;
}

bool ImageDecoder::readSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    switch (sniff(bytes)) {
        case Format::Jpeg:
            return JpegDecoder::readSize(bytes, width, height);
        case Format::Png:
            return PngDecoder::readSize(bytes, width, height);
        case Format::Unknown:
            break;
    }
    return false;
}

bool ImageDecoder::readUprightSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    if (!readSize(bytes, width, height)) return false;
    // A photo stored as 4000 x 3000 with orientation 6 is reported as 3000 x 4000.
    if (sniff(bytes) == Format::Jpeg && ExifOrientation::swapsAxes(ExifOrientation::read(bytes)))
        std::swap(width, height);
    return true;
}

std::shared_ptr<PixelData> ImageDecoder::decodeWithin(std::span<const std::uint8_t> bytes,
                                                      int maximumSide, int minimumWidth,
                                                      int minimumHeight) {
    int width = 0, height = 0;
    // The limit is tested on the stored size, before any JPEG scaling: with a maximum of 4096, a
    // 5000-pixel side is refused even if a small minimum would allow a reduced decode. A side of
    // exactly the maximum passes.
    if (!readSize(bytes, width, height) || width > maximumSide || height > maximumSide)
        return nullptr;
    return decode(bytes, minimumWidth, minimumHeight);
}

std::shared_ptr<PixelData> ImageDecoder::decodeUpright(std::span<const std::uint8_t> bytes,
                                                       int minimumWidth, int minimumHeight) {
    if (sniff(bytes) != Format::Jpeg) return decode(bytes, minimumWidth, minimumHeight);
    int orientation = ExifOrientation::read(bytes);
    // The minimum is of the upright picture; a quarter turn swaps what the file calls width.
    if (ExifOrientation::swapsAxes(orientation)) std::swap(minimumWidth, minimumHeight);
    // With orientation 6, an upright minimum of 300 x 400 asks the decoder for 400 x 300. A failed
    // decode gives null, which applyUpright hands back unchanged.
    return ExifOrientation::applyUpright(JpegDecoder::decode(bytes, minimumWidth, minimumHeight),
                                         orientation);
}

}  // namespace platform
