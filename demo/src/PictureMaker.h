#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "demo/src/PictureSpec.h"
#include "platform/pixels/PixelData.h"

namespace demo {

// Draws the demo pictures with cairo and pango: artworks in their artists' manners, rooms,
// fronts, people and streets. Served pictures carry no caption: screens crop them to cover their
// frames and print their own. Any number of threads may draw at once.
class PictureMaker {
public:
    static std::shared_ptr<platform::PixelData> draw(const PictureSpec& picture);
    // JPEG or PNG bytes; empty when drawing or encoding failed.
    static std::string encode(const PictureSpec& picture);
    static std::string encode(const platform::PixelData& pixels, PictureFormat format,
                              int quality = 88);
    // The most pictures seen being drawn at one moment since the last reset.
    static int mostDrawnAtOnce();
    static void resetMostDrawnAtOnce();
};

}  // namespace demo
