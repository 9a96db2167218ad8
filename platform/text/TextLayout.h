#pragma once

#include <pango/pango.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextFormat.h"

namespace platform::text {

// What the painter keeps of a layout between frames (see TextPainter.cpp).
struct PaintedRuns;

// One line of a layout, in design units. x is where the line's text starts.
struct LineMetrics {
    double x = 0;
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

// A pango layout of one text in one format, measured in design units from the layout's own
// origin (no gutter). Without a wrap width the lines are as long as their text and aligned
// against the longest; with one they wrap at words (long words break between characters) and
// align within it.
class TextLayout {
public:
    // markup is the body, without the format: the format wraps it. When the markup is not
    // well formed, plainText is shown instead.
    TextLayout(const std::string& markup, const std::string& plainText, const TextFormat& format,
               std::optional<double> wrapWidth);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    PangoLayout* pangoLayout() const { return layout_; }
    const std::string& text() const { return text_; }

    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }
    int lineCount() const;
    LineMetrics lineMetrics(int line) const;
    // Top of the line, from the layout's top.
    double lineTop(int line) const;
    std::string_view lineText(int line) const;
    // Where the line starts in text(), in bytes; the text's length past the last line.
    std::size_t lineStart(int line) const;
    // The byte offset of the character under a point of the layout, if the point is on one.
    std::optional<std::size_t> characterAt(double x, double y) const;

    // Kept by the painter for this layout, which never changes once made; UI thread only.
    std::shared_ptr<PaintedRuns>& paintedRuns() const { return paintedRuns_; }

private:
    struct Line {
        LineMetrics metrics;
        double top = 0;
        std::size_t start = 0;
        std::size_t length = 0;
    };

    void apply(const std::string& markup, const std::string& plainText, const TextFormat& format);
    void measureLines();

    PangoLayout* layout_;
    std::string text_;
    double leading_ = 0;
    std::vector<Line> lines_;
    double textWidth_ = 0;
    double textHeight_ = 0;
    mutable std::shared_ptr<PaintedRuns> paintedRuns_;
};

}  // namespace platform::text
