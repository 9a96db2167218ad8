#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "main/MonumentInfo.h"
#include "platform/pixels/JpegEncoder.h"

class GalleryPoint;
struct GalleryDecode;

// One recognised monument of the photo list, given by the controller. Exactly one picture
// source is expected: a download (imagePath), stored JPEG bytes, or a picture (image).
struct PhotoRecord : ShownRecord {
    // The screen scale of the row's label.
    double scale = 1;
    // Announce the record with "image-loaded" once its row exists.
    bool needToDispatch = false;
    std::string imagePath;
    // The stored JPEG; after a download, the picture's JPEG.
    std::vector<std::uint8_t> bytes;
    // The JSON text of `info`, kept for the store; never read here.
    std::string infoStr;

    // Set by the list while it works on the record.
    std::shared_ptr<GalleryDecode> ldr;
    std::shared_ptr<platform::JpegEncoder> enc;
    std::weak_ptr<GalleryPoint> point;
};
