/*
 * Sets text on cairo pictures with pango: a museum label in the lower left corner and single lines
 * centred on a point. Both go through one layout helper, which takes fonts from a map belonging to
 * the calling thread, so that threads drawing at once share no font map. Text is measured before
 * it is placed, since card size and centring depend on it.
 */
#include "demo/src/PictureText.h"

#include <algorithm>

namespace demo {

namespace {

// Owns one font map and releases it on destruction. Copying is off because two owners would
// release the same reference twice.
class ThreadFontMap {
public:
    ThreadFontMap() : map_(pango_cairo_font_map_new()) {}
    ~ThreadFontMap() { g_object_unref(map_); }
    ThreadFontMap(const ThreadFontMap&) = delete;
    ThreadFontMap& operator=(const ThreadFontMap&) = delete;
    PangoFontMap* get() const { return map_; }

private:
    PangoFontMap* map_;
};

PangoFontMap* fontMap() {
    // Made on a thread's first use and kept until that thread ends, so later texts on it reuse the
    // loaded fonts.
    thread_local ThreadFontMap map;
    return map.get();
}

}  // namespace

// The caller owns the returned layout and has to release it with g_object_unref.
PangoLayout* PictureText::layout(cairo_t* cr, const char* family, double size) {
    PangoContext* context = pango_font_map_create_context(fontMap());
    pango_cairo_update_context(cr, context);
    PangoLayout* layout = pango_layout_new(context);
    // The layout holds its own reference to the context, so this one can go.
    g_object_unref(context);
    PangoFontDescription* font = pango_font_description_from_string(family);
    // An absolute size is in device units, so text does not grow with the screen's resolution
    // setting. Sizes below 4 are raised to 4.
    pango_font_description_set_absolute_size(font, std::max(4.0, size) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    return layout;
}

void PictureText::label(cairo_t* cr, int width, int height, const std::string& title,
                        const std::string& caption) {
    double side = std::min(width, height);
    // On a picture under 72 pixels on its shorter side the label would be unreadable, so none is
    // drawn.
    if (title.empty() || side < 72) return;
    // Everything scales with the shorter side. At 600 x 600 the text size is 27, the margin 21 and
    // the padding 14.85, which leaves min(372, 594) - 29.7 = 342.3 pixels for text before it is
    // cut with an ellipsis.
    double size = std::clamp(side * 0.045, 9.0, 30.0);
    double margin = std::max(6.0, side * 0.035), padding = size * 0.55;
    double maxText = std::min(width * 0.62, size * 22) - 2 * padding;

    PangoLayout* heading = layout(cr, "Lato Bold", size);
    pango_layout_set_text(heading, title.c_str(), -1);
    pango_layout_set_width(heading, int(maxText * PANGO_SCALE));
    pango_layout_set_ellipsize(heading, PANGO_ELLIPSIZE_END);
    PangoLayout* line = nullptr;
    if (!caption.empty()) {
        line = layout(cr, "Lato", size * 0.8);
        pango_layout_set_text(line, caption.c_str(), -1);
        pango_layout_set_width(line, int(maxText * PANGO_SCALE));
        pango_layout_set_ellipsize(line, PANGO_ELLIPSIZE_END);
    }
    // The line's sizes stay 0 without a caption, so the card shrinks to the heading alone.
    int headingWidth = 0, headingHeight = 0, lineWidth = 0, lineHeight = 0;
    pango_layout_get_pixel_size(heading, &headingWidth, &headingHeight);
    if (line) pango_layout_get_pixel_size(line, &lineWidth, &lineHeight);
    double cardWidth = std::max(headingWidth, lineWidth) + 2 * padding;
    double cardHeight = headingHeight + lineHeight + 2 * padding * 0.8;
    // Measured from the bottom edge up, so a taller card grows upwards and keeps its margin.
    double x = margin, y = height - margin - cardHeight;

    fillRect(cr, x + 1.5, y + 1.5, cardWidth, cardHeight, {0, 0, 0}, 0.18);  // its shadow
    fillRect(cr, x, y, cardWidth, cardHeight, {0.985, 0.98, 0.97}, 0.94);
    fillRect(cr, x, y, std::max(2.0, size * 0.18), cardHeight, hsl(17, 0.88, 0.55));
    setColour(cr, {0.12, 0.12, 0.12});
    cairo_move_to(cr, x + padding, y + padding * 0.8);
    pango_cairo_show_layout(cr, heading);
    if (line) {
        setColour(cr, {0.38, 0.38, 0.38});
        cairo_move_to(cr, x + padding, y + padding * 0.8 + headingHeight);
        pango_cairo_show_layout(cr, line);
        g_object_unref(line);
    }
    g_object_unref(heading);
}

void PictureText::centred(cairo_t* cr, const std::string& text, const char* family, double size,
                          double x, double y, double maxWidth, const Colour& colour) {
    PangoLayout* line = layout(cr, family, size);
    pango_layout_set_text(line, text.c_str(), -1);
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(line, &textWidth, &textHeight);
    // Too wide a text is set again at a size reduced in proportion: 300 pixels at size 30 with
    // room for 200 becomes size 20. It is then measured anew, because glyph widths do not scale
    // exactly and the centring needs the real size.
    if (textWidth > maxWidth && textWidth > 0) {
        g_object_unref(line);
        line = layout(cr, family, size * maxWidth / textWidth);
        pango_layout_set_text(line, text.c_str(), -1);
        pango_layout_get_pixel_size(line, &textWidth, &textHeight);
    }
    setColour(cr, colour);
    // Cairo places a layout by its top left corner, so half the measured size is taken off to
    // centre it on x, y.
    cairo_move_to(cr, x - textWidth / 2.0, y - textHeight / 2.0);
    pango_cairo_show_layout(cr, line);
    g_object_unref(line);
}

}  // namespace demo
