/*
 * Paints invented pictures with cairo, one function for each manner, from interiors and harbours
 * to portraits and plain shapes. Each works from back to front, so the order of the fills decides
 * what covers what. Positions and sizes are fractions of the width and height, which lets one
 * manner fit any format, and colours are derived from the palette's hue, accent and saturation.
 * The dice are passed by reference and used up in sequence, so adding or moving a draw also alters
 * the values that later shapes get.
 */
#include <algorithm>
#include <cmath>

#include "demo/src/ArtworkManners.h"

namespace demo {

void paintInterior(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    double floorLine = h * dice.between(0.52, 0.78);
    double corner = w * dice.between(0.15, 0.85);
    Colour wall = hsl(p.hue, p.saturation * 0.6, dice.between(0.55, 0.78));
    Colour side = wall.darker(0.18);
    Colour floor = hsl(p.accent, p.saturation * 0.7, dice.between(0.28, 0.45));
    fillRect(cr, 0, 0, w, floorLine, wall);
    // The side wall turns away from the corner.
    setColour(cr, side);
    polygon(cr, {corner, 0, corner, floorLine, 0, floorLine + h * 0.12, 0, 0});
    cairo_fill(cr);
    fillRect(cr, 0, floorLine, w, h - floorLine, floor);
    setColour(cr, floor.darker(0.25));
    polygon(cr, {0, floorLine + h * 0.12, corner, floorLine, 0, h});
    cairo_fill(cr);
    // The window and the light it throws on the floor.
    bool windowRight = corner < w / 2;
    double windowWidth = w * dice.between(0.16, 0.26), windowHeight = floorLine * 0.5;
    // On the right, the draw divides the space left over beside the window, which keeps it on the
    // wall. With a width of 1000, the corner at 300 and a window of 200, 500 are left over, so it
    // starts between 400 and 700 and ends by 900.
    double windowX = windowRight ? corner + (w - corner - windowWidth) * dice.between(0.2, 0.8)
                                 : corner * dice.between(0.15, 0.6);
    double windowY = floorLine * dice.between(0.14, 0.3);
    Colour sky = hsl(p.accent + 180, 0.45, 0.82);
    fillRect(cr, windowX, windowY, windowWidth, windowHeight, sky);
    // Starts half the bar's width, 0.004 of w, left of the middle, so the bar is centred in the
    // window.
    fillRect(cr, windowX + windowWidth / 2 - w * 0.004, windowY, w * 0.008, windowHeight,
             wall.darker(0.3));
    fillRect(cr, windowX, windowY + windowHeight * 0.45, windowWidth, h * 0.008, wall.darker(0.3));
    setColour(cr, {1, 0.97, 0.85}, 0.28);
    // The light leans away from the window's side, towards the other half of the room; the low
    // opacity lets the floor show through.
    double shift = windowRight ? -w * 0.12 : w * 0.12;
    polygon(cr, {windowX, floorLine, windowX + windowWidth, floorLine,
                 windowX + windowWidth + shift, h * 0.98, windowX + shift, h * 0.98});
    cairo_fill(cr);
    // A table or a chair as a flat dark shape.
    if (dice.chance(0.8)) {
        double tableX = w * dice.between(0.1, 0.6), tableWidth = w * dice.between(0.2, 0.32);
        double top = floorLine + (h - floorLine) * 0.2;
        Colour wood = hsl(p.hue + 30, 0.4, 0.22);
        // With h at 1000 and top at 700, the board covers 560 to 585 and the legs 580 to 740. The
        // overlap of 5 avoids a gap between them.
        fillRect(cr, tableX, top - h * 0.14, tableWidth, h * 0.025, wood);
        fillRect(cr, tableX + w * 0.01, top - h * 0.12, w * 0.015, h * 0.16, wood);
        fillRect(cr, tableX + tableWidth - w * 0.025, top - h * 0.12, w * 0.015, h * 0.16, wood);
        setColour(cr, hsl(p.accent, 0.7, 0.5));
        ellipse(cr, tableX + tableWidth * 0.4, top - h * 0.16, w * 0.025, h * 0.025);
        cairo_fill(cr);
    }
}

void paintNestedRooms(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    double cx = w * dice.between(0.3, 0.7), cy = h * dice.between(0.35, 0.6);
    int depth = 4 + dice.below(3);
    fillRect(cr, 0, 0, w, h, hsl(p.hue, p.saturation * 0.4, 0.2));
    for (int i = 0; i < depth; ++i) {
        // t stays strictly between 0 and 1, so no room shrinks to the vanishing point itself. With
        // a width of 1000, cx at 400 and a depth of 4, the first room (t = 0.2) spans 80 to 880
        // and the last (t = 0.8) 320 to 520.
        double t = double(i + 1) / (depth + 1);
        double left = cx * t, right = w - (w - cx) * t, top = cy * t, bottom = h - (h - cy) * t;
        // Rooms get lighter towards the middle, from 0.37 at t = 0.2 to 0.73 at t = 0.8. Larger
        // rooms have to be drawn first, as each next one is painted over them.
        double light = 0.25 + 0.6 * t;
        Colour wall = hsl(p.hue + i * 8, p.saturation * 0.5, light);
        setColour(cr, wall.darker(0.15));
        polygon(cr, {left, top, right, top, right, bottom, left, bottom});
        cairo_fill(cr);
        // Taken from the shorter side, so the frame is equally wide on the left, right and top.
        // The bottom uses half of it, and the strip that remains there becomes the darker floor.
        double inset = std::min(right - left, bottom - top) * 0.12;
        setColour(cr, wall);
        polygon(cr, {left + inset, top + inset, right - inset, top + inset, right - inset,
                     bottom - inset * 0.5, left + inset, bottom - inset * 0.5});
        cairo_fill(cr);
        setColour(cr, wall.darker(0.35));
        polygon(cr, {left, bottom, right, bottom, right - inset, bottom - inset * 0.5, left + inset,
                     bottom - inset * 0.5});
        cairo_fill(cr);
    }
    // Comes after the loop so that the light lies over the innermost room.
    glow(cr, cx, cy, std::min(w, h) * 0.18, {1, 0.98, 0.9}, 0.8);
}

void paintBands(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    double horizon = h * dice.between(0.3, 0.68);
    // A share of what is left below the horizon, so the order horizon, shore, lower edge holds for
    // every draw. With h at 1000 and the horizon at 500, the shore falls between 725 and 900.
    double shore = horizon + (h - horizon) * dice.between(0.45, 0.8);
    Colour skyTop = hsl(p.hue, p.saturation * 0.7, 0.45 + dice.between(0, 0.3));
    Colour skyLow = hsl(p.accent, p.saturation, 0.8);
    fillVertical(cr, 0, 0, w, horizon, skyTop, skyLow);
    Colour sea = hsl(p.hue + 10, p.saturation * 0.9, dice.between(0.22, 0.4));
    fillVertical(cr, 0, horizon, w, shore - horizon, sea.lighter(0.2), sea);
    Colour sand = hsl(p.accent + 20, p.saturation * 0.5, dice.between(0.55, 0.75));
    fillVertical(cr, 0, shore, w, h - shore, sand, sand.darker(0.2));
    double sunX = w * dice.between(0.15, 0.85);
    // Centred just above the horizon but painted after the water, so its light falls on both sky
    // and sea.
    glow(cr, sunX, horizon - h * 0.04, std::min(w, h) * 0.3, {1, 0.95, 0.8}, 0.85);
    // Bands of light laid across the water with a wide brush.
    int bands = 5 + dice.below(6);
    for (int i = 0; i < bands; ++i) {
        // Picks a height between horizon and shore, so the bands begin on the water and not on the
        // sand. They are centred near sunX, which makes them read as the sun's reflection.
        double y = horizon + (shore - horizon) * dice.unit();
        double length = w * dice.between(0.1, 0.45);
        fillRect(cr, sunX - length / 2 + w * dice.between(-0.1, 0.1), y, length,
                 h * dice.between(0.004, 0.012), {1, 0.96, 0.85}, dice.between(0.3, 0.7));
    }
    // Drawn last to set a firm edge over the glow; it is shifted up by half its thickness to lie
    // centred on the horizon.
    fillRect(cr, 0, horizon - h * 0.004, w, h * 0.008, sea.darker(0.3), 0.6);
}

void paintNightHarbour(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    double quay = h * dice.between(0.28, 0.72);
    fillVertical(cr, 0, 0, w, quay, hsl(p.hue, 0.5, 0.06), hsl(p.hue, 0.45, 0.16));
    fillVertical(cr, 0, quay, w, h - quay, hsl(p.hue, 0.5, 0.1), hsl(p.hue, 0.4, 0.03));
    // Warehouses along the quay, then their lit windows and the reflections.
    double x = 0;
    // Every building advances x by at least 0.08 of the width, so the loop ends after 13 at the
    // latest. The last one may run past the right edge, where the drawing surface cuts it off.
    while (x < w) {
        double width = w * dice.between(0.08, 0.2), roof = quay - h * dice.between(0.06, 0.2);
        fillRect(cr, x, roof, width, quay - roof, hsl(p.hue, 0.3, 0.05));
        x += width + w * dice.between(0, 0.04);
    }
    int lights = 8 + dice.below(10);
    for (int i = 0; i < lights; ++i) {
        double lx = w * dice.unit(), ly = quay - h * dice.between(0.01, 0.12);
        Colour light = hsl(p.accent + dice.between(-20, 20), 0.9, 0.65);
        glow(cr, lx, ly, h * dice.between(0.02, 0.05), light, 0.9);
        // Short strokes at regular steps down to the lower edge form the reflection. Each is moved
        // sideways a little, so the column looks broken by ripples. The opacity falls with the
        // distance: with the quay at half the height, from about 0.49 at the top to about 0.25 at
        // the bottom.
        for (double y = quay + h * 0.01; y < h; y += h * 0.018)
            fillRect(cr, lx - w * 0.006 + w * dice.between(-0.006, 0.006), y,
                     w * dice.between(0.006, 0.02), h * 0.006, light, 0.5 * (1 - (y - quay) / h));
    }
    glow(cr, w * dice.between(0.2, 0.8), h * dice.between(0.08, 0.2), h * 0.05, {0.95, 0.95, 1},
         0.9);
    // The dark hull of a moored ship across one side of the foreground.
    double hullTop = quay + (h - quay) * dice.between(0.3, 0.6);
    // The hull is 0.7 of the width long. It starts either at -0.1 and ends at 0.6, or starts
    // between 0.3 and 0.6 and reaches at least the right edge, so it is either cut off by a side
    // or ends there at the closest.
    double hullStart = dice.chance(0.5) ? -w * 0.1 : w * dice.between(0.3, 0.6);
    setColour(cr, hsl(p.hue, 0.4, 0.02));
    polygon(cr, {hullStart, hullTop, hullStart + w * 0.7, hullTop, hullStart + w * 0.62,
                 hullTop + h * 0.2, hullStart + w * 0.05, hullTop + h * 0.2});
    cairo_fill(cr);
    // Stands on the deck: its lower edge is at hullTop.
    fillRect(cr, hullStart + w * 0.2, hullTop - h * 0.1, w * 0.18, h * 0.1, hsl(p.hue, 0.4, 0.04));
}

void paintGrid(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    int columns = 3 + dice.below(4), rows = 3 + dice.below(4);
    double gap = std::min(w, h) * 0.012;
    fillRect(cr, 0, 0, w, h, hsl(p.hue, p.saturation * 0.3, 0.88));
    // Column and row widths of their own, like a hand-pieced quilt.
    std::vector<double> xs{0}, ys{0};
    for (int i = 0; i < columns; ++i)
        xs.push_back(xs.back() + dice.between(0.6, 1.6));
    for (int i = 0; i < rows; ++i)
        ys.push_back(ys.back() + dice.between(0.6, 1.6));
    int dark = dice.below(columns * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Dividing by the last sum stretches the columns over the full width whatever was
            // drawn. Widths of 1, 1.5 and 0.5 give the sums 0, 1, 2.5 and 3, which at a width of
            // 600 become 0, 200, 500 and 600.
            double x0 = xs[c] / xs.back() * w, x1 = xs[c + 1] / xs.back() * w;
            double y0 = ys[r] / ys.back() * h, y1 = ys[r + 1] / ys.back() * h;
            double hue = dice.chance(0.7) ? p.hue : p.accent;
            // The patch's running number picks out the single dark one: with 4 columns, row 2 and
            // column 1 make 9.
            double light = r * columns + c == dark ? 0.15 : dice.between(0.3, 0.8);
            Colour patch = hsl(hue + dice.between(-15, 15), p.saturation, light);
            // Each patch gives up one gap on every side, so two gaps of background show between
            // neighbours and one along the edge.
            fillRect(cr, x0 + gap, y0 + gap, x1 - x0 - 2 * gap, y1 - y0 - 2 * gap, patch);
            if (dice.chance(0.35)) {  // a patch cut in two along its diagonal
                setColour(cr, patch.lighter(0.35));
                polygon(cr, {x0 + gap, y0 + gap, x1 - gap, y0 + gap, x0 + gap, y1 - gap});
                cairo_fill(cr);
            }
        }
    // The route walked, as a red thread stitched over the patches.
    setColour(cr, hsl(p.accent + 150, 0.8, 0.45), 0.9);
    cairo_set_line_width(cr, std::min(w, h) * 0.01);
    // The thread enters at the top and goes down by a fifth of the height with each segment, so
    // the fifth one ends exactly on the lower edge.
    cairo_move_to(cr, w * dice.unit(), 0);
    for (int i = 0; i < 5; ++i)
        cairo_line_to(cr, w * dice.unit(), h * (i + 1) / 5.0);
    cairo_stroke(cr);
}

void paintShopfronts(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    fillRect(cr, 0, 0, w, h, hsl(p.accent, 0.3, 0.9));
    int shops = 2 + dice.below(2);
    double x = 0;
    for (int i = 0; i < shops; ++i) {
        // The last shop takes whatever is left, so the row ends flush with the right edge: after
        // 300 and 400 of 1000, it is 300 wide.
        double width = i == shops - 1 ? w - x : w * dice.between(0.25, 0.5);
        // Each step of 60 outweighs the two random shifts of up to 20, so neighbouring fronts stay
        // at least 20 apart in hue.
        Colour front = hsl(p.hue + i * 60 + dice.between(-20, 20), 0.7, dice.between(0.35, 0.6));
        fillRect(cr, x, 0, width, h, front);
        double sign = h * dice.between(0.12, 0.3);
        fillRect(cr, x + width * 0.08, sign, width * 0.84, h * 0.1, front.lighter(0.7));
        fillRect(cr, x + width * 0.14, sign + h * 0.035, width * 0.5, h * 0.03, front.darker(0.5));
        // The pane begins 0.06 of h below the sign board. The awning fills the 0.05 just above the
        // pane, which leaves a narrow strip of wall under the sign. Its light stripes are numbers
        // 0, 2 and 4; the front's colour shows between them.
        double pane = sign + h * 0.16;
        // Ends at 0.78 of the height. As pane is at most 0.46 of it, the height stays positive.
        // The door beside it goes down to the lower edge.
        fillRect(cr, x + width * 0.1, pane, width * 0.55, h * 0.78 - pane, front.darker(0.55));
        fillRect(cr, x + width * 0.7, pane, width * 0.2, h - pane, front.darker(0.3));
        // An awning in stripes.
        for (int s = 0; s < 6; ++s)
            if (s % 2 == 0)
                fillRect(cr, x + width * (0.05 + s * 0.15), pane - h * 0.05, width * 0.15, h * 0.05,
                         {0.97, 0.97, 0.95});
        x += width;
    }
}

void paintFigures(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    fillVertical(cr, 0, 0, w, h, hsl(p.hue, p.saturation * 0.5, 0.72),
                 hsl(p.hue + 20, p.saturation * 0.6, 0.45));
    int count = 1 + dice.below(4);
    double ground = h * dice.between(0.82, 0.95);
    for (int i = 0; i < count; ++i) {
        // A lone figure stands somewhere near the middle. Several get equal slots, at 0.125,
        // 0.375, 0.625 and 0.875 for four, and the random shift of at most 0.05 is too small to
        // change their order.
        double x = w * (count == 1 ? dice.between(0.3, 0.7) : (i + 0.5) / count) +
                   w * dice.between(-0.05, 0.05);
        // Groups of more than two are drawn smaller.
        double tall = h * dice.between(0.45, 0.75) / (count > 2 ? 1.2 : 1);
        double body = tall * 0.2;
        Colour skin = hsl(p.accent, p.saturation * 0.6, dice.between(0.3, 0.7));
        // Soft edges: the same shape a few times, each a little larger and fainter.
        for (int ring = 3; ring >= 0; --ring) {
            // The loop counts down, so the largest ring comes first and the nearly solid core
            // last, on top. Where the three faint rings overlap, their cover adds up from 0.18 to
            // about 0.45, which gives the gradual edge.
            double grow = 1 + ring * 0.06;
            setColour(cr, skin, ring == 0 ? 0.95 : 0.18);
            ellipse(cr, x, ground - tall * 0.42, body * grow, tall * 0.42 * grow);
            cairo_fill(cr);
            ellipse(cr, x, ground - tall * 0.9, body * 0.55 * grow, body * 0.62 * grow);
            cairo_fill(cr);
        }
    }
    // Painted after the figures, so it covers most of whatever reaches below the ground line.
    fillRect(cr, 0, ground, w, h - ground, hsl(p.hue + 30, p.saturation * 0.4, 0.3), 0.8);
}

void paintPortrait(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    Colour ground = hsl(p.accent, p.saturation * 0.8, dice.between(0.25, 0.6));
    fillRect(cr, 0, 0, w, h, ground);
    if (dice.chance(0.5)) fillRect(cr, 0, 0, w * dice.between(0.2, 0.5), h, ground.darker(0.3));
    // Head and shoulders are measured by the shorter side, so a wide picture gets more background
    // and not a stretched face.
    double cx = w * dice.between(0.38, 0.62), side = std::min(w, h);
    double headY = h * dice.between(0.32, 0.45), head = side * dice.between(0.14, 0.2);
    Colour coat = hsl(p.hue, p.saturation, dice.between(0.15, 0.4));
    setColour(cr, coat);
    // The outline runs from the lower left up to the collar below the head and down again as a
    // mirror image. It must come before the neck, which overlaps its upper edge.
    cairo_move_to(cr, cx - side * 0.42, h);
    cairo_curve_to(cr, cx - side * 0.4, headY + head * 1.6, cx - head, headY + head * 1.3, cx,
                   headY + head * 1.3);
    cairo_curve_to(cr, cx + head, headY + head * 1.3, cx + side * 0.4, headY + head * 1.6,
                   cx + side * 0.42, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    Colour skin = hsl(p.hue + 25, 0.45, dice.between(0.35, 0.7));
    // Reaches from inside the head to just below the collar, at 0.6 to 1.4 head sizes; the face
    // drawn next hides its upper end.
    fillRect(cr, cx - head * 0.35, headY + head * 0.6, head * 0.7, head * 0.8, skin.darker(0.15));
    setColour(cr, skin);
    ellipse(cr, cx, headY, head * 0.78, head);
    cairo_fill(cr);
    // Light from one side: the far cheek in shadow.
    double lit = dice.chance(0.5) ? 1 : -1;
    setColour(cr, skin.darker(0.35), 0.55);
    ellipse(cr, cx + lit * head * 0.4, headY, head * 0.42, head * 0.95);
    cairo_fill(cr);
    setColour(cr, hsl(p.hue + 200, 0.3, 0.12));
    ellipse(cr, cx, headY - head * 0.55, head * 0.85, head * 0.55);
    cairo_fill(cr);
}

void paintGeometric(cairo_t* cr, double w, double h, const Palette& p, Dice& dice) {
    fillRect(cr, 0, 0, w, h, hsl(p.accent, 0.25, dice.between(0.82, 0.92)));
    int count = 4 + dice.below(4);
    double side = std::min(w, h);
    for (int i = 0; i < count; ++i) {
        // Hues are taken a quarter turn apart, so the shapes share a few clearly different
        // colours.
        Colour colour = hsl(p.hue + dice.below(4) * 90, 0.75, dice.between(0.25, 0.6));
        double x = w * dice.unit(), y = h * dice.unit(), size = side * dice.between(0.18, 0.5);
        setColour(cr, colour);
        switch (dice.below(3)) {
            case 0:
                cairo_arc(cr, x, y, size / 2, 0, 2 * M_PI);
                break;
            case 1:
                cairo_rectangle(cr, x - size / 2, y - size / 2, size, size * dice.between(0.4, 1));
                break;
            default:
                polygon(cr,
                        {x, y - size / 2, x + size / 2, y + size / 2, x - size / 2, y + size / 2});
        }
        // The fill also clears the path. Otherwise a following circle would be joined to the
        // previous shape by a line.
        cairo_fill(cr);
    }
    setColour(cr, {0.08, 0.08, 0.08});
    cairo_set_line_width(cr, side * 0.014);
    // The line crosses the whole width over the finished shapes and ends at most 0.2 of the height
    // above or below its start.
    double line = h * dice.between(0.2, 0.8);
    cairo_move_to(cr, 0, line);
    cairo_line_to(cr, w, line + h * dice.between(-0.2, 0.2));
    cairo_stroke(cr);
}

}  // namespace demo
