// The HTML subset of text fields, from server texts: the markup always parses, shows exactly the
// plain text, and every link covers whole characters of it. The first byte picks the field kind.

#include <pango/pango.h>

#include "fuzz/support/FuzzInput.h"
#include "platform/text/HtmlMarkup.h"

namespace {

bool startsCharacter(const std::string& text, std::size_t offset) {
    return offset == text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using platform::text::LineBreaks;
    const LineBreaks breaks = data[0] & 1 ? LineBreaks::Dropped : LineBreaks::Kept;
    const double baseSize = 4 + data[0] / 4;
    const auto translation =
        platform::text::HtmlMarkup::translate(fuzz::text(data + 1, size - 1), baseSize, breaks);

    char* shown = nullptr;
    GError* error = nullptr;
    const bool parsed =
        pango_parse_markup(translation.markup.c_str(), -1, 0, nullptr, &shown, nullptr, &error);
    if (error) g_error_free(error);
    fuzz::check(parsed, "the markup parses");
    const bool same = translation.plainText == shown;
    g_free(shown);
    fuzz::check(same, "the markup shows exactly the plain text");
    for (const auto& link : translation.links) {
        fuzz::check(link.start < link.end && link.end <= translation.plainText.size(),
                    "a link lies within the text");
        fuzz::check(startsCharacter(translation.plainText, link.start) &&
                        startsCharacter(translation.plainText, link.end),
                    "a link covers whole characters");
    }
    return 0;
}
