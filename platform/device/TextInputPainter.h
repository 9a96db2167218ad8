#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>

#include "platform/device/TextInput.h"
#include "platform/display/Geometry.h"

namespace platform {

class DialogText;

// Draws one text input as a native field shows it: its text in its font, lined up in the
// viewport and clipped to it, the selection, and the caret when asked. A line longer than the
// viewport scrolls to keep the caret in view; the painter keeps that scroll between frames.
class TextInputPainter {
public:
    enum class Caret { Shown, Hidden };

    void paint(cairo_t* cairo, const TextInput& input, Caret caret) const;
    // The character index nearest to a stage point, as the last paint placed the text.
    std::size_t indexAt(const TextInput& input, const Point& stagePoint) const;

private:
    std::unique_ptr<DialogText> layOut(const TextInput& input) const;
    // The layout's top-left on the stage, after scrolling the caret into view.
    Point origin(const TextInput& input, const DialogText& text) const;

    mutable Point scroll_;
};

}  // namespace platform
