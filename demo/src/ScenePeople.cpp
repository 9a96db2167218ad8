/*
 * Paints three scenes with people in cairo: an artist at an easel, a street with a group walking,
 * and a guide in front of a work. Each scene is laid down back to front, so the order of the
 * drawing calls decides what covers what. Each starts its own Dice from the picture's seed, and
 * the street hands that same Dice to both rows of houses, so adding or removing a roll shifts
 * everything rolled after it.
 */
#include <algorithm>
#include <cmath>

#include "demo/src/ArtworkPainter.h"
#include "demo/src/ScenePainter.h"

namespace demo {

namespace {

// Falls back to a subject built from the picture's own seed when the list is empty, so portrait
// and guide can use the result without a check.
ArtSubject firstWork(const PictureSpec& picture) {
    return picture.works.empty() ? ArtSubject{0, 1, picture.seed} : picture.works.front();
}

// A row of houses along one side of a street in perspective.
void houses(cairo_t* cr, double w, double h, double vanishX, double vanishY, bool left,
            Dice& dice) {
    // Distance along the street runs from 0 at the picture's border to 1 at the vanishing point,
    // for either side.
    double edge = left ? 0 : w;
    double t = 0;
    while (t < 0.92) {
        // Each house takes a share of the distance still left, so houses narrow as they recede:
        // with rolls of 0.2, the first ends at 0.2 and the second at 0.36. The cap at 0.92 also
        // ends the loop.
        double next = std::min(0.92, t + dice.between(0.12, 0.3) * (1 - t));
        auto at = [&](double k, double height) {
            double x = edge + (vanishX - edge) * k;
            // Ground rises towards the vanishing point while height shrinks by the same share.
            // With h 100, vanishY 40 and a height of 80, halfway along the ground is at 70 and the
            // roof at 30.
            double ground = h + (vanishY - h) * k, roof = ground - height * (1 - k);
            return std::pair{x, std::pair{ground, roof}};
        };
        double height = h * dice.between(0.7, 1.1);
        auto [x0, g0] = at(t, height);
        auto [x1, g1] = at(next, height);
        Colour front = hsl(dice.between(0, 60) + (dice.chance(0.3) ? 180 : 0),
                           dice.between(0.2, 0.5), dice.between(0.45, 0.75));
        setColour(cr, front);
        polygon(cr, {x0, g0.first, x0, g0.second, x1, g1.second, x1, g1.first});
        cairo_fill(cr);
        // Windows in two rows.
        for (double row : {0.35, 0.62})
            for (double k : {0.25, 0.65}) {
                double u = t + (next - t) * k, v = u + (next - t) * 0.18;
                auto [wx0, wg0] = at(u, height);
                auto [wx1, wg1] = at(v, height);
                // Window edges are placed as shares of the wall's height at their own distance, so
                // they slant with the roof. The rows span 0.35 to 0.47 and 0.62 to 0.74 of the way
                // up.
                double top0 = wg0.first + (wg0.second - wg0.first) * (row + 0.12);
                double bottom0 = wg0.first + (wg0.second - wg0.first) * row;
                double top1 = wg1.first + (wg1.second - wg1.first) * (row + 0.12);
                double bottom1 = wg1.first + (wg1.second - wg1.first) * row;
                setColour(cr, front.darker(0.55));
                polygon(cr, {wx0, bottom0, wx0, top0, wx1, top1, wx1, bottom1});
                cairo_fill(cr);
            }
        t = next;
    }
}

}  // namespace

void ScenePainter::portrait(cairo_t* cr, int width, int height, const PictureSpec& picture) {
    double w = width, h = height;
    Dice dice(picture.seed);
    ArtSubject work = firstWork(picture);
    double hue = ArtworkPainter::hueOf(work.artist);
    // The studio wall in the artist's colour, a window's light, and a work on the easel.
    fillVertical(cr, 0, 0, w, h, hsl(hue, 0.3, 0.72), hsl(hue, 0.3, 0.5));
    double floor = h * 0.8;
    fillRect(cr, 0, floor, w, h - floor, hsl(hue + 20, 0.2, 0.3));
    bool easelLeft = dice.chance(0.5);
    double canvasWidth = w * 0.42, canvasHeight = canvasWidth * 0.8;
    // Both placements leave a margin of 0.06 of the width: at a width of 100 the canvas spans 6 to
    // 48 or 52 to 94.
    double canvasX = easelLeft ? w * 0.06 : w * 0.94 - canvasWidth, canvasY = h * 0.3;
    Colour wood = hsl(30, 0.45, 0.28);
    cairo_set_line_width(cr, w * 0.015);
    setColour(cr, wood);
    // The easel's legs come before the work, which then hides the part behind the canvas.
    cairo_move_to(cr, canvasX + canvasWidth * 0.2, h * 0.95);
    cairo_line_to(cr, canvasX + canvasWidth * 0.5, canvasY - h * 0.05);
    cairo_line_to(cr, canvasX + canvasWidth * 0.8, h * 0.95);
    cairo_stroke(cr);
    ArtworkPainter::paintAt(cr, canvasX, canvasY, canvasWidth, canvasHeight, work);
    // The light comes from the side away from the easel, and is painted before the figure so that
    // the silhouette stays dark.
    glow(cr, easelLeft ? w : 0, h * 0.2, w * 0.9, {1, 0.97, 0.88}, 0.45);
    // The artist as a silhouette against the light.
    double cx = easelLeft ? w * 0.7 : w * 0.3, side = std::min(w, h);
    Colour figure = hsl(hue + 180, 0.2, 0.12);
    setColour(cr, figure);
    cairo_move_to(cr, cx - side * 0.36, h);
    cairo_curve_to(cr, cx - side * 0.34, h * 0.62, cx - side * 0.14, h * 0.58, cx, h * 0.58);
    cairo_curve_to(cr, cx + side * 0.14, h * 0.58, cx + side * 0.34, h * 0.62, cx + side * 0.36, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    ellipse(cr, cx, h * 0.47, side * 0.11, side * 0.14);
    cairo_fill(cr);
    // The neck closes the gap that tall pictures leave. With a width half the height, the head
    // ends at 0.54 of the height and the shoulders begin at 0.58; this strip covers 0.52 to 0.60.
    fillRect(cr, cx - side * 0.045, h * 0.52, side * 0.09, h * 0.08, figure);
}

void ScenePainter::street(cairo_t* cr, int width, int height, const PictureSpec& picture) {
    double w = width, h = height;
    Dice dice(picture.seed);
    double vanishX = w * dice.between(0.35, 0.65), vanishY = h * dice.between(0.38, 0.48);
    fillVertical(cr, 0, 0, w, h, hsl(205, 0.5, 0.62), hsl(200, 0.4, 0.85));
    setColour(cr, {0.55, 0.54, 0.52});
    polygon(cr, {0, h, vanishX, vanishY, w, h});
    cairo_fill(cr);
    setColour(cr, {0.68, 0.67, 0.64});  // the pavements
    polygon(cr, {0, h * 0.82, vanishX, vanishY, w * 0.18, h});
    cairo_fill(cr);
    polygon(cr, {w, h * 0.82, vanishX, vanishY, w * 0.82, h});
    cairo_fill(cr);
    houses(cr, w, h, vanishX, vanishY, true, dice);
    houses(cr, w, h, vanishX, vanishY, false, dice);
    // The group, with the guide a little ahead holding up a small flag.
    int group = 4 + dice.below(4);
    double centre = w * dice.between(0.35, 0.65), foot = h * 0.93;
    for (int i = 0; i < group; ++i) {
        double x = centre + w * dice.between(-0.2, 0.2);
        double y = foot - h * dice.between(0, 0.12);
        // People higher up the picture stand further off and are drawn smaller. With h 100,
        // vanishY 40 and foot 93, feet at 93 give a height of 42 and feet at 83 about 40. The
        // vanishing point stays well above foot, so the divisor is not zero.
        person(cr, x, y, h * 0.42 * (0.75 + 0.25 * (y - vanishY) / (foot - vanishY)),
               hsl(dice.between(0, 360), 0.45, dice.between(0.25, 0.5)),
               hsl(25, 0.45, dice.between(0.3, 0.7)));
    }
    // The group spreads at most 0.2 of the width from its centre, so 0.27 puts the guide outside
    // it.
    double guideX = centre + w * (dice.chance(0.5) ? -0.27 : 0.27), guideFoot = h * 0.97;
    person(cr, guideX, guideFoot, h * 0.5, hsl(17, 0.88, 0.5), hsl(25, 0.45, 0.55));
    setColour(cr, {0.1, 0.1, 0.1});
    cairo_set_line_width(cr, std::max(1.0, h * 0.006));
    cairo_move_to(cr, guideX + h * 0.06, guideFoot - h * 0.3);
    cairo_line_to(cr, guideX + h * 0.06, guideFoot - h * 0.62);
    cairo_stroke(cr);
    fillRect(cr, guideX + h * 0.06, guideFoot - h * 0.62, h * 0.08, h * 0.05, hsl(17, 0.88, 0.55));
}

void ScenePainter::guide(cairo_t* cr, int width, int height, const PictureSpec& picture) {
    double w = width, h = height;
    Dice dice(picture.seed);
    PictureSpec room = picture;
    // The changes go into a copy, so the caller's picture keeps its works and people.
    room.works = {firstWork(picture)};
    room.people = 0;
    installation(cr, w, h, room);
    double x = w * dice.between(0.3, 0.7);
    person(cr, x, h * 0.99, h * 0.62, hsl(210, 0.35, 0.22), hsl(25, 0.45, 0.6));
    // One arm raised towards the work.
    setColour(cr, hsl(210, 0.35, 0.22));
    cairo_set_line_width(cr, h * 0.035);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x + h * 0.05, h * 0.99 - h * 0.5);
    cairo_line_to(cr, x + h * 0.14, h * 0.99 - h * 0.64);
    cairo_stroke(cr);
}

}  // namespace demo
