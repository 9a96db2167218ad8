#pragma once

#include <pango/pango.h>

#include <string>
#include <string_view>

namespace platform::text {

// An installed font that stands for a family name of the design.
struct FontFace {
    // A pango family list, most wanted first, ending in the fallback.
    std::string families;
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    PangoStyle style = PANGO_STYLE_NORMAL;

    bool operator==(const FontFace&) const = default;
};

// The one table from the design's family names to installed free fonts. Names match ignoring
// case and surrounding blanks; a name the table does not know gets the fallback font, so every
// machine draws the same glyphs.
class FontAliases {
public:
    static constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";

    static FontFace resolve(std::string_view designFamily);
};

}  // namespace platform::text
