#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "demo/src/PaintKit.h"

namespace demo {

// Type on the demo pictures. Each drawing thread lays out text with a font map of its own, so
// pictures are drawn in parallel without sharing pango's font caches.
class PictureText {
public:
    // A layout in the family ("Lato", "Lato Bold") at an absolute pixel size; unref it after use.
    static PangoLayout* layout(cairo_t* cr, const char* family, double size);
    // The museum label: a small card near the bottom left with the title and a line under it.
    // Left out where the picture is too small to hold it readably.
    static void label(cairo_t* cr, int width, int height, const std::string& title,
                      const std::string& caption);
    // One line of text centred on (x, y), shrunk to fit maxWidth.
    static void centred(cairo_t* cr, const std::string& text, const char* family, double size,
                        double x, double y, double maxWidth, const Colour& colour);
};

}  // namespace demo
