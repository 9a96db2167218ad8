#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A plain text laid out with pango for the drawn overlays (dialogs, text input, map view), in
// stage units. Without a width it is one line per paragraph; with one it wraps at words.
class DialogText {
public:
    enum class Weight { Regular, Bold };
    enum class Posture { Upright, Italic };

    struct Font {
        std::string family = "Lato";
        double size = 16;
        Weight weight = Weight::Regular;
        Posture posture = Posture::Upright;
    };

    DialogText(const std::string& text, const Font& font, std::optional<double> wrapWidth = {});
    ~DialogText();
    DialogText(const DialogText&) = delete;
    DialogText& operator=(const DialogText&) = delete;

    double width() const { return width_; }
    double height() const { return height_; }
    PangoLayout* layout() const { return layout_; }

    void setAlignment(PangoAlignment alignment);
    // The text's language as a BCP 47 tag, for line breaking and shaping; empty changes nothing.
    void setLanguage(const std::string& tag);
    // Draws with the top-left corner at (x, y).
    void paint(cairo_t* cairo, double x, double y, std::uint32_t rgb, double alpha = 1) const;

private:
    void measure();

    PangoLayout* layout_ = nullptr;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace platform
