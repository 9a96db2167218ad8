#pragma once

#include <cairo.h>

#include "demo/src/PaintKit.h"

namespace demo {

// The colours an artist works in.
struct Palette {
    double hue = 0;     // the main colour
    double accent = 0;  // a second hue
    double saturation = 0.5;
};

// One way of painting: a whole composition over width x height, varied by the dice so that
// each work of an artist has its masses somewhere else.
using Manner = void (*)(cairo_t* cr, double width, double height, const Palette& palette,
                        Dice& dice);

// Interiors of flat planes: wall, floor, a window of light.
void paintInterior(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// Rooms inside rooms: frames of walls receding to a bright core.
void paintNestedRooms(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// Coastal bands of light: sky, water and shore with a low sun.
void paintBands(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// A harbour at night: dark water and the long reflections of its lights.
void paintNightHarbour(cairo_t* cr, double width, double height, const Palette& palette,
                       Dice& dice);
// A grid of patches, as a quilt or a woven map.
void paintGrid(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// Shopfronts and signs in flat printed colour.
void paintShopfronts(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// Soft figures standing in a warm field.
void paintFigures(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// A head and shoulders against a plain ground.
void paintPortrait(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// Bold flat geometric shapes.
void paintGeometric(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// Shapes hung from wires, balanced like a mobile.
void paintMobile(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// Ink-like strokes and hatching on paper.
void paintInk(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// A woodcut of boats, nets and gulls.
void paintBoats(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// The town's roofs seen from above.
void paintRoofs(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// One object on a plinth in a lit room: a jar, a stone, a steel piece.
void paintVessel(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// A garden of flower heads and leaves.
void paintGarden(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// A still life on a table.
void paintStillLife(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// A screen of light in a dark room, as a video still.
void paintScreen(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);
// A street photograph in black and white.
void paintStreet(cairo_t* cr, double width, double height, const Palette& palette, Dice& dice);

}  // namespace demo
