#pragma once

#include <cairo.h>

#include "demo/src/PictureSpec.h"
#include "demo/src/Texture.h"

namespace demo {

// Paints a work in the manner of its artist: each of the catalogue's artists has a way of
// composing and a palette, and the medium shows in the grain of the surface.
class ArtworkPainter {
public:
    // Fills the whole image surface (an ARGB32 one) with the work at the surface's size.
    static void paint(cairo_surface_t* surface, const ArtSubject& work);
    // The work as a small picture placed on another drawing, at (x, y) with the given size.
    static void paintAt(cairo_t* cr, double x, double y, double width, double height,
                        const ArtSubject& work);
    static Grain grainOf(const ArtSubject& work);
    // The artist's main hue, for pictures about the artist.
    static double hueOf(int artist);
};

}  // namespace demo
