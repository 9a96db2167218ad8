#pragma once

#include <pango/pango.h>

namespace platform::text {

// The process's one pango context. Every layout is made from it, so measuring and painting use
// the same font map, resolution and font options. Metrics are not hinted and glyph positions are
// not rounded: a layout measures the same whatever transform it is later painted under.
class TextEngine {
public:
    static TextEngine& instance();

    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    PangoContext* context() const { return context_; }
    PangoLayout* createLayout() const;

private:
    TextEngine();
    ~TextEngine();

    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
};

}  // namespace platform::text
