/*
 * Checks that design font names resolve to the expected font faces and that the families in those
 * faces can really be loaded. The first test needs only the alias lookup, while the second goes
 * through Pango and depends on the fonts of the machine it runs on.
 */
#include "platform/text/FontAliases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/TextEngine.h"

using platform::text::FontAliases;
using platform::text::FontFace;
using platform::text::TextEngine;

namespace {

struct AliasCase {
    std::string designName;
    FontFace face;
};

TEST(FontAliasesTest, MapsDesignFamiliesToInstalledFonts) {
    const FontFace regular{"Lato, DejaVu Sans", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL};
    const FontFace bold{"Lato, DejaVu Sans", PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL};
    const FontFace fallback{"DejaVu Sans", PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL};
    // Case, doubled blanks and a trailing blank make no difference, and a name without an alias,
    // even the empty one, gets the fallback face.
    const std::vector<AliasCase> cases = {
        {"LetoSans", regular},   {"LetoSans Bold", bold}, {"letosans  bold ", bold},
        {"LETOSANS", regular},   {"Lato", regular},       {"DejaVu Sans", fallback},
        {"Helvetica", fallback}, {"", fallback},
    };
    for (const AliasCase& c : cases) {
        SCOPED_TRACE(c.designName);
        EXPECT_EQ(FontAliases::resolve(c.designName), c.face);
    }
}

// The table is only worth something when fontconfig really finds the fonts it names.
TEST(FontAliasesTest, NamedFontsAreInstalled) {
    for (const char* family : {"Lato", "DejaVu Sans"}) {
        PangoFontDescription* wanted = pango_font_description_from_string(family);
        PangoFont* font = pango_context_load_font(TextEngine::instance().context(), wanted);
        ASSERT_NE(font, nullptr);
        PangoFontDescription* found = pango_font_describe(font);
        // Pango substitutes another font when a family is missing, so a loaded font proves nothing
        // until its own family name is compared.
        EXPECT_STREQ(pango_font_description_get_family(found), family);
        pango_font_description_free(found);
        g_object_unref(font);
        pango_font_description_free(wanted);
    }
}

}  // namespace
