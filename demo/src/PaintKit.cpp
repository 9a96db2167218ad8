/*
 * Colour arithmetic and small drawing helpers on top of cairo. The fill functions and glow paint
 * at once and leave their source set on the context, while ellipse and polygon only add to the
 * current path, which the caller then fills or strokes.
 */
#include "demo/src/PaintKit.h"

#include <algorithm>
#include <cmath>

namespace demo {

// An amount of 0 gives this colour and 1 the other; values outside that range are not clamped.
Colour Colour::mix(const Colour& other, double amount) const {
    return {red + (other.red - red) * amount, green + (other.green - green) * amount,
            blue + (other.blue - blue) * amount};
}

Colour hsl(double hue, double saturation, double lightness) {
    // The second fmod brings negative hues into range: -30 becomes 330.
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0);
    saturation = std::clamp(saturation, 0.0, 1.0);
    lightness = std::clamp(lightness, 0.0, 1.0);
    // For hue 0, saturation 1 and lightness 0.5, a is 0.5 and the channels come out as 1, 0, 0,
    // pure red.
    auto channel = [&](double n) {
        double k = std::fmod(n + hue / 30.0, 12.0);
        double a = saturation * std::min(lightness, 1 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {channel(0), channel(8), channel(4)};
}

void setColour(cairo_t* cr, const Colour& colour, double alpha) {
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, alpha);
}

void fillRect(cairo_t* cr, double x, double y, double width, double height, const Colour& colour,
              double alpha) {
    setColour(cr, colour, alpha);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

void fillVertical(cairo_t* cr, double x, double y, double width, double height, const Colour& top,
                  const Colour& bottom) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.red, top.green, top.blue);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.red, bottom.green, bottom.blue);
    cairo_set_source(cr, gradient);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(gradient);
}

void glow(cairo_t* cr, double x, double y, double radius, const Colour& colour, double alpha) {
    if (radius <= 0) return;
    cairo_pattern_t* light = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(light, 0, colour.red, colour.green, colour.blue, alpha);
    // Fades to the same colour at alpha 0, so the rim keeps its tint.
    cairo_pattern_add_color_stop_rgba(light, 1, colour.red, colour.green, colour.blue, 0);
    cairo_set_source(cr, light);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

void ellipse(cairo_t* cr, double x, double y, double radiusX, double radiusY) {
    if (radiusX <= 0 || radiusY <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, radiusX, radiusY);
    // Without this, cairo would draw a line from the current point to the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, but the scale does not, so a later stroke has an even width.
    cairo_restore(cr);
}

// Takes x, y pairs and needs at least one; a leftover single value is ignored.
void polygon(cairo_t* cr, std::initializer_list<double> points) {
    const double* at = points.begin();
    cairo_move_to(cr, at[0], at[1]);
    for (at += 2; at + 1 < points.end(); at += 2)
        cairo_line_to(cr, at[0], at[1]);
    cairo_close_path(cr);
}

}  // namespace demo
