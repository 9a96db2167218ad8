/*
 * Builds the font map and context once, on first use, and makes layouts from that context.
 */
#include "platform/text/TextEngine.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/text/PangoUnits.h"

namespace platform::text {

TextEngine& TextEngine::instance() {
    static TextEngine engine;
    return engine;
}

TextEngine::TextEngine() {
    fontMap_ = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap_), PangoUnits::RESOLUTION_DPI);
    context_ = pango_font_map_create_context(fontMap_);

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    // The context holds its own copy of the options, so the local ones can be destroyed.
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
}

TextEngine::~TextEngine() {
    g_object_unref(context_);
    g_object_unref(fontMap_);
}

// The caller owns the returned reference and must release it with g_object_unref, as TextLayout
// does in its destructor.
PangoLayout* TextEngine::createLayout() const {
    return pango_layout_new(context_);
}

}  // namespace platform::text
