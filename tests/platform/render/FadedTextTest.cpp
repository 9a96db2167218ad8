/*
 * Compares two ways of fading a text field: Renderer::renderObject with an alpha multiplier, and
 * the reference, which paints the field whole into a cairo group and fades that group once. Each
 * is drawn on its own copy of the same opaque page, at the same fractional position, and
 * comparePictures decides whether they look alike. A first call to paintTextFieldFaded proves that
 * the field can be drawn without a group; otherwise the comparison could pass without that path
 * being used.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "platform/render/PictureCompare.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextPainter.h"

using namespace platform;

namespace {

std::shared_ptr<TextField> field(double size, bool wraps) {
    auto text = std::make_shared<TextField>();
    text::TextFormat format;
    format.family = "Lato";
    format.size = size;
    format.color = 0x333333;
    text->setDefaultTextFormat(format);
    text->setWidth(180);
    text->setHeight(90);
    text->setWordWrap(wraps);
    return text;
}

// A new image surface starts transparent; the paint makes it opaque, so faded text blends with a
// known colour.
cairo_surface_t* page() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 0.95, 0.9, 0.8);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    return surface;
}

}  // namespace

// A faded field is drawn run by run in faded colours instead of through a group; it must look
// as the field drawn whole and then faded does.
TEST(FadedText, RunsDrawnInFadedColoursLookAsTheFieldFadedWhole) {
    struct Case {
        const char* name;
        std::shared_ptr<TextField> text;
    };
    auto plain = field(15, false);
    plain->setText("Exhibit number 12");
    auto coloured = field(14, true);
    coloured->setHtmlText(
        "Light <font color=\"#F15B29\">and</font> <b>Matter</b>, ten painters on northern light");
    auto translucent = field(18, false);
    translucent->setHtmlText("<font color=\"#80204080\">Half</font> seen");
    for (const Case& c :
         {Case{"plain", plain}, Case{"coloured", coloured}, Case{"translucent", translucent}}) {
        c.text->setX(7.5), c.text->setY(4.25);
        // Read after the field is moved, so both drawings use the new position.
        const Matrix placed = c.text->matrix();
        {
            cairo_surface_t* scratch = page();
            cairo_t* cairo = cairo_create(scratch);
            // The return value is what counts here; the scratch page is thrown away.
            EXPECT_TRUE(text::paintTextFieldFaded(cairo, *c.text, 0.5)) << c.name << " drawn faded";
            cairo_destroy(cairo);
            cairo_surface_destroy(scratch);
        }
        for (double alpha : {0.5, 0.2, 0.93}) {
            cairo_surface_t* faded = page();
            cairo_t* cairo = cairo_create(faded);
            ColorTransform fade;
            fade.alphaMultiplier = alpha;
            Renderer::renderObject(cairo, *c.text, placed, &fade);
            cairo_destroy(cairo);

            cairo_surface_t* grouped = page();
            cairo = cairo_create(grouped);
            cairo_matrix_t matrix;
            // cairo takes xx, yx, xy, yy and then the translation, which is the order a, b, c, d,
            // tx, ty.
            cairo_matrix_init(&matrix, placed.a, placed.b, placed.c, placed.d, placed.tx,
                              placed.ty);
            cairo_set_matrix(cairo, &matrix);
            // The group collects the text at full strength, so where glyphs overlap the fade still
            // applies once. Two separate layers at 0.5 would cover 0.75 there.
            cairo_push_group(cairo);
            text::paintTextField(cairo, *c.text);
            cairo_pop_group_to_source(cairo);
            cairo_paint_with_alpha(cairo, alpha);
            cairo_destroy(cairo);

            const PictureDifference difference = comparePictures(faded, grouped);
            EXPECT_TRUE(difference.passes())
                << c.name << " at " << alpha << ": " << difference.pixelsOverTolerance
                << " pixels differ, by up to " << difference.largestChannelDifference;
            cairo_surface_destroy(faded);
            cairo_surface_destroy(grouped);
        }
    }
}
