#pragma once

#include <cairo.h>

#include "demo/src/PaintKit.h"
#include "demo/src/PictureSpec.h"

namespace demo {

// The pictures of places and people: installation views, gallery rooms and fronts, logos,
// artists in their studios, users' initials, streets with a group walking.
class ScenePainter {
public:
    static void installation(cairo_t* cr, int width, int height, const PictureSpec& picture);
    static void room(cairo_t* cr, int width, int height, const PictureSpec& picture);
    static void facade(cairo_t* cr, int width, int height, const PictureSpec& picture);
    static void logo(cairo_t* cr, int width, int height, const PictureSpec& picture);
    static void portrait(cairo_t* cr, int width, int height, const PictureSpec& picture);
    static void initials(cairo_t* cr, int width, int height, const PictureSpec& picture);
    static void street(cairo_t* cr, int width, int height, const PictureSpec& picture);
    static void guide(cairo_t* cr, int width, int height, const PictureSpec& picture);
    static void field(cairo_t* cr, int width, int height, const PictureSpec& picture);

    // A standing figure seen from behind or the front, its feet at (x, foot).
    static void person(cairo_t* cr, double x, double foot, double tall, const Colour& coat,
                       const Colour& skin);
};

}  // namespace demo
