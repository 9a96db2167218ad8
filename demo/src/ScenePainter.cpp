/*
 * Paints gallery pictures with cairo: rooms with or without works and visitors, a shop front, a
 * logo, an initials badge and a plain gradient. Each scene seeds its own Dice from the picture and
 * passes it by reference to its helpers, so adding or removing a draw can change everything chosen
 * after it. Layers go down from back to front, so the order of the calls decides what covers what.
 * Sizes are mostly fractions of the canvas, which lets one scene fit many formats.
 */
#include "demo/src/ScenePainter.h"

#include <algorithm>
#include <cmath>

#include "demo/src/ArtworkPainter.h"
#include "demo/src/PictureText.h"

namespace demo {

namespace {

// The back wall of a white cube in one-point perspective, where the works hang.
struct Room {
    // Edges of the back wall in canvas coordinates; y grows downwards, so floorLine is larger than
    // top.
    double left, right, top, floorLine;
};

// Draws the room with its side walls, floor and track lights, and gives its back wall.
Room whiteRoom(cairo_t* cr, double w, double h, Dice& dice, bool wide) {
    // The rough share of the width each side wall takes. Very wide pictures use a fixed small
    // share and skip this draw.
    double depth = wide ? 0.06 : dice.between(0.1, 0.16);
    // Each side varies on its own: at width 1000 and depth 0.1, left falls between 60 and 140 and
    // right between 860 and 940. Braces evaluate in order, so these draws keep their sequence.
    Room back{w * depth * dice.between(0.6, 1.4), w * (1 - depth * dice.between(0.6, 1.4)),
              h * 0.14, h * dice.between(0.7, 0.76)};
    Colour wall{0.95, 0.945, 0.93};
    // Covers the whole canvas first; what the walls and floor leave uncovered at the top reads as
    // the ceiling.
    fillRect(cr, 0, 0, w, h, wall.darker(0.08));  // the ceiling and what is around
    fillVertical(cr, back.left, back.top, back.right - back.left, back.floorLine - back.top, wall,
                 wall.darker(0.04));
    setColour(cr, wall.darker(0.12));  // side walls
    // Joins the canvas corners to the back wall's corners, which gives the perspective. The right
    // wall is a shade darker than the left, so the two sides differ.
    polygon(cr, {0, 0, back.left, back.top, back.left, back.floorLine, 0, h});
    cairo_fill(cr);
    setColour(cr, wall.darker(0.17));
    polygon(cr, {w, 0, back.right, back.top, back.right, back.floorLine, w, h});
    cairo_fill(cr);
    // A pale wooden floor with its boards running away from us.
    Colour floor = hsl(32, 0.28, dice.between(0.52, 0.62));
    setColour(cr, floor);
    polygon(cr, {0, h, back.left, back.floorLine, back.right, back.floorLine, w, h});
    cairo_fill(cr);
    setColour(cr, floor.darker(0.2), 0.5);
    // The minimum keeps the lines visible on pictures less than 300 high.
    cairo_set_line_width(cr, std::max(0.6, h * 0.002));
    // Thirteen lines start evenly along the back wall and end between -0.1w and 1.1w at the bottom
    // edge. The wider spread in front makes the boards seem to converge in the distance.
    for (int i = 0; i <= 12; ++i) {
        double t = i / 12.0;
        cairo_move_to(cr, back.left + (back.right - back.left) * t, back.floorLine);
        cairo_line_to(cr, w * t * 1.2 - w * 0.1, h);
    }
    cairo_stroke(cr);
    // Track lights and the pools of light they throw on the wall.
    fillRect(cr, back.left, back.top - h * 0.03, back.right - back.left, h * 0.01, {0.3, 0.3, 0.3});
    return back;
}

// Gives each work an equal slot of the wall: three works on a wall 900 wide get 300 each, and none
// is wider than 216. The 14% or more left on either side has room for the label, which ends 9% of
// a slot past the work.
void hang(cairo_t* cr, const Room& back, const std::vector<ArtSubject>& works, double h,
          Dice& dice) {
    // Leaves before the division by the number of works.
    if (works.empty()) return;
    double wallWidth = back.right - back.left, wallHeight = back.floorLine - back.top;
    double slot = wallWidth / works.size();
    // All works are centred on this line, whatever their height.
    double eye = back.top + wallHeight * 0.45;
    for (std::size_t i = 0; i < works.size(); ++i) {
        double workHeight = wallHeight * dice.between(0.36, 0.5);
        double workWidth = std::min(slot * 0.72, workHeight * dice.between(0.75, 1.35));
        double x = back.left + slot * (i + 0.5) - workWidth / 2, y = eye - workHeight / 2;
        // Light and offset shadow go down before the work, which then covers their middle.
        glow(cr, x + workWidth / 2, y - workHeight * 0.1, workWidth * 1.1, {1, 0.98, 0.9}, 0.5);
        fillRect(cr, x + h * 0.006, y + h * 0.008, workWidth, workHeight, {0, 0, 0}, 0.2);
        ArtworkPainter::paintAt(cr, x, y, workWidth, workHeight, works[i]);
        // A small wall label beside each work.
        fillRect(cr, x + workWidth + slot * 0.04, eye + workHeight * 0.2, slot * 0.05,
                 workHeight * 0.08, {1, 1, 1});
    }
}

Colour coatColour(Dice& dice) {
    static const double kHues[] = {8, 210, 40, 150, 280, 0, 25};
    // The 7 is the length of kHues and must change with it.
    double hue = kHues[dice.below(7)];
    return hsl(hue, dice.between(0.2, 0.6), dice.between(0.15, 0.45));
}

Colour skinColour(Dice& dice) {
    return hsl(25, 0.45, dice.between(0.3, 0.72));
}

}  // namespace

// Stands the figure on foot, its lowest y, and scales all parts from tall. At 200 tall, the
// shoulders are 168 above foot and the head's centre is 183 above it.
void ScenePainter::person(cairo_t* cr, double x, double foot, double tall, const Colour& coat,
                          const Colour& skin) {
    double head = tall * 0.075;
    setColour(cr, coat.darker(0.4));
    // The legs reach 48% of the height while the coat's hem sits at 42%, so the coat, painted
    // later, overlaps them and leaves no gap.
    fillRect(cr, x - tall * 0.07, foot - tall * 0.48, tall * 0.06, tall * 0.48, coat.darker(0.45));
    fillRect(cr, x + tall * 0.01, foot - tall * 0.48, tall * 0.06, tall * 0.48, coat.darker(0.45));
    setColour(cr, coat);
    cairo_move_to(cr, x - tall * 0.12, foot - tall * 0.42);
    cairo_curve_to(cr, x - tall * 0.13, foot - tall * 0.8, x - tall * 0.1, foot - tall * 0.84, x,
                   foot - tall * 0.84);
    cairo_curve_to(cr, x + tall * 0.1, foot - tall * 0.84, x + tall * 0.13, foot - tall * 0.8,
                   x + tall * 0.12, foot - tall * 0.42);
    // Closing the path draws the straight hem.
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, skin);
    ellipse(cr, x, foot - tall * 0.84 - head, head * 0.85, head);
    cairo_fill(cr);
}

void ScenePainter::installation(cairo_t* cr, int width, int height, const PictureSpec& picture) {
    double w = width, h = height;
    Dice dice(picture.seed);
    bool wide = w > 2.2 * h;
    Room back = whiteRoom(cr, w, h, dice, wide);
    // The works are hung before the visitors are painted, so people can stand in front of them.
    hang(cr, back, picture.works, h, dice);
    for (int i = 0; i < picture.people; ++i) {
        // Gives each visitor a strip of the width and keeps clear of its edges: with 3 people at
        // width 900, the second stands between 360 and 540. With no people the loop, and so the
        // division, never runs.
        double x = w * (i + dice.between(0.2, 0.8)) / picture.people;
        // Always below the back wall's floor line, which is at most 0.76h, so feet rest on the
        // floor.
        double foot = h * dice.between(0.88, 0.98);
        person(cr, x, foot, h * dice.between(0.5, 0.62), coatColour(dice), skinColour(dice));
    }
}

void ScenePainter::room(cairo_t* cr, int width, int height, const PictureSpec& picture) {
    double w = width, h = height;
    Dice dice(picture.seed);
    Room back = whiteRoom(cr, w, h, dice, w > 2.2 * h);
    // A skylight's light on the far wall and a bench in the middle of the room.
    glow(cr, (back.left + back.right) / 2, back.top, (back.right - back.left) * 0.5, {1, 1, 0.97},
         0.7);
    double benchWidth = w * 0.26, benchY = h * 0.84, x = w / 2 - benchWidth / 2;
    fillRect(cr, x, benchY, benchWidth, h * 0.035, hsl(28, 0.35, 0.3));
    // The legs start at the top of the seat, in another colour, and run on below it. The right leg
    // subtracts its own width, so both are inset by 8% of the bench.
    fillRect(cr, x + benchWidth * 0.08, benchY, w * 0.012, h * 0.09, {0.15, 0.15, 0.15});
    fillRect(cr, x + benchWidth * 0.92 - w * 0.012, benchY, w * 0.012, h * 0.09,
             {0.15, 0.15, 0.15});
    // A doorway to the next room.
    double door = back.left + (back.right - back.left) * dice.between(0.1, 0.75);
    // Starts at most 75% across the wall and is 14% wide, so it ends within the wall. Its foot
    // rests on the floor line.
    fillRect(cr, door, back.floorLine - (back.floorLine - back.top) * 0.62,
             (back.right - back.left) * 0.14, (back.floorLine - back.top) * 0.62,
             {0.83, 0.82, 0.8});
}

void ScenePainter::facade(cairo_t* cr, int width, int height, const PictureSpec& picture) {
    double w = width, h = height;
    Dice dice(picture.seed);
    // The y where the wall meets the pavement; window height, door and brick lines are all
    // measured to it.
    double pavement = h * 0.84;
    Colour front = hsl(dice.between(0, 60), dice.between(0.15, 0.45), dice.between(0.35, 0.6));
    fillVertical(cr, 0, 0, w, pavement, front.lighter(0.1), front.darker(0.1));
    // Brick courses.
    cairo_set_line_width(cr, std::max(0.5, h * 0.002));
    setColour(cr, front.darker(0.25), 0.45);
    for (double y = h * 0.02; y < pavement; y += h * 0.03) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
    fillVertical(cr, 0, pavement, w, h - pavement, {0.62, 0.62, 0.6}, {0.45, 0.45, 0.44});
    // The shop window shows a white room with a work on its wall.
    double windowX = w * dice.between(0.06, 0.14), windowY = h * 0.36;
    // Leaves a strip of wall under the window: at height 500 the window starts at 180, the
    // pavement at 420, and the window is 220 high.
    double windowWidth = w * 0.56, windowHeight = pavement - windowY - h * 0.04;
    // The frame is a larger dark rectangle, and the pane painted over it leaves a border of 0.012w
    // on every side.
    fillRect(cr, windowX - w * 0.012, windowY - w * 0.012, windowWidth + w * 0.024,
             windowHeight + w * 0.024, {0.12, 0.12, 0.12});
    fillRect(cr, windowX, windowY, windowWidth, windowHeight, {0.93, 0.93, 0.9});
    // The seed derives from the picture's, so the work in the window changes with the facade: 5
    // gives 38.
    ArtSubject work{0, 1, picture.seed * 7 + 3};
    ArtworkPainter::paintAt(cr, windowX + windowWidth * 0.3, windowY + windowHeight * 0.18,
                            windowWidth * 0.34, windowHeight * 0.45, work);
    // Painted after the work so that the streak lies over it. Top and bottom edges are both 20% of
    // the window wide, shifted sideways to make a slanted band.
    setColour(cr, {1, 1, 1}, 0.18);  // a reflection across the glass
    polygon(cr, {windowX + windowWidth * 0.55, windowY, windowX + windowWidth * 0.75, windowY,
                 windowX + windowWidth * 0.35, windowY + windowHeight, windowX + windowWidth * 0.15,
                 windowY + windowHeight});
    cairo_fill(cr);
    // Even with the window at its rightmost, 0.14w, the door ends at 0.94w and stays inside the
    // picture.
    double doorX = windowX + windowWidth + w * 0.08;
    fillRect(cr, doorX, windowY, w * 0.16, pavement - windowY,
             hsl(dice.between(180, 240), 0.4, 0.22));
    // The sign board over window and door with the gallery's name.
    double signY = h * 0.1, signHeight = h * 0.17;
    // Spans from the window's left edge to the door's right edge, 0.8w in all; the name is centred
    // on the same span.
    fillRect(cr, windowX, signY, doorX + w * 0.16 - windowX, signHeight, {0.1, 0.1, 0.1});
    PictureText::centred(cr, picture.title, "Lato Bold", signHeight * 0.5,
                         (windowX + doorX + w * 0.16) / 2, signY + signHeight / 2,
                         (doorX + w * 0.16 - windowX) * 0.9, {0.97, 0.95, 0.9});
}

void ScenePainter::logo(cairo_t* cr, int width, int height, const PictureSpec& picture) {
    double w = width, h = height;
    Dice dice(picture.seed);
    // CLEAR makes the canvas transparent where the surface has alpha. OVER must be restored, or
    // the drawing that follows would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The height or the width limits the square, whichever is tighter: at 400 by 100 it is 62 wide
    // at x 16, and the text starts at 90 with 302 to fill.
    double mark = std::min(h * 0.62, w * 0.3), x = h * 0.16, y = (h - mark) / 2;
    Colour colour = hsl(dice.between(0, 360), 0.55, 0.35);
    fillRect(cr, x, y, mark, mark, colour);
    std::string initial = picture.title.empty() ? "?" : picture.title.substr(0, 1);
    PictureText::centred(cr, initial, "Lato Bold", mark * 0.7, x + mark / 2, y + mark / 2,
                         mark * 0.8, {1, 1, 1});
    double textX = x + mark + h * 0.12, textWidth = w - textX - h * 0.08;
    PangoLayout* name = PictureText::layout(cr, "Lato Bold", mark * 0.3);
    pango_layout_set_text(name, picture.title.c_str(), -1);
    // Pango counts in its own units, hence the scale. The width and wrap mode must be set before
    // measuring, so that the height includes wrapped lines.
    pango_layout_set_width(name, int(textWidth * PANGO_SCALE));
    pango_layout_set_wrap(name, PANGO_WRAP_WORD);
    int textW = 0, textH = 0;
    pango_layout_get_pixel_size(name, &textW, &textH);
    setColour(cr, {0.12, 0.12, 0.12});
    // Pango draws down from this point, so half the measured height is subtracted to centre the
    // name.
    cairo_move_to(cr, textX, h / 2.0 - textH / 2.0);
    pango_cairo_show_layout(cr, name);
    // The layout is owned here and released once shown.
    g_object_unref(name);
}

void ScenePainter::initials(cairo_t* cr, int width, int height, const PictureSpec& picture) {
    double w = width, h = height;
    Dice dice(picture.seed);
    fillRect(cr, 0, 0, w, h, {1, 1, 1});
    Colour colour = hsl(dice.between(0, 360), 0.45, 0.45);
    // Slightly under half the shorter side, which leaves a thin white margin around the disc.
    double radius = std::min(w, h) * 0.48;
    setColour(cr, colour);
    cairo_arc(cr, w / 2.0, h / 2.0, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    std::string letters;
    bool start = true;
    // Takes the first character after each run of spaces, two at most: "anna maria bell" gives
    // "AM". An empty or blank title gives none and shows "?".
    for (char c : picture.title) {
        if (start && c != ' ' && letters.size() < 2)
            letters += char(std::toupper((unsigned char)c));
        start = c == ' ';
    }
    PictureText::centred(cr, letters.empty() ? "?" : letters, "Lato Bold", radius * 0.8, w / 2.0,
                         h / 2.0, radius * 1.5, {1, 1, 1});
}

void ScenePainter::field(cairo_t* cr, int width, int height, const PictureSpec& picture) {
    double w = width, h = height;
    Dice dice(picture.seed);
    double hue = dice.between(0, 360);
    // Both ends share one hue and differ only in saturation and lightness, so the gradient stays
    // within a single colour.
    fillVertical(cr, 0, 0, w, h, hsl(hue, 0.3, 0.75), hsl(hue, 0.35, 0.55));
}

}  // namespace demo
