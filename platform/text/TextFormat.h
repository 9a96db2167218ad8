#pragma once

#include <cstdint>
#include <string>

namespace platform::text {

enum class TextAlign { Left, Center, Right, Justify };

// The look a field gives text that its HTML does not override. Sizes, leading and letter spacing
// are in design units (pixels at scale 1); the colour is 0xRRGGBB.
struct TextFormat {
    static constexpr double DEFAULT_SIZE = 12;

    std::string family = "LetoSans";
    double size = DEFAULT_SIZE;
    std::uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextAlign align = TextAlign::Left;
    // Extra space between lines.
    double leading = 0;
    // Extra space after every character.
    double letterSpacing = 0;

    bool operator==(const TextFormat&) const = default;
};

}  // namespace platform::text
