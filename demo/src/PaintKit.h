#pragma once

#include <cairo.h>

#include <cstdint>
#include <random>

namespace demo {

// The small tools every demo picture is drawn with: colours, seeded dice and a few shapes.

struct Colour {
    double red = 0, green = 0, blue = 0;

    Colour mix(const Colour& other, double amount) const;
    Colour lighter(double amount) const { return mix({1, 1, 1}, amount); }
    Colour darker(double amount) const { return mix({0, 0, 0}, amount); }
    double luma() const { return 0.299 * red + 0.587 * green + 0.114 * blue; }
};

// Hue in degrees, saturation and lightness in 0..1.
Colour hsl(double hue, double saturation, double lightness);
void setColour(cairo_t* cr, const Colour& colour, double alpha = 1);

// Numbers from a seed; the standard engine gives the same sequence on every machine.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed * 2654435761u + 97) {}
    double unit() { return double(engine_() % 100000) / 100000.0; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    int below(int count) { return int(engine_() % std::uint32_t(count > 0 ? count : 1)); }
    bool chance(double probability) { return unit() < probability; }
    std::uint32_t next() { return engine_(); }

private:
    std::mt19937 engine_;
};

void fillRect(cairo_t* cr, double x, double y, double width, double height, const Colour& colour,
              double alpha = 1);
// A vertical gradient over the rectangle.
void fillVertical(cairo_t* cr, double x, double y, double width, double height, const Colour& top,
                  const Colour& bottom);
// A soft round light: colour at the centre fading out at radius.
void glow(cairo_t* cr, double x, double y, double radius, const Colour& colour, double alpha);
void ellipse(cairo_t* cr, double x, double y, double radiusX, double radiusY);
// A closed outline through the points given as x, y pairs.
void polygon(cairo_t* cr, std::initializer_list<double> points);

}  // namespace demo
