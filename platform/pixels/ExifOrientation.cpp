/*
 * Reads the orientation tag out of encoded bytes with libexif and undoes it on the decoded pixels.
 * The two steps are linked only by the number 1 to 8, and anything unreadable becomes 1, which
 * leaves the picture as it is.
 */
#include "platform/pixels/ExifOrientation.h"

#include <libexif/exif-data.h>

namespace platform {

int ExifOrientation::read(std::span<const std::uint8_t> bytes) {
    // libexif takes the length as an unsigned int, so a larger size would be cut off by the cast.
    if (bytes.size() < 4 || bytes.size() > 0xFFFFFFFFu) return 1;
    ExifData* data = exif_data_new_from_data(bytes.data(), static_cast<unsigned int>(bytes.size()));
    if (data == nullptr) return 1;
    int orientation = 1;
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // Format and size are checked before two bytes are read as a short in the file's own byte
    // order.
    if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 &&
        entry->data != nullptr && entry->size >= 2) {
        int value = exif_get_short(entry->data, exif_data_get_byte_order(data));
        if (value >= 1 && value <= 8) orientation = value;
    }
    // The entry belongs to `data`, so this comes after its last use.
    exif_data_unref(data);
    return orientation;
}

std::shared_ptr<PixelData> ExifOrientation::applyUpright(const std::shared_ptr<PixelData>& pixels,
                                                         int orientation) {
    if (!pixels) return pixels;
    using Mirror = PixelData::Mirror;
    // Each stored orientation and the clockwise turn (after an optional mirror) that undoes it.
    switch (orientation) {
        case 2:
            return pixels->rotated(0, Mirror::Horizontal);
        case 3:
            return pixels->rotated(180);
        case 4:
            return pixels->rotated(180, Mirror::Horizontal);
        case 5:
            // In a picture of width W, the mirror moves column x to W-1-x and the turn then puts
            // the pixel at column y, row x, which swaps the axes.
            return pixels->rotated(270, Mirror::Horizontal);
        case 6:
            return pixels->rotated(90);
        case 7:
            return pixels->rotated(90, Mirror::Horizontal);
        case 8:
            return pixels->rotated(270);
        default:
            return pixels;
    }
}

}  // namespace platform
