/*
 * Draws a text field onto a cairo context along one of three paths. paintTextField hands the whole
 * pango layout to pango, or, when the field has letter looks, places glyph by glyph through
 * paintLetters. paintTextFieldFaded replays glyph positions that readRuns took from the layout on
 * the first faded paint; they sit in a slot the layout hands out, so later frames only add the
 * origin and the alpha. Both entry points wrap their drawing in cairo_save and cairo_restore,
 * which the helpers rely on because they change the clip, source and font and put nothing back.
 */
#include "platform/text/TextPainter.h"

#include <pango/pangocairo.h>

#include <memory>
#include <vector>

#include "platform/display/TextField.h"
#include "platform/text/PangoUnits.h"

namespace platform::text {

namespace {

// Channels run from 0 to 1. The defaults, opaque black without a line, stand for whatever a run's
// attributes leave out.
struct RunLook {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool underline = false;
};

// Where an attribute type occurs twice in the list, the later entry wins. Types not named in the
// switch are ignored.
RunLook runLook(const PangoItem* item) {
    RunLook look;
    for (const GSList* node = item->analysis.extra_attrs; node != nullptr; node = node->next) {
        const auto* attribute = static_cast<const PangoAttribute*>(node->data);
        switch (attribute->klass->type) {
            case PANGO_ATTR_FOREGROUND: {
                const PangoColor& color = reinterpret_cast<const PangoAttrColor*>(attribute)->color;
                // Pango channels are 16-bit, so 65535 becomes 1.0 and 13107 becomes 0.2.
                look.red = color.red / 65535.0;
                look.green = color.green / 65535.0;
                look.blue = color.blue / 65535.0;
                break;
            }
            case PANGO_ATTR_FOREGROUND_ALPHA:
                look.alpha = reinterpret_cast<const PangoAttrInt*>(attribute)->value / 65535.0;
                break;
            case PANGO_ATTR_UNDERLINE:
                // Only the presence of a line is kept: paintLetters draws double or wavy
                // underlines as one straight bar.
                look.underline =
                    reinterpret_cast<const PangoAttrInt*>(attribute)->value != PANGO_UNDERLINE_NONE;
                break;
            default:
                break;
        }
    }
    return look;
}

// Character index of every byte offset of the text, so a glyph's cluster finds its letter.
std::vector<std::size_t> letterIndexByByte(const std::string& text) {
    // The extra entry covers the offset just past the text, and keeps the table non-empty for an
    // empty text. For "aéb", bytes 61 C3 A9 62, the result is 0, 1, 1, 2, 3.
    std::vector<std::size_t> indices(text.size() + 1, 0);
    std::size_t letter = 0;
    for (std::size_t byte = 0; byte < text.size(); ++byte) {
        // Continuation bytes belong to the letter their sequence started.
        if ((static_cast<unsigned char>(text[byte]) & 0xC0) != 0x80 && byte > 0) ++letter;
        indices[byte] = letter;
    }
    indices[text.size()] = letter + 1;
    return indices;
}

void paintLetters(cairo_t* cr, const TextField& field) {
    const TextLayout& layout = field.layout();
    const std::vector<LetterLook>& looks = field.letterLooks();
    const std::vector<std::size_t> letterOf = letterIndexByByte(layout.text());
    const Point origin = field.layoutOrigin();

    PangoLayoutIter* iter = pango_layout_get_iter(layout.pangoLayout());
    // A fresh iterator already stands on the first run, hence the test at the end. A null run
    // marks the end of a line; continue in a do-while still evaluates the condition, so the
    // iterator moves on.
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (run == nullptr) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        const double baseline = PangoUnits::toPixels(pango_layout_iter_get_baseline(iter));
        const RunLook look = runLook(run->item);
        PangoFont* font = run->item->analysis.font;
        PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
        // Pango measures the underline position upwards from the baseline while cairo's y grows
        // downwards, hence the minus sign.
        const double underlineTop =
            -PangoUnits::toPixels(pango_font_metrics_get_underline_position(metrics));
        const double underlineThickness =
            PangoUnits::toPixels(pango_font_metrics_get_underline_thickness(metrics));
        pango_font_metrics_unref(metrics);

        // Kept in whole pango units and converted afresh for each glyph, so conversion rounding
        // does not add up along the run.
        int advance = logical.x;
        PangoGlyphString* glyphs = run->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            PangoGlyphInfo& glyph = glyphs->glyphs[i];
            // Clusters count bytes from the start of their item: cluster 3 in an item at offset 10
            // is byte 13 of the text.
            const std::size_t byte =
                static_cast<std::size_t>(run->item->offset + glyphs->log_clusters[i]);
            // The clamp keeps the lookup inside the table. Letters beyond the end of the looks get
            // a default look.
            const std::size_t letter = letterOf[std::min(byte, letterOf.size() - 1)];
            const LetterLook letterLook = letter < looks.size() ? looks[letter] : LetterLook{};
            const double x = origin.x + PangoUnits::toPixels(advance) + letterLook.offsetX;
            const double y = origin.y + baseline + letterLook.offsetY;
            const double width = PangoUnits::toPixels(glyph.geometry.width);
            // Advances before the visibility test, so a hidden letter keeps its space and the
            // following ones do not shift.
            advance += glyph.geometry.width;
            if (letterLook.alpha <= 0) continue;

            cairo_set_source_rgba(cr, look.red, look.green, look.blue,
                                  look.alpha * letterLook.alpha);
            // A one-glyph string that borrows the run's own glyph and cluster, so there is nothing
            // to free. Pango applies the glyph's geometry offsets itself, which is why x and y
            // leave them out.
            PangoGlyphString single{1, &glyph, &glyphs->log_clusters[i], 1};
            cairo_move_to(cr, x, y);
            pango_cairo_show_glyph_string(cr, font, &single);
            // The bar is as wide as this glyph's advance and uses the letter's shifted position
            // and alpha, so it moves and fades with its letter.
            if (look.underline) {
                cairo_rectangle(cr, x, y + underlineTop, width, underlineThickness);
                cairo_fill(cr);
            }
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
}

// Whether every run is text of one foreground colour at the baseline, nothing drawn beside the
// glyphs (lines, backgrounds, shapes, raised runs) and no glyph drawn as a box.
bool plainRuns(PangoLayout* layout) {
    bool plain = true;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (run == nullptr) continue;
        // A raised run would need a shift that the faded paint does not store, and only a cairo
        // font can supply the scaled font it draws with.
        if (run->y_offset != 0 || !PANGO_IS_CAIRO_FONT(run->item->analysis.font)) plain = false;
        // Pango draws a run without a foreground attribute in the context's current source,
        // whereas RunLook would make it black. Such a run therefore has to be refused.
        bool coloured = false;
        // Testing plain here also protects the line cases below: they assign the flag, so without
        // the early stop a later line set to none could turn an earlier false back to true.
        for (const GSList* node = run->item->analysis.extra_attrs; node != nullptr && plain;
             node = node->next) {
            const auto* attribute = static_cast<const PangoAttribute*>(node->data);
            switch (attribute->klass->type) {
                case PANGO_ATTR_FOREGROUND:
                    coloured = true;
                    break;
                case PANGO_ATTR_UNDERLINE:
                case PANGO_ATTR_OVERLINE:
                case PANGO_ATTR_STRIKETHROUGH:
                    // Lines set to none: every format names its underline.
                    plain = reinterpret_cast<const PangoAttrInt*>(attribute)->value == 0;
                    break;
                // The alpha is picked up by runLook. The others have already had their effect on
                // the layout's glyphs and positions, so nothing is left to draw for them.
                case PANGO_ATTR_FOREGROUND_ALPHA:
                case PANGO_ATTR_LETTER_SPACING:
                case PANGO_ATTR_FALLBACK:
                case PANGO_ATTR_FONT_FEATURES:
                case PANGO_ATTR_LINE_HEIGHT:
                case PANGO_ATTR_ABSOLUTE_LINE_HEIGHT:
                case PANGO_ATTR_INSERT_HYPHENS:
                    break;
                // An attribute not listed above counts as something the glyph replay cannot
                // reproduce.
                default:
                    plain = false;
            }
        }
        plain = plain && coloured;
        const PangoGlyphString* glyphs = run->glyphs;
        for (int i = 0; i < glyphs->num_glyphs && plain; ++i) {
            const PangoGlyph glyph = glyphs->glyphs[i].glyph;
            // The flag marks a character without a glyph, shown as a box. A flagged space is let
            // through because readRuns leaves it out.
            if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) && glyph != (0x20 | PANGO_GLYPH_UNKNOWN_FLAG))
                plain = false;
        }
    } while (plain && pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return plain;
}

// A run's glyphs as a faded paint places them: x from the run's start, y from its baseline.
struct FadedRun {
    RunLook look;
    // A reference owned by the enclosing PaintedRuns, which gives it back in its destructor;
    // FadedRun itself releases nothing when copied or moved.
    cairo_scaled_font_t* font = nullptr;
    double startX = 0;
    double baseline = 0;
    std::vector<cairo_glyph_t> offsets;
};

}  // namespace

// Whether the layout's runs can be faded without a group, and their glyphs, worked out from
// the layout once: walking a pango layout costs more than showing its glyphs.
struct PaintedRuns {
    bool plain = false;
    // Stays empty when plain is false.
    std::vector<FadedRun> runs;
    // Where the glyphs go in the frame being drawn.
    std::vector<cairo_glyph_t> placed;

    PaintedRuns() = default;
    // A copy would hold the same font pointers without references of its own, and both destructors
    // would release them.
    PaintedRuns(const PaintedRuns&) = delete;
    PaintedRuns& operator=(const PaintedRuns&) = delete;
    ~PaintedRuns() {
        for (FadedRun& run : runs)
            cairo_scaled_font_destroy(run.font);
    }
};

namespace {

// A refusal is returned as an object too, not as null, so the caller can store it and skip the
// walk next time.
std::shared_ptr<PaintedRuns> readRuns(PangoLayout* layout) {
    auto result = std::make_shared<PaintedRuns>();
    result->plain = plainRuns(layout);
    if (!result->plain) return result;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (run == nullptr) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        FadedRun faded;
        // Divided as doubles to keep fractions: with 1024 units to the pixel, 2560 becomes 2.5.
        faded.startX = static_cast<double>(logical.x) / PANGO_SCALE;
        faded.baseline = static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        const PangoGlyphString* glyphs = run->glyphs;
        int position = 0;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = glyphs->glyphs[i];
            // Empty and flagged glyphs add nothing to the drawing, but their width below still
            // pushes the next glyph along. A glyph's own x_offset shifts that glyph alone and
            // never enters position.
            if (glyph.glyph != PANGO_GLYPH_EMPTY && !(glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) {
                faded.offsets.push_back(
                    {glyph.glyph,
                     static_cast<double>(position + glyph.geometry.x_offset) / PANGO_SCALE,
                     static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE});
            }
            position += glyph.geometry.width;
        }
        // Leaves before a font reference is taken, so a skipped run owes no release.
        if (faded.offsets.empty()) continue;
        faded.look = runLook(run->item);
        // The font lookup returns a pointer that pango owns. The added reference keeps the font
        // alive for as long as the runs are stored.
        faded.font = cairo_scaled_font_reference(
            pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font)));
        result->runs.push_back(std::move(faded));
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return result;
}

// The glyphs of every run in their run's colour with its alpha times `alpha`, placed as pango
// places them when it shows the layout at the current point.
void paintRunsFaded(cairo_t* cr, PaintedRuns& painted, double alpha) {
    // Needs the current point that startLayout sets.
    double originX = 0, originY = 0;
    cairo_get_current_point(cr, &originX, &originY);
    for (const FadedRun& run : painted.runs) {
        const double baseX = originX + run.startX;
        const double baseY = originY + run.baseline;
        // One buffer serves all runs in turn, so once it has grown to the longest run, later
        // frames do not allocate.
        painted.placed.resize(run.offsets.size());
        for (std::size_t i = 0; i < run.offsets.size(); ++i) {
            const cairo_glyph_t& offset = run.offsets[i];
            painted.placed[i] = {offset.index, baseX + offset.x,
                                 offset.y == 0 ? baseY : baseY + offset.y};
        }
        // A run at 0.8 painted with alpha 0.5 ends at 0.4.
        cairo_set_source_rgba(cr, run.look.red, run.look.green, run.look.blue,
                              run.look.alpha * alpha);
        cairo_set_scaled_font(cr, run.font);
        cairo_show_glyphs(cr, painted.placed.data(), static_cast<int>(painted.placed.size()));
    }
}

// A fixed-size box clips its text; the current point at the layout's origin.
void startLayout(cairo_t* cr, const TextField& field) {
    if (field.autoSize() == AutoSize::None) {
        const Rect box = field.contentBounds();
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_clip(cr);
    }
    // The move must follow the clip, because cairo_clip clears the path and the current point with
    // it.
    const Point origin = field.layoutOrigin();
    cairo_move_to(cr, origin.x, origin.y);
}

}  // namespace

// Each false is returned before the first cairo call, so the context is untouched and the caller
// can take another route.
bool paintTextFieldFaded(cairo_t* cr, const TextField& field, double alpha) {
    if (!field.letterLooks().empty()) return false;
    // Bound by reference, so the assignment below fills the layout's own slot.
    std::shared_ptr<PaintedRuns>& painted = field.layout().paintedRuns();
    if (!painted) painted = readRuns(field.layout().pangoLayout());
    if (!painted->plain) return false;
    cairo_save(cr);
    startLayout(cr, field);
    paintRunsFaded(cr, *painted, alpha);
    cairo_restore(cr);
    return true;
}

// The letter path goes round startLayout, and with it the clip.
void paintTextField(cairo_t* cr, const TextField& field) {
    cairo_save(cr);
    if (field.letterLooks().empty()) {
        startLayout(cr, field);
        pango_cairo_show_layout(cr, field.layout().pangoLayout());
    } else {
        paintLetters(cr, field);
    }
    cairo_restore(cr);
}

}  // namespace platform::text
