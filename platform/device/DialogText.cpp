/*
 * Builds a pango layout from a text and font, keeps its measured size and draws it with cairo. The
 * constructor sets font, wrapping and text and then measures. Later changes made through this
 * class measure again, so width() and height() follow them; changes made directly on layout() do
 * not update the stored size.
 */
#include "platform/device/DialogText.h"

#include <pango/pangocairo.h>

#include "platform/text/FontAliases.h"
#include "platform/text/PangoUnits.h"
#include "platform/text/TextEngine.h"
#include "platform/text/Utf8.h"

namespace platform {

DialogText::DialogText(const std::string& text, const Font& font, std::optional<double> wrapWidth) {
    layout_ = text::TextEngine::instance().createLayout();
    const text::FontFace face = text::FontAliases::resolve(font.family);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.families.c_str());
    // A size of zero or less becomes one pixel, so the layout gets a usable font.
    pango_font_description_set_absolute_size(
        description, text::PangoUnits::fromPixels(font.size > 0 ? font.size : 1));
    // Bold and Italic override the resolved face; Regular and Upright keep the weight and style
    // that the alias gives.
    pango_font_description_set_weight(
        description, font.weight == Weight::Bold ? PANGO_WEIGHT_BOLD : face.weight);
    pango_font_description_set_style(
        description, font.posture == Posture::Italic ? PANGO_STYLE_ITALIC : face.style);
    pango_layout_set_font_description(layout_, description);
    // The layout has taken its own copy, so the description can be freed.
    pango_font_description_free(description);
    if (wrapWidth) {
        pango_layout_set_width(layout_, text::PangoUnits::fromPixels(*wrapWidth));
        // Lines break at words, and inside a word when it alone is wider than the line.
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }
    // Pango expects valid UTF-8. The length passed below is that of the repaired text, which may
    // differ from the input's.
    const std::string valid = text::Utf8::makeValid(text);
    pango_layout_set_text(layout_, valid.c_str(), static_cast<int>(valid.size()));
    measure();
}

DialogText::~DialogText() {
    if (layout_) g_object_unref(layout_);
}

void DialogText::setAlignment(PangoAlignment alignment) {
    pango_layout_set_alignment(layout_, alignment);
    measure();
}

void DialogText::setLanguage(const std::string& tag) {
    if (tag.empty()) return;
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes,
                           pango_attr_language_new(pango_language_from_string(tag.c_str())));
    pango_layout_set_attributes(layout_, attributes);
    // Drops this function's reference; the layout holds its own.
    pango_attr_list_unref(attributes);
    measure();
}

void DialogText::measure() {
    PangoRectangle logical;
    // The logical box is used, not the ink box, so the height follows the font's line spacing
    // rather than the letters' shapes.
    pango_layout_get_extents(layout_, nullptr, &logical);
    width_ = text::PangoUnits::toPixels(logical.width);
    height_ = text::PangoUnits::toPixels(logical.height);
}

void DialogText::paint(cairo_t* cairo, double x, double y, std::uint32_t rgb, double alpha) const {
    cairo_save(cairo);
    cairo_set_source_rgba(cairo, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, layout_);
    cairo_restore(cairo);
}

}  // namespace platform
