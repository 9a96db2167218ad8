#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "demo/src/PictureSpec.h"
#include "platform/pixels/PixelData.h"

namespace demo {

// Draws the demo pictures with cairo and pango: every item gets a field of its own calm colour
// with its title in large clean type, so that a screenshot says what it shows.
class PictureMaker {
public:
    static std::shared_ptr<platform::PixelData> draw(const PictureSpec& picture);
    // JPEG or PNG bytes; empty when drawing or encoding failed.
    static std::string encode(const PictureSpec& picture);
    static std::string encode(const platform::PixelData& pixels, PictureFormat format,
                              int quality = 88);
};

}  // namespace demo
