/*
 * Lays out a markup body in a field's format and stores its measurements at construction, so that
 * line queries are plain lookups and only hit testing asks pango again. The format becomes a span
 * around the body, which lets spans inside the body override it. The constructor sets alignment,
 * spacing and width, then text and attributes, and only then measures, because the measurements
 * depend on all of these. Pango's integer units are converted here, so callers work in design
 * units.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/text/FontAliases.h"
#include "platform/text/HtmlMarkup.h"
#include "platform/text/PangoUnits.h"
#include "platform/text/TextEngine.h"

namespace platform::text {

namespace {

// The opening span that gives the body the field's format.
std::string formatSpan(const TextFormat& format) {
    const FontFace face = FontAliases::resolve(format.family);
    // Bold raises the weight but never lowers it: a face that is already heavier than bold keeps
    // its own weight.
    const PangoWeight weight = format.bold ? std::max(face.weight, PANGO_WEIGHT_BOLD) : face.weight;
    const PangoStyle style = format.italic ? PANGO_STYLE_ITALIC : face.style;
    const double size =
        std::isfinite(format.size)
            ? std::clamp(format.size, HtmlMarkup::MIN_FONT_SIZE, HtmlMarkup::MAX_FONT_SIZE)
            : TextFormat::DEFAULT_SIZE;
    // Room for '#', six digits and the terminating NUL. The mask keeps the number to six digits:
    // 0x00FF00 gives "#00ff00".
    char color[8];
    std::snprintf(color, sizeof color, "#%06x", static_cast<unsigned>(format.color & 0xFFFFFF));

    std::string span = "<span font_family=\"" + HtmlMarkup::escapeText(face.families) + "\"";
    span += " font_weight=\"" + std::to_string(static_cast<int>(weight)) + "\"";
    span += style == PANGO_STYLE_ITALIC ? " font_style=\"italic\"" : " font_style=\"normal\"";
    span += " size=\"" + std::to_string(PangoUnits::fromPixels(size)) + "\"";
    span += " foreground=\"" + std::string(color) + "\"";
    span += format.underline ? " underline=\"single\"" : " underline=\"none\"";
    if (format.letterSpacing != 0)
        span += " letter_spacing=\"" +
                std::to_string(PangoUnits::fromPixels(format.letterSpacing)) + "\"";
    return span + ">";
}

// On success the caller owns both outputs and must unref the attributes and g_free the text. On
// failure the error is discarded, and apply moves on to its next attempt.
bool parsed(const std::string& markup, PangoAttrList** attributes, char** text) {
    GError* error = nullptr;
    if (pango_parse_markup(markup.c_str(), -1, 0, attributes, text, nullptr, &error)) return true;
    g_clear_error(&error);
    return false;
}

PangoAlignment pangoAlignment(TextAlign align) {
    switch (align) {
        case TextAlign::Center:
            return PANGO_ALIGN_CENTER;
        case TextAlign::Right:
            return PANGO_ALIGN_RIGHT;
        case TextAlign::Left:
        // Justified text is aligned left here; the constructor turns the stretching on separately.
        case TextAlign::Justify:
            return PANGO_ALIGN_LEFT;
    }
    return PANGO_ALIGN_LEFT;
}

}  // namespace

TextLayout::TextLayout(const std::string& markup, const std::string& plainText,
                       const TextFormat& format, std::optional<double> wrapWidth)
    : layout_(TextEngine::instance().createLayout()),
      leading_(PangoUnits::toPixels(PangoUnits::fromPixels(format.leading))) {
    pango_layout_set_alignment(layout_, pangoAlignment(format.align));
    pango_layout_set_justify(layout_, format.align == TextAlign::Justify);
    pango_layout_set_spacing(layout_, PangoUnits::fromPixels(format.leading));
    if (wrapWidth) {
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
        // To pango a width of -1 means no wrapping, so a zero or negative wrap width becomes one
        // unit and still wraps.
        pango_layout_set_width(layout_, std::max(1, PangoUnits::fromPixels(*wrapWidth)));
    }
    apply(markup, plainText, format);

    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    textWidth_ = PangoUnits::toPixels(logical.width);
    textHeight_ = PangoUnits::toPixels(logical.height);
    measureLines();
}

TextLayout::~TextLayout() {
    g_object_unref(layout_);
}

void TextLayout::apply(const std::string& markup, const std::string& plainText,
                       const TextFormat& format) {
    const std::string span = formatSpan(format);
    PangoAttrList* attributes = nullptr;
    char* text = nullptr;
    // Tries the markup, then the escaped plain text, then an empty body. Each later attempt runs
    // only if the one before failed, and the format span is kept throughout.
    if (!parsed(span + markup + "</span>", &attributes, &text) &&
        !parsed(span + HtmlMarkup::escapeText(plainText) + "</span>", &attributes, &text)) {
        parsed(span + "</span>", &attributes, &text);
    }
    text_ = text != nullptr ? text : "";
    // The layout gets the same bytes as text_, so pango's byte indexes can be used directly as
    // offsets into text_.
    pango_layout_set_text(layout_, text_.c_str(), static_cast<int>(text_.size()));
    pango_layout_set_attributes(layout_, attributes);
    // The layout holds its own reference to the list, so this one is dropped.
    if (attributes != nullptr) pango_attr_list_unref(attributes);
    g_free(text);
}

void TextLayout::measureLines() {
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    // The body runs before the first advance because a layout has a line even when its text is
    // empty.
    do {
        const PangoLayoutLine* layoutLine = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter);
        Line line;
        line.top = PangoUnits::toPixels(logical.y);
        line.start = static_cast<std::size_t>(layoutLine->start_index);
        line.length = static_cast<std::size_t>(layoutLine->length);
        line.metrics.x = PangoUnits::toPixels(logical.x);
        line.metrics.width = PangoUnits::toPixels(logical.width);
        // Both values are measured from the layout's top. With y 0, height 14336 and baseline
        // 10240, the ascent is 10 and the descent 4; a leading of 2 makes the line height 16.
        line.metrics.ascent = PangoUnits::toPixels(baseline - logical.y);
        line.metrics.descent = PangoUnits::toPixels(logical.y + logical.height - baseline);
        line.metrics.leading = leading_;
        line.metrics.height = line.metrics.ascent + line.metrics.descent + leading_;
        lines_.push_back(line);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
}

int TextLayout::lineCount() const {
    return static_cast<int>(lines_.size());
}

LineMetrics TextLayout::lineMetrics(int line) const {
    // A line out of range gives metrics that are all zero.
    if (line < 0 || line >= lineCount()) return {};
    return lines_[static_cast<std::size_t>(line)].metrics;
}

double TextLayout::lineTop(int line) const {
    if (line <= 0) return 0;
    // Past the last line this is the full text height, so the top of line + 1 also works as a
    // lower edge for the last line.
    if (line >= lineCount()) return textHeight_;
    return lines_[static_cast<std::size_t>(line)].top;
}

std::size_t TextLayout::lineStart(int line) const {
    if (line <= 0) return 0;
    if (line >= lineCount()) return text_.size();
    return lines_[static_cast<std::size_t>(line)].start;
}

std::string_view TextLayout::lineText(int line) const {
    if (line < 0 || line >= lineCount()) return {};
    const Line& found = lines_[static_cast<std::size_t>(line)];
    // The view points into text_, so it must not outlive the layout.
    return std::string_view(text_).substr(found.start, found.length);
}

std::optional<std::size_t> TextLayout::characterAt(double x, double y) const {
    int index = 0;
    int trailing = 0;
    // Pango fills in a nearest index even when the point is off the text; its false result is what
    // turns that into no value. trailing is ignored, so either half of a character gives the
    // offset where it starts.
    if (!pango_layout_xy_to_index(layout_, PangoUnits::fromPixels(x), PangoUnits::fromPixels(y),
                                  &index, &trailing))
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

}  // namespace platform::text
