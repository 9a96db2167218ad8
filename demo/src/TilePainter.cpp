/*
 * Draws a map tile by projecting places to world pixels and subtracting the tile's corner. Ground
 * goes down first, from land through parks and water to roads, and names go on top. Every tile
 * runs through the whole map and leaves cairo to cut off what falls outside, which is how
 * neighbouring tiles come to agree on shapes and names at their shared edge. Each call has its own
 * surface and context, and the map is only read.
 */
#include "demo/src/TilePainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "demo/src/PaintKit.h"
#include "demo/src/PictureText.h"

namespace demo {

namespace {

// LAND, WATER, PARK and STREET serve both as fills and as the halos of names, so a change to one
// alters both.
const Colour LAND{0.957, 0.945, 0.918};
const Colour WATER{0.663, 0.827, 0.933};
const Colour WATER_INK{0.29, 0.50, 0.66};
const Colour PARK{0.804, 0.910, 0.753};
const Colour PARK_INK{0.31, 0.50, 0.27};
const Colour CASING{0.85, 0.82, 0.78};
const Colour STREET{1, 1, 1};
const Colour MAIN_CASING{0.88, 0.76, 0.48};
const Colour MAIN{1, 0.914, 0.69};
const Colour STREET_INK{0.33, 0.31, 0.29};
const Colour AREA_INK{0.54, 0.51, 0.47};

// Carries the context, the zoom level and the tile's top left corner in world pixels. With left at
// 768, a place at world x 800 lands at 32.
struct Frame {
    cairo_t* cr;
    int z;
    double left;
    double top;

    std::pair<double, double> at(const CityMap::Place& place) const {
        auto [x, y] = TilePainter::toWorld(place.lng, place.lat, z);
        return {x - left, y - top};
    }
    // Only adds to the current path; the caller fills or strokes it, which also clears it for the
    // next use.
    void path(const std::vector<CityMap::Place>& points) const {
        bool first = true;
        for (const auto& point : points) {
            auto [x, y] = at(point);
            if (first)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
            first = false;
        }
    }
    // Pixels of a width given at level 16, doubling with every level.
    double scaled(double atSixteen, double least) const {
        // A width of 6 stays 6 at level 16, becomes 24 at level 18 and 1.5 at level 14; least
        // stops lines from vanishing further out.
        return std::max(least, atSixteen * std::pow(2.0, z - 16));
    }
};

void fillShapes(const Frame& frame, const std::vector<CityMap::Shape>& shapes,
                const Colour& colour) {
    for (const auto& shape : shapes) {
        frame.path(shape.points);
        cairo_close_path(frame.cr);
    }
    setColour(frame.cr, colour);
    cairo_fill(frame.cr);
}

void strokeRoads(const Frame& frame, const std::vector<CityMap::Shape>& roads, bool main,
                 double width, const Colour& colour) {
    // All roads of one kind go into a single stroke, so they merge where they meet.
    for (const auto& road : roads)
        if (road.main == main) frame.path(road.points);
    cairo_set_line_width(frame.cr, width);
    setColour(frame.cr, colour);
    cairo_stroke(frame.cr);
}

// A name centred at (x, y), turned by angle (radians), with a halo in the ground's colour.
void writeName(cairo_t* cr, const std::string& text, const char* family, double size, double x,
               double y, double angle, const Colour& ink, const Colour& halo, double spacing = 0) {
    PangoLayout* layout = PictureText::layout(cr, family, size);
    pango_layout_set_text(layout, text.c_str(), -1);
    if (spacing > 0) {
        PangoAttrList* attributes = pango_attr_list_new();
        // Pango counts spacing in units of 1/PANGO_SCALE. The layout holds its own reference to
        // the list, so ours is released right after.
        pango_attr_list_insert(
            attributes, pango_attr_letter_spacing_new(static_cast<int>(spacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    int width = 0, height = 0;
    // Measured after the spacing is set, so that the wider text is still centred.
    pango_layout_get_pixel_size(layout, &width, &height);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -width / 2.0, -height / 2.0);
    // The halo is the letters' outline stroked before the letters are drawn over it. Half the
    // stroke falls outside the outline: at size 13 it is 2.6 wide and shows 1.3 pixels around each
    // letter.
    pango_cairo_layout_path(cr, layout);
    cairo_set_line_width(cr, std::max(2.0, size / 5));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, halo, 0.9);
    cairo_stroke(cr);
    // Stroking cleared the path and the current point, so the start has to be set again.
    cairo_move_to(cr, -width / 2.0, -height / 2.0);
    setColour(cr, ink);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

// A road's name along the middle of its longest stretch, kept upright.
void nameRoad(const Frame& frame, const CityMap::Shape& road, double size) {
    double best = 0;
    std::pair<double, double> from, to;
    // The longest stretch is sought over the whole road, not just the part inside this tile, so
    // that neighbouring tiles put the name in the same place.
    for (std::size_t i = 1; i < road.points.size(); ++i) {
        auto a = frame.at(road.points[i - 1]);
        auto b = frame.at(road.points[i]);
        const double length = std::hypot(b.first - a.first, b.second - a.second);
        if (length > best) {
            best = length;
            from = a;
            to = b;
        }
    }
    // Assumes 0.6 of the size for each byte of the name: "High Street" at size 11 needs about 73
    // pixels. A named road with fewer than two points also stops here, as best is still 0.
    if (best < size * road.name.size() * 0.6) return;
    double angle = std::atan2(to.second - from.second, to.first - from.first);
    // A stretch running right to left would turn the name upside down, so it gets half a turn: 170
    // degrees becomes -10.
    if (angle > std::numbers::pi / 2) angle -= std::numbers::pi;
    if (angle < -std::numbers::pi / 2) angle += std::numbers::pi;
    writeName(frame.cr, road.name, "Lato", size, (from.first + to.first) / 2,
              (from.second + to.second) / 2, angle, STREET_INK, STREET);
}

// Averages the corner points rather than the area, so closely spaced corners pull the result
// towards them. The shape needs at least one point.
void middleOf(const Frame& frame, const CityMap::Shape& shape, double& x, double& y) {
    x = y = 0;
    for (const auto& point : shape.points) {
        auto [px, py] = frame.at(point);
        x += px;
        y += py;
    }
    x /= static_cast<double>(shape.points.size());
    y /= static_cast<double>(shape.points.size());
}

}  // namespace

std::pair<double, double> TilePainter::toWorld(double lng, double lat, int z) {
    // The world is a square that doubles with each level: at level 1 it is 512 wide, and longitude
    // 0, latitude 0 falls at (256, 256).
    const double size = TILE * std::pow(2.0, z);
    const double radians =
        std::clamp(lat, -85.0511287798066, 85.0511287798066) * std::numbers::pi / 180;
    const double x = (lng + 180) / 360 * size;
    const double y =
        (1 - std::log(std::tan(radians) + 1 / std::cos(radians)) / std::numbers::pi) / 2 * size;
    return {x, y};
}

namespace {

void drawGround(const Frame& frame, const CityMap& map) {
    cairo_t* cr = frame.cr;
    const int z = frame.z;

    fillRect(cr, 0, 0, TilePainter::TILE, TilePainter::TILE, LAND);
    fillShapes(frame, map.parks, PARK);
    fillShapes(frame, map.water, WATER);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (z >= 14) {
        const double street = std::min(18.0, frame.scaled(6, 1.5));
        // All casings go down before any street is filled, so junctions stay open instead of being
        // crossed by outlines. The casing is 2 wider, which leaves one pixel showing on each side.
        strokeRoads(frame, map.roads, false, street + 2, CASING);
        strokeRoads(frame, map.roads, false, street, STREET);
    }
    // Main roads are drawn at every level and come after the side streets, so they run over them.
    const double main = std::min(22.0, frame.scaled(8, 1.5));
    strokeRoads(frame, map.roads, true, main + 2, MAIN_CASING);
    strokeRoads(frame, map.roads, true, main, MAIN);
}

void drawNames(const Frame& frame, const CityMap& map) {
    cairo_t* cr = frame.cr;
    const int z = frame.z;
    if (z >= 14)
        for (const auto& water : map.water) {
            auto [wx, wy] = frame.at(water.label);
            writeName(cr, water.name, "Lato Italic", z >= 16 ? 17 : 14, wx, wy, 0, WATER_INK,
                      WATER);
        }
    if (z >= 16)
        for (const auto& park : map.parks) {
            double px = 0, py = 0;
            middleOf(frame, park, px, py);
            writeName(cr, park.name, "Lato Italic", 13, px, py, 0, PARK_INK, PARK);
        }
    for (const auto& road : map.roads)
        if ((road.main && z >= 15) || (!road.main && z >= 16))
            nameRoad(frame, road, z >= 17 ? 13 : 11);
    // From level 13 to 17 the size grows from 10 to 22 and the spacing from 1.5 to 3.5.
    if (z >= 13 && z <= 17)
        for (const auto& area : map.areas) {
            auto [ax, ay] = frame.at(area.at);
            writeName(cr, area.name, "Lato Bold", 10 + 3.0 * (z - 13), ax, ay, 0, AREA_INK, LAND,
                      1.5 + 0.5 * (z - 13));
        }
}

}  // namespace

std::shared_ptr<platform::PixelData> TilePainter::draw(const CityMap& map, int z, int x, int y,
                                                       Layer layer) {
    auto pixels =
        platform::PixelData::create(static_cast<int>(TILE), static_cast<int>(TILE),
                                    layer == Layer::Names ? platform::Transparency::Transparent
                                                          : platform::Transparency::Opaque);
    // Without pixels there is nothing to draw on, and the caller has to test for an empty result.
    if (pixels->isEmpty()) return pixels;
    cairo_t* cr = cairo_create(pixels->surface());
    const Frame frame{cr, z, x * TILE, y * TILE};
    if (layer != Layer::Names) drawGround(frame, map);
    if (layer != Layer::Ground) drawNames(frame, map);
    cairo_destroy(cr);
    pixels->markDirty();
    return pixels;
}

}  // namespace demo
