/*
 * Maps a font name from the design to an installed family, weight and style. resolve() brings the
 * name into one spelling, looks it up in ALIASES and adds the fallback family to the match. For
 * example, " LetoSans  Bold" becomes "letosans bold" and gives "Lato, DejaVu Sans" in bold.
 */
#include "platform/text/FontAliases.h"

#include <array>
#include <cctype>

namespace platform::text {

namespace {

struct Alias {
    // Must be written as normalised() would return it, in lower case with single blanks, or it can
    // never match.
    std::string_view designName;
    std::string_view installedFamily;
    PangoWeight weight;
    PangoStyle style;
};

// The design names its faces "LetoSans" and "LetoSans <style>"; Lato has every weight they use.
constexpr std::array ALIASES{
    Alias{"letosans", "Lato", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL},
    Alias{"letosans regular", "Lato", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL},
    Alias{"letosans bold", "Lato", PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL},
    Alias{"lato", "Lato", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL},
    Alias{"lato bold", "Lato", PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL},
    Alias{"dejavu sans", "DejaVu Sans", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL},
    Alias{"dejavu sans bold", "DejaVu Sans", PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL},
};

std::string normalised(std::string_view name) {
    std::string result;
    bool pendingBlank = false;
    for (char c : name) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A blank is only noted here and written before the next visible character, so leading
            // and trailing blanks vanish and inner runs shrink to one.
            pendingBlank = !result.empty();
            continue;
        }
        if (pendingBlank) result += ' ';
        pendingBlank = false;
        result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

std::string withFallback(std::string_view family) {
    // Avoids listing the fallback family twice.
    if (family == FontAliases::FALLBACK_FAMILY) return std::string(family);
    return std::string(family) + ", " + FontAliases::FALLBACK_FAMILY;
}

}  // namespace

FontFace FontAliases::resolve(std::string_view designFamily) {
    const std::string key = normalised(designFamily);
    for (const Alias& alias : ALIASES) {
        if (alias.designName == key)
            return FontFace{withFallback(alias.installedFamily), alias.weight, alias.style};
    }
    return FontFace{FALLBACK_FAMILY, PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL};
}

}  // namespace platform::text
