#pragma once

#include <cstdint>
#include <string>

namespace demo {

enum class PictureFormat { Jpeg, Png };

enum class PictureStyle {
    Field,        // a calm coloured field with the title
    Composition,  // an artwork: soft shapes on the field, then the title
    Logo,         // the title alone on a transparent ground
};

// What one served picture shows and how big it is.
struct PictureSpec {
    std::string title;
    std::string caption;  // a smaller line under the title; may be empty
    int width = 640;
    int height = 400;
    PictureFormat format = PictureFormat::Jpeg;
    PictureStyle style = PictureStyle::Field;
    std::uint32_t seed = 0;  // picks the colours and shapes
};

}  // namespace demo
