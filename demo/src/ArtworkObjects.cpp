/*
 * Composes whole pictures with cairo, laying later shapes over earlier ones, so the order of
 * drawing decides what stays visible. Positions are fractions of w and h, and many sizes are
 * fractions of the shorter side, which lets a composition fit differing canvas shapes. The
 * functions meet only through their arguments, the cairo context and the dice.
 * ArtworkPainter::paint seeds the dice from the work and draws from it before and after the call,
 * so adding, removing or moving a draw changes the values that follow, down to the angle of the
 * light laid over the finished picture.
 */
#include <algorithm>
#include <cmath>

#include "demo/src/ArtworkManners.h"

namespace demo {

// Walks down the mobile: x and y hold the point the next cord hangs from, and each level moves
// them to the free end of its bar. The ball after the loop hangs from the last such point.
void paintMobile(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    double wall = dice.between(0.55, 0.9);
    fillVertical(cr, 0, 0, w, h, hsl(p.accent, 0.15, wall), hsl(p.accent, 0.15, wall - 0.25));
    double side = std::min(w, h);
    cairo_set_line_width(cr, std::max(1.0, side * 0.004));
    double x = w * dice.between(0.35, 0.65), y = h * 0.08;
    for (int level = 0; level < 3; ++level) {
        // Bars shorten with depth: a drawn 0.3w stays 0.3w at the top, then a 0.3w draw gives
        // 0.15w and 0.1w below it.
        double arm = w * dice.between(0.18, 0.32) / (level + 1);
        double tilt = h * dice.between(-0.05, 0.05), drop = h * dice.between(0.16, 0.26);
        setColour(cr, {0.1, 0.1, 0.1});
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + drop * 0.4);
        // The left end takes -tilt and the right end +tilt, so the bar turns about the foot of the
        // cord. The shape and the next cord below must use the same signs or they come away from
        // the bar.
        cairo_move_to(cr, x - arm, y + drop * 0.4 - tilt);
        cairo_line_to(cr, x + arm, y + drop * 0.4 + tilt);
        cairo_stroke(cr);
        // One end holds a shape; the other carries the next level.
        bool shapeLeft = dice.chance(0.5);
        double shapeX = shapeLeft ? x - arm : x + arm;
        double shapeY = y + drop * 0.4 + (shapeLeft ? -tilt : tilt);
        setColour(cr, hsl(p.hue + level * 110, 0.8, 0.48));
        ellipse(cr, shapeX, shapeY + side * 0.1, side * dice.between(0.08, 0.16), side * 0.09);
        cairo_fill(cr);
        // Takes the end opposite the shape. With the shape on the left and a tilt of 0.03h, the
        // shape's end is 0.03h above the cord's foot and the next level starts 0.03h below it.
        x = shapeLeft ? x + arm : x - arm;
        y = y + drop * 0.4 + (shapeLeft ? tilt : -tilt);
    }
    setColour(cr, hsl(p.hue + 40, 0.8, 0.5));
    cairo_arc(cr, x, y + side * 0.12, side * dice.between(0.08, 0.14), 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, {0, 0, 0}, 0.12);  // the shadows on the wall
    ellipse(cr, w * 0.55, h * 0.9, w * 0.35, h * 0.03);
    cairo_fill(cr);
}

void paintInk(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    fillRect(cr, 0, 0, w, h, hsl(p.accent, 0.2, 0.93));
    Colour ink = hsl(p.hue, 0.15, 0.12);
    double side = std::min(w, h);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A dense mass of hatching somewhere, as weather drawn in graphite.
    double mx = w * dice.between(0.2, 0.8), my = h * dice.between(0.2, 0.7);
    double mass = side * dice.between(0.3, 0.5);
    cairo_set_line_width(cr, std::max(0.8, side * 0.003));
    for (int i = 0; i < 420; ++i) {
        // The square root spreads the marks evenly over the disc. A roll of 0.25 gives half the
        // radius, and that inner half holds a quarter of the area; without the root the marks
        // would crowd the centre.
        double a = dice.unit() * 2 * M_PI, r = mass * std::sqrt(dice.unit());
        double x = mx + std::cos(a) * r, y = my + std::sin(a) * r * 0.7;
        double length = side * dice.between(0.03, 0.09);
        setColour(cr, ink, dice.between(0.25, 0.6));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + length, y - length * 0.7);
        cairo_stroke(cr);
    }
    // A few broad strokes that swell and taper.
    int strokes = 3 + dice.below(3);
    for (int i = 0; i < strokes; ++i) {
        double x0 = w * dice.unit(), y0 = h * dice.unit();
        double x1 = w * dice.unit(), y1 = h * dice.unit();
        // Three passes follow one curve at 0.07, 0.05 and 0.03 of the side. Their 0.6 opacity
        // builds up from 0.6 at the rim to 0.84 and then about 0.94 along the core, which gives
        // the stroke its soft edge.
        for (int pass = 0; pass < 3; ++pass) {
            setColour(cr, ink, 0.6);
            cairo_set_line_width(cr, side * (0.07 - pass * 0.02));
            cairo_move_to(cr, x0, y0);
            cairo_curve_to(cr, (x0 + x1) / 2 + w * 0.1, y0, (x0 + x1) / 2, y1 - h * 0.1, x1, y1);
            cairo_stroke(cr);
        }
    }
}

void paintBoats(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    Colour paper = hsl(p.accent, 0.25, 0.88), ink = hsl(p.hue, 0.5, 0.14);
    fillRect(cr, 0, 0, w, h, paper);
    double water = h * dice.between(0.5, 0.7);
    fillRect(cr, 0, water, w, h - water, ink);
    // Gouged lines of the waves, left as paper in the dark block.
    cairo_set_line_width(cr, std::max(1.0, h * 0.008));
    setColour(cr, paper);
    // Rows start a little under the waterline, so the block keeps a solid dark edge there. For
    // water at 0.5h they fall at 0.53h, 0.575h and so on, eleven in all.
    for (double y = water + h * 0.03; y < h; y += h * 0.045) {
        cairo_move_to(cr, 0, y);
        // Each piece ends where the next begins, rising and then dipping, so the row is one
        // unbroken path and needs a single stroke. The last piece runs past the right edge.
        for (double x = 0; x < w; x += w * 0.08)
            cairo_curve_to(cr, x + w * 0.02, y - h * 0.012, x + w * 0.06, y + h * 0.012,
                           x + w * 0.08, y);
        cairo_stroke(cr);
    }
    int boats = 1 + dice.below(3);
    for (int i = 0; i < boats; ++i) {
        // The width is cut into one slot per boat and the dice place the boat within its slot. The
        // second of two boats with a roll of 0.5 stands at 0.75w.
        double bx = w * (i + dice.between(0.2, 0.8)) / boats, size = w * dice.between(0.12, 0.2);
        setColour(cr, ink);
        polygon(cr, {bx - size, water - h * 0.04, bx + size, water - h * 0.04, bx + size * 0.7,
                     water + h * 0.02, bx - size * 0.7, water + h * 0.02});
        cairo_fill(cr);
        // The mast's foot is at water - 0.04h, exactly the top of the hull. The sail starts 0.006w
        // from the centre line, beyond the mast's half width of 0.004w, which leaves a sliver of
        // paper between them.
        fillRect(cr, bx - w * 0.004, water - h * 0.32, w * 0.008, h * 0.28, ink);
        setColour(cr, hsl(p.accent + 180, 0.6, 0.45));
        polygon(cr, {bx + w * 0.006, water - h * 0.3, bx + size * 0.8, water - h * 0.07,
                     bx + w * 0.006, water - h * 0.07});
        cairo_fill(cr);
    }
    setColour(cr, ink);
    cairo_set_line_width(cr, std::max(1.0, h * 0.006));
    for (int i = 0; i < 4 + dice.below(4); ++i) {  // gulls
        // Heights are taken from the waterline, not from h, so the gulls stay in the sky wherever
        // the water begins.
        double gx = w * dice.unit(), gy = water * dice.between(0.1, 0.6), span = w * 0.03;
        cairo_move_to(cr, gx - span, gy);
        cairo_curve_to(cr, gx - span / 2, gy - span / 2, gx, gy - span / 3, gx, gy);
        cairo_curve_to(cr, gx, gy - span / 3, gx + span / 2, gy - span / 2, gx + span, gy);
        cairo_stroke(cr);
    }
}

// Lays roofs in staggered rows over a dark ground. The cell is the step of both loops, so w and h
// must be above zero; paintAt keeps each side at one pixel or more.
void paintRoofs(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    fillRect(cr, 0, 0, w, h, hsl(p.hue, 0.3, 0.3));
    double side = std::min(w, h), cell = side * dice.between(0.16, 0.26);
    double tilt = dice.between(-0.3, 0.3);
    // Rows are 0.8 cell apart and a roof is 0.75 cell deep, so a strip of ground shows between
    // them. Starting and ending a cell outside the canvas keeps its borders covered.
    for (double y = -cell; y < h + cell; y += cell * 0.8)
        for (double x = -cell + std::fmod(y * tilt, cell); x < w + cell; x += cell * 1.1) {
            Colour tile = hsl(p.hue + dice.between(-14, 14), p.saturation, dice.between(0.35, 0.6));
            double roofWidth = cell * dice.between(0.8, 1.05), ridge = cell * 0.35;
            setColour(cr, tile);
            polygon(cr, {x, y + ridge, x + roofWidth / 2, y, x + roofWidth, y + ridge,
                         x + roofWidth, y + cell * 0.75, x, y + cell * 0.75});
            cairo_fill(cr);
            // The right half is painted again in a darker tone from the ridge down, which turns
            // the flat outline into two slopes.
            setColour(cr, tile.darker(0.3));
            polygon(cr, {x + roofWidth / 2, y, x + roofWidth, y + ridge, x + roofWidth,
                         y + cell * 0.75, x + roofWidth / 2, y + cell * 0.75});
            cairo_fill(cr);
            if (dice.chance(0.2))
                fillRect(cr, x + roofWidth * 0.7, y - cell * 0.15, cell * 0.1, cell * 0.25,
                         tile.darker(0.5));
        }
    // A street cuts through in light.
    setColour(cr, hsl(p.accent, 0.2, 0.8), 0.85);
    double street = w * dice.between(0.2, 0.8);
    polygon(cr,
            {street, 0, street + side * 0.06, 0, street + side * 0.2, h, street + side * 0.1, h});
    cairo_fill(cr);
}

// Builds the room from back to front: wall, floor, plinth, glow, then the object standing on
// plinthTop.
void paintVessel(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    double floor = h * dice.between(0.62, 0.86);
    // Shot against a white wall, a grey one or a dark one.
    static constexpr double kWalls[] = {0.88, 0.6, 0.3};
    // The index relies on below(3) giving 0, 1 or 2. The wall darkens by 0.16 towards the floor,
    // so even the darkest choice ends at 0.14 and not below zero.
    double wall = kWalls[dice.below(3)];
    fillVertical(cr, 0, 0, w, floor, hsl(p.accent, 0.08, wall), hsl(p.accent, 0.08, wall - 0.16));
    fillRect(cr, 0, floor, w, h - floor, hsl(p.accent, 0.06, 0.5));
    double cx = w * dice.between(0.22, 0.78), side = std::min(w, h);
    double plinthWidth = side * 0.36, plinthTop = floor - h * 0.26;
    fillRect(cr, cx - plinthWidth / 2, plinthTop, plinthWidth, floor - plinthTop,
             {0.96, 0.96, 0.95});
    fillRect(cr, cx - plinthWidth / 2, plinthTop, plinthWidth * 0.25, floor - plinthTop,
             {0.84, 0.84, 0.83});
    glow(cr, cx, plinthTop - h * 0.15, side * 0.45, {1, 1, 0.95}, 0.35);
    Colour body = hsl(p.hue, p.saturation, dice.between(0.25, 0.55));
    double tall = h * dice.between(0.22, 0.42), wide = side * dice.between(0.08, 0.15);
    setColour(cr, body);
    // The cases only lay down a path in the body colour already set; the one fill after the switch
    // paints whichever was chosen. A new case must leave its path unfilled in the same way.
    switch (dice.below(3)) {
        case 0:  // a jar: shoulders, neck and foot
            cairo_move_to(cr, cx - wide * 0.6, plinthTop);
            cairo_curve_to(cr, cx - wide * 1.6, plinthTop - tall * 0.5, cx - wide * 0.9,
                           plinthTop - tall * 0.9, cx - wide * 0.4, plinthTop - tall);
            cairo_line_to(cr, cx + wide * 0.4, plinthTop - tall);
            cairo_curve_to(cr, cx + wide * 0.9, plinthTop - tall * 0.9, cx + wide * 1.6,
                           plinthTop - tall * 0.5, cx + wide * 0.6, plinthTop);
            cairo_close_path(cr);
            break;
        case 1:  // a soft stone
            // The centre is 0.3 tall above the plinth and the half height 0.32, so the stone sinks
            // slightly past the plinth's top edge and does not appear to float.
            ellipse(cr, cx, plinthTop - tall * 0.3, wide * 2, tall * 0.32);
            break;
        default:  // a steel piece leaning on its own weight
            polygon(cr, {cx - wide * 1.5, plinthTop, cx - wide * 1.2, plinthTop - tall,
                         cx - wide * 0.9, plinthTop - tall, cx + wide * 1.5, plinthTop});
    }
    cairo_fill(cr);
    setColour(cr, body.lighter(0.45), 0.5);  // its highlight
    ellipse(cr, cx - wide * 0.4, plinthTop - tall * 0.55, wide * 0.2, tall * 0.18);
    cairo_fill(cr);
    setColour(cr, {0, 0, 0}, 0.2);
    ellipse(cr, cx + plinthWidth * 0.4, floor + h * 0.02, plinthWidth * 0.6, h * 0.025);
    cairo_fill(cr);
}

void paintGarden(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    double path = w * dice.between(0.2, 0.8);
    fillVertical(cr, 0, 0, w, h, hsl(110 + dice.between(-20, 20), 0.35, 0.5), hsl(130, 0.4, 0.2));
    setColour(cr, hsl(40, 0.3, 0.75));
    polygon(cr, {path - w * 0.02, h * 0.3, path + w * 0.02, h * 0.3, path + w * 0.2, h,
                 path - w * 0.2, h});
    cairo_fill(cr);
    double side = std::min(w, h);
    for (int i = 0; i < 140; ++i) {
        double x = w * dice.unit(), y = h * dice.between(0.25, 1);
        // Plants grow towards the bottom to suggest nearness: the factor is 1.125 at y = 0.25h and
        // 3 at the lower edge.
        double size = side * 0.012 * (0.5 + 2.5 * y / h);
        bool flower = dice.chance(0.45);
        Colour colour = flower ? hsl(p.hue + dice.between(-30, 30), 0.8, dice.between(0.5, 0.75))
                               : hsl(100 + dice.between(-30, 30), 0.5, dice.between(0.2, 0.4));
        setColour(cr, colour, 0.9);
        ellipse(cr, x, y, size * (flower ? 1 : 1.8), size);
        cairo_fill(cr);
    }
    // The sky comes last on purpose. Plants may be centred as high as 0.25h, and this band trims
    // them to a straight horizon at 0.28h, just above the start of the path.
    fillVertical(cr, 0, 0, w, h * 0.28, hsl(p.accent, 0.4, 0.8), hsl(p.accent, 0.3, 0.65));
}

void paintStillLife(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    double table = h * dice.between(0.55, 0.72);
    fillRect(cr, 0, 0, w, table, hsl(p.accent, 0.3, dice.between(0.2, 0.5)));
    fillVertical(cr, 0, table, w, h - table, hsl(p.hue + 30, 0.35, 0.7),
                 hsl(p.hue + 30, 0.35, 0.5));
    double side = std::min(w, h);
    int things = 3 + dice.below(3);
    for (int i = 0; i < things; ++i) {
        // Things stand at the middle of equal slots, shifted by up to 0.05w. Three of them centre
        // on 1/6, 1/2 and 5/6 of the width, and even five keep their order.
        double x = w * (i + 0.5) / things + w * dice.between(-0.05, 0.05);
        Colour colour = hsl(p.hue + dice.between(-60, 60), 0.7, dice.between(0.35, 0.6));
        setColour(cr, colour);
        if (dice.chance(0.5)) {  // a bottle
            double tall = h * dice.between(0.25, 0.4);
            // The base is fixed at 0.04h below the table's back edge and the height is taken
            // upwards from it, so tall and short bottles stand on the same line. The neck then
            // sits on top of the body.
            fillRect(cr, x - side * 0.04, table + h * 0.04 - tall, side * 0.08, tall, colour);
            fillRect(cr, x - side * 0.015, table + h * 0.04 - tall - h * 0.08, side * 0.03,
                     h * 0.08, colour);
        } else {  // a fruit
            double r = side * dice.between(0.04, 0.08);
            cairo_arc(cr, x, table + h * 0.05 - r, r, 0, 2 * M_PI);
            cairo_fill(cr);
            setColour(cr, colour.lighter(0.5), 0.6);
            // The highlight is 0.35r left of and above the fruit's centre, about 0.5r away, so
            // with its radius of 0.25r it stays within the outline.
            cairo_arc(cr, x - r * 0.35, table + h * 0.05 - r * 1.35, r * 0.25, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
}

void paintScreen(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    fillRect(cr, 0, 0, w, h, hsl(p.hue, 0.3, dice.between(0.03, 0.2)));
    double sw = w * dice.between(0.35, 0.85), sh = sw * dice.between(0.45, 0.75);
    // Keeps the screen's foot at or above 0.85h to leave some floor. A screen taller than that
    // gives a negative span, which the clamp turns into zero, placing it at the top edge.
    double sx = (w - sw) * dice.unit(), sy = std::max(0.0, h * 0.85 - sh) * dice.unit();
    // Drawn before the picture on the screen, so only the light spilling round its edges remains
    // visible.
    glow(cr, sx + sw / 2, sy + sh / 2, sw * 0.9, hsl(p.accent, 0.6, 0.5), 0.35);
    double tide = sy + sh * dice.between(0.35, 0.7);
    fillVertical(cr, sx, sy, sw, tide - sy, hsl(p.accent, 0.5, 0.75), hsl(p.accent, 0.5, 0.55));
    fillVertical(cr, sx, tide, sw, sy + sh - tide, hsl(p.accent + 20, 0.6, 0.4),
                 hsl(p.accent + 30, 0.6, 0.2));
    // The step is at least 2, which keeps lines apart on small canvases. At h = 1000 they are 1.5
    // high and 6 apart.
    for (double y = sy; y < sy + sh; y += std::max(2.0, h * 0.006))  // scan lines
        fillRect(cr, sx, y, sw, std::max(0.5, h * 0.0015), {0, 0, 0}, 0.2);
    // The light on the floor under the screen.
    setColour(cr, hsl(p.accent, 0.5, 0.5), 0.25);
    polygon(cr, {sx, sy + sh, sx + sw, sy + sh, sx + sw * 1.25, h, sx - sw * 0.25, h});
    cairo_fill(cr);
}

// Works in fixed greys, so the palette has no effect. Depth t runs from 0 near the viewer to 1 at
// the vanishing point, and heights shrink by 1 - t.
void paintStreet(cairo_t* cr, double w, double h, const Palette&, Dice& dice) {
    double vanishX = w * dice.between(0.25, 0.75), vanishY = h * dice.between(0.35, 0.5);
    fillVertical(cr, 0, 0, w, vanishY, {0.8, 0.8, 0.8}, {0.62, 0.62, 0.62});
    fillRect(cr, 0, vanishY, w, h - vanishY, {0.35, 0.35, 0.35});
    // The two rows of houses run to the vanishing point.
    for (int row = 0; row < 2; ++row) {
        double edge = row == 0 ? 0 : w;
        double light = row == 0 ? 0.18 : 0.45;
        setColour(cr, {light, light, light});
        polygon(cr, {edge, 0, vanishX + (row == 0 ? -w * 0.04 : w * 0.04), vanishY - h * 0.12,
                     vanishX + (row == 0 ? -w * 0.04 : w * 0.04), vanishY + h * 0.04, edge, h});
        cairo_fill(cr);
        for (double t = 0.1; t < 0.9; t += 0.18) {
            // The window slides from the canvas edge to the vanishing point as t grows. Both rows
            // share the formula: vanishX - edge is positive on the left and negative on the right.
            double x = edge + (vanishX - edge) * t, top = h * 0.15 * (1 - t) + vanishY * t * 0.8;
            fillRect(cr, x, top, (vanishX - edge) * 0.05, h * 0.1 * (1 - t), {0.9, 0.9, 0.9}, 0.5);
        }
    }
    int people = 2 + dice.below(4);
    for (int i = 0; i < people; ++i) {
        double t = dice.between(0.1, 0.7), x = vanishX + (w * dice.between(-0.3, 0.3)) * (1 - t);
        // Feet and height use the same 1 - t, so distant people are smaller and nearer the
        // horizon. With h = 1000, vanishY = 400 and t = 0.5, the feet are at 640 and the height is
        // 175.
        double y = vanishY + (h - vanishY) * (1 - t) * 0.8, tall = h * 0.35 * (1 - t);
        setColour(cr, {0.05, 0.05, 0.05});
        ellipse(cr, x, y - tall * 0.45, tall * 0.14, tall * 0.4);
        cairo_fill(cr);
        // The body reaches 0.85 of the height and the head starts at 0.86, so the two read as one
        // silhouette. All figures share one colour, so their drawing order does not matter where
        // they overlap.
        cairo_arc(cr, x, y - tall * 0.95, tall * 0.09, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace demo
