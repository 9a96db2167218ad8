#include "demo/src/PictureMaker.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

#include "platform/pixels/JpegEncoder.h"

namespace demo {

namespace {

// Pango's font machinery is shared by the whole process; the server draws one picture at a time.
std::mutex drawMutex;

struct Colour {
    double red = 0, green = 0, blue = 0;
};

Colour fromHsl(double hue, double saturation, double lightness) {
    auto channel = [&](double n) {
        double k = std::fmod(n + hue / 30.0, 12.0);
        double a = saturation * std::min(lightness, 1 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {channel(0), channel(8), channel(4)};
}

void setColour(cairo_t* cr, const Colour& colour, double alpha = 1) {
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, alpha);
}

// Whole numbers from the seed; the standard engine gives the same sequence everywhere.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed * 2654435761u + 97) {}
    double unit() { return double(engine_() % 10000) / 10000.0; }
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    std::mt19937 engine_;
};

void drawField(cairo_t* cr, const PictureSpec& picture, double hue, double lightness) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, picture.width, picture.height);
    Colour light = fromHsl(hue, 0.32, std::min(0.9, lightness + 0.06));
    Colour dark = fromHsl(hue, 0.36, std::max(0.1, lightness - 0.06));
    cairo_pattern_add_color_stop_rgb(gradient, 0, light.red, light.green, light.blue);
    cairo_pattern_add_color_stop_rgb(gradient, 1, dark.red, dark.green, dark.blue);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
}

void drawShapes(cairo_t* cr, const PictureSpec& picture, double hue, Dice& dice) {
    int count = 5 + int(dice.unit() * 4);
    double side = std::min(picture.width, picture.height);
    for (int i = 0; i < count; ++i) {
        Colour colour = fromHsl(std::fmod(hue + dice.between(-60, 60) + 360, 360.0),
                                dice.between(0.25, 0.5), dice.between(0.1, 0.92));
        setColour(cr, colour, 0.9);
        double x = dice.unit() * picture.width, y = dice.unit() * picture.height;
        double size = dice.between(0.22, 0.6) * side;
        if (dice.unit() < 0.5) {
            cairo_arc(cr, x, y, size / 2, 0, 2 * M_PI);
        } else {
            cairo_rectangle(cr, x - size / 2, y - size * 0.35, size, size * dice.between(0.5, 1.2));
        }
        cairo_fill(cr);
    }
}

// The title block is centred on the given fraction of the height.
void drawTitle(cairo_t* cr, const PictureSpec& picture, const Colour& ink, double centre) {
    PangoLayout* title = pango_cairo_create_layout(cr);
    double margin = 0.08 * picture.width;
    pango_layout_set_width(title, int((picture.width - 2 * margin) * PANGO_SCALE));
    pango_layout_set_alignment(title, PANGO_ALIGN_CENTER);
    pango_layout_set_wrap(title, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(title, picture.title.c_str(), -1);

    // Largest type that fits three lines in the middle of the picture.
    double size = std::min(picture.width, picture.height) / 6.0;
    int titleWidth = 0, titleHeight = 0;
    for (;;) {
        PangoFontDescription* font = pango_font_description_from_string("Lato Bold");
        pango_font_description_set_absolute_size(font, std::max(6.0, size) * PANGO_SCALE);
        pango_layout_set_font_description(title, font);
        pango_font_description_free(font);
        pango_layout_get_pixel_size(title, &titleWidth, &titleHeight);
        bool fits = titleHeight <= picture.height * 0.6 && pango_layout_get_line_count(title) <= 3;
        if (fits || size <= 6) break;
        size *= 0.88;
    }

    PangoLayout* caption = nullptr;
    int captionWidth = 0, captionHeight = 0;
    if (!picture.caption.empty()) {
        caption = pango_cairo_create_layout(cr);
        pango_layout_set_width(caption, int((picture.width - 2 * margin) * PANGO_SCALE));
        pango_layout_set_alignment(caption, PANGO_ALIGN_CENTER);
        pango_layout_set_ellipsize(caption, PANGO_ELLIPSIZE_END);
        PangoFontDescription* font = pango_font_description_from_string("Lato");
        pango_font_description_set_absolute_size(font, std::max(6.0, size * 0.42) * PANGO_SCALE);
        pango_layout_set_font_description(caption, font);
        pango_font_description_free(font);
        pango_layout_set_text(caption, picture.caption.c_str(), -1);
        pango_layout_get_pixel_size(caption, &captionWidth, &captionHeight);
    }

    double gap = caption ? size * 0.3 : 0;
    double block = titleHeight + gap + captionHeight;
    double top = std::clamp(picture.height * centre - block / 2.0, 0.0,
                            std::max(0.0, picture.height - block));
    setColour(cr, ink);
    cairo_move_to(cr, margin, top);
    pango_cairo_show_layout(cr, title);
    if (caption) {
        setColour(cr, ink, 0.85);
        cairo_move_to(cr, margin, top + titleHeight + gap);
        pango_cairo_show_layout(cr, caption);
        g_object_unref(caption);
    }
    g_object_unref(title);
}

void drawTitleBand(cairo_t* cr, const PictureSpec& picture, double hue, double centre) {
    // A quiet band behind an artwork's title keeps the type readable over the shapes.
    double height = picture.height * 0.42;
    setColour(cr, fromHsl(hue, 0.2, 0.16), 0.5);
    cairo_rectangle(cr, 0, picture.height * centre - height / 2, picture.width, height);
    cairo_fill(cr);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::shared_ptr<platform::PixelData> PictureMaker::draw(const PictureSpec& picture) {
    std::lock_guard lock(drawMutex);
    int width = std::clamp(picture.width, 1, 4096), height = std::clamp(picture.height, 1, 4096);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    PictureSpec sized = picture;
    sized.width = width;
    sized.height = height;

    Dice dice(picture.seed);
    double hue = dice.unit() * 360;
    double lightness = dice.between(0.42, 0.7);
    Colour ink = lightness < 0.6 ? Colour{1, 1, 1} : Colour{0.13, 0.13, 0.13};
    double centre = 0.5;
    switch (picture.style) {
        case PictureStyle::Field:
            drawField(cr, sized, hue, lightness);
            break;
        case PictureStyle::Composition:
            drawField(cr, sized, hue, dice.between(0.25, 0.8));
            drawShapes(cr, sized, hue, dice);
            // Works differ in where their title sits, too: it tells pictures apart.
            centre = 0.27 + 0.23 * int(dice.unit() * 3);
            drawTitleBand(cr, sized, hue, centre);
            ink = Colour{1, 1, 1};
            break;
        case PictureStyle::Logo:
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            ink = fromHsl(hue, 0.45, 0.3);
            break;
    }
    drawTitle(cr, sized, ink, centre);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    auto transparency = picture.style == PictureStyle::Logo ? platform::Transparency::Transparent
                                                            : platform::Transparency::Opaque;
    return platform::PixelData::adopt(surface, transparency);
}

std::string PictureMaker::encode(const PictureSpec& picture) {
    auto pixels = draw(picture);
    if (!pixels || pixels->isEmpty()) return {};
    return encode(*pixels, picture.format);
}

std::string PictureMaker::encode(const platform::PixelData& pixels, PictureFormat format,
                                 int quality) {
    if (pixels.isEmpty()) return {};
    if (format == PictureFormat::Png) {
        std::string out;
        if (cairo_surface_write_to_png_stream(pixels.surface(), appendBytes, &out) !=
            CAIRO_STATUS_SUCCESS)
            return {};
        return out;
    }
    std::vector<std::uint8_t> bytes = platform::JpegEncoder::encode(pixels, quality);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace demo
