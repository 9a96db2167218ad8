#pragma once

#include <cairo.h>

#include <cstdint>

namespace demo {

// What the surface of a work is made of, laid over its drawing pixel by pixel.
enum class Grain {
    None,
    Canvas,  // a fine weave under oil paint
    Paper,   // soft fibre of drawing and printing paper
    Photo,   // sensor noise of a print or a video still
    Weave,   // coarse threads of a textile
    Wood,    // the grain of a found board
};

class Texture {
public:
    // Works on an ARGB32 image surface at its own pixel size: a bigger picture shows a finer grain.
    static void apply(cairo_surface_t* surface, Grain grain, std::uint32_t seed);
    // Short strokes of the colours already painted, as a brush leaves them; size is the stroke
    // width in pixels. The marks are many and small, so the picture's masses stay where they are.
    static void brushMarks(cairo_t* cr, cairo_surface_t* surface, double size, std::uint32_t seed);
};

}  // namespace demo
