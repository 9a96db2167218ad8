#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/TextField.h"
#include "platform/text/TextFormat.h"

namespace platform {

// The value syntaxes of design files. Each answers nullopt for text it does not accept.
class DesignValues {
public:
    // "#RRGGBB", "0xRRGGBB", or a name from the palette.
    static std::optional<std::uint32_t> color(std::string_view text,
                                              const std::map<std::string, std::uint32_t>& palette);
    static std::optional<double> number(std::string_view text);
    // "true"/"false", "1"/"0".
    static std::optional<bool> flag(std::string_view text);
    // "x, y, width, height" (commas or spaces); width and height above 0.
    static std::optional<Rect> rect(std::string_view text);
    // "x,y x,y ...".
    static std::optional<std::vector<Point>> points(std::string_view text);
    static std::optional<text::TextAlign> align(std::string_view text);
    static std::optional<AutoSize> autoSize(std::string_view text);
    static std::string trim(std::string_view text);
    // The numbers of a list split at commas and blanks.
    static std::optional<std::vector<double>> numbers(std::string_view text);
};

}  // namespace platform
