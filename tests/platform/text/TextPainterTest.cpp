/*
 * Paints text fields on a white Cairo image and judges the result by the ink left on it: its
 * bounding box, pixel count and darkest colour. Each test sets up a field, paints it through the
 * canvas's context, then reads the pixels back and compares them with the field's own metrics or
 * with another painting. Exact glyph shapes are not compared, so expectations that rest on font
 * outlines carry a tolerance.
 */
#include "platform/text/TextPainter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/TextField.h"

using platform::AutoSize;
using platform::LetterLook;
using platform::TextField;
using platform::text::paintTextField;
using platform::text::TextFormat;

namespace {

// Bounding box in device pixels. Right and bottom lie one past the last inked pixel, so bottom
// minus top is the height.
struct Ink {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0;
    int pixels = 0;
    std::uint32_t darkest = 0xFFFFFF;
};

// A white canvas that one field is painted on, and what ink it left.
class Canvas {
public:
    Canvas(int width, int height)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          cr_(cairo_create(surface_)) {
        // A new image surface starts zeroed, which is black in this format, and would count as ink
        // all over.
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
    }
    ~Canvas() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }

    cairo_t* cr() { return cr_; }

    // Measures everything painted so far and gives nothing when no pixel is dark enough to count.
    std::optional<Ink> ink() {
        // Cairo may hold back drawing; the flush brings it into memory before the pixels are read
        // directly.
        cairo_surface_flush(surface_);
        const int width = cairo_image_surface_get_width(surface_);
        const int height = cairo_image_surface_get_height(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        // The box starts inside out, left and top at the far edges and right and bottom at 0, so
        // the first inked pixel sets all four sides.
        Ink ink{width, height, 0, 0, 0, 0xFFFFFF};
        int darkestSum = 3 * 255;
        for (int y = 0; y < height; ++y) {
            // The stride is in bytes and may be more than four times the width, so the row is
            // found from the byte pointer before the cast.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < width; ++x) {
                // The upper 8 bits of an RGB24 pixel are unused, so they are masked off before
                // colours are compared.
                const std::uint32_t rgb = row[x] & 0xFFFFFF;
                // White sums to 765. A pixel above 705 is skipped, which keeps the pale rims of
                // glyphs out of the box.
                const int sum = (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF);
                // Faint antialiasing does not count.
                if (sum > 3 * 255 - 60) continue;
                ++ink.pixels;
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
                if (sum < darkestSum) {
                    darkestSum = sum;
                    ink.darkest = rgb;
                }
            }
        }
        if (ink.pixels == 0) return std::nullopt;
        return ink;
    }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

std::shared_ptr<TextField> fieldWith(const std::string& text, double size) {
    auto field = std::make_shared<TextField>();
    TextFormat format;
    format.size = size;
    field->setDefaultTextFormat(format);
    field->setText(text);
    field->setAutoSize(AutoSize::Left);
    return field;
}

TEST(TextPainterTest, InkLiesWhereTheMetricsSay) {
    auto field = fieldWith("Hello", 40);
    for (double scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        Canvas canvas(600, 200);
        cairo_scale(canvas.cr(), scale, scale);
        paintTextField(canvas.cr(), *field);
        const auto ink = canvas.ink();
        // Metrics are in the field's units and ink is in device pixels, so both the expected value
        // and the tolerance grow with the scale. The tolerance leaves room for the blank space
        // beside a glyph.
        ASSERT_TRUE(ink);
        // The "H" starts near the gutter; "o" ends near the measured width.
        EXPECT_NEAR(ink->left, TextField::GUTTER * scale, 4 * scale);
        EXPECT_NEAR(ink->right, (TextField::GUTTER + field->textWidth()) * scale, 4 * scale);
        EXPECT_GE(ink->top, TextField::GUTTER * scale);
        EXPECT_LE(ink->bottom, (TextField::GUTTER + field->textHeight()) * scale);
    }
}

TEST(TextPainterTest, FontSizeIsInPixels) {
    Canvas canvas(200, 200);
    // Were the size taken as points at 96 dpi, the letter would be about 96 pixels tall, far
    // outside the tolerance of 3.
    paintTextField(canvas.cr(), *fieldWith("H", 100));
    const auto ink = canvas.ink();
    ASSERT_TRUE(ink);
    // Lato's capitals are 0.72 em tall.
    EXPECT_NEAR(ink->bottom - ink->top, 72, 3);
}

TEST(TextPainterTest, DrawsInTheFormatsColour) {
    auto field = fieldWith("M", 60);
    TextFormat format = field->defaultTextFormat();
    format.color = 0xF15B29;
    field->setDefaultTextFormat(format);
    Canvas canvas(100, 100);
    paintTextField(canvas.cr(), *field);
    const auto ink = canvas.ink();
    ASSERT_TRUE(ink);
    // Antialiasing mixes the colour with white and only makes it lighter, so the darkest pixel,
    // inside a stem, is the pure text colour.
    EXPECT_EQ(ink->darkest, 0xF15B29u);
}

TEST(TextPainterTest, FixedBoxClipsAndScrolls) {
    auto field = fieldWith("AAAA\nBBBB\nCCCC", 20);
    field->setMultiline(true);
    field->setAutoSize(AutoSize::None);
    const double line = field->textHeight() / 3;
    // Room for one line and the gutter above and below it, so the other two lines have to be
    // clipped.
    field->setHeight(line + 2 * TextField::GUTTER);
    {
        Canvas canvas(200, 200);
        paintTextField(canvas.cr(), *field);
        const auto ink = canvas.ink();
        ASSERT_TRUE(ink);
        EXPECT_LE(ink->bottom, field->boxHeight());
    }
    // Scrolled to the second line, only that line shows, at the top.
    field->setScrollV(2);
    Canvas canvas(200, 200);
    paintTextField(canvas.cr(), *field);
    const auto ink = canvas.ink();
    ASSERT_TRUE(ink);
    EXPECT_LE(ink->bottom, field->boxHeight());
    // Unscrolled, the second line would begin more than a full line down; ink in the upper half of
    // the first line shows that it moved up.
    EXPECT_LT(ink->top, line / 2);
}

TEST(TextPainterTest, LetterLooksMoveAndHideLetters) {
    auto field = fieldWith("HIL", 40);
    // The same field without letter looks, as the reference for position and ink in the cases
    // below.
    Canvas plain(300, 200);
    paintTextField(plain.cr(), *field);
    const auto normal = plain.ink();
    ASSERT_TRUE(normal);

    struct LooksCase {
        const char* name;
        std::vector<LetterLook> looks;
    };
    // The second number of a look moves its letter down, and the third hides it at 0 and shows it
    // at 1. The checks further down pick results by index, so the order of these cases matters.
    const std::vector<LooksCase> cases = {
        {"all hidden", std::vector<LetterLook>(3, LetterLook{0, 0, 0})},
        {"all lowered", std::vector<LetterLook>(3, LetterLook{0, 30, 1})},
        {"only the first shown", {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}}},
        {"short list: the rest look normal", {{0, 0, 0}}},
    };
    std::vector<std::optional<Ink>> inks;
    for (const LooksCase& c : cases) {
        field->setLetterLooks(c.looks);
        Canvas canvas(300, 200);
        paintTextField(canvas.cr(), *field);
        inks.push_back(canvas.ink());
    }
    EXPECT_FALSE(inks[0]) << cases[0].name;

    ASSERT_TRUE(inks[1]) << cases[1].name;
    // The canvas is not scaled, so a shift of 30 is exactly 30 pixels. A whole-pixel shift leaves
    // the antialiasing as it was, which is why the pixel counts can be compared exactly.
    EXPECT_EQ(inks[1]->top, normal->top + 30);
    EXPECT_EQ(inks[1]->left, normal->left);
    EXPECT_EQ(inks[1]->pixels, normal->pixels);

    ASSERT_TRUE(inks[2]) << cases[2].name;
    EXPECT_EQ(inks[2]->left, normal->left);
    // With only the H painted, its right edge stays within the first half of the measured width.
    EXPECT_LT(inks[2]->right, normal->left + field->textWidth() / 2);

    ASSERT_TRUE(inks[3]) << cases[3].name;
    // The H is gone, so ink starts further right, while the L, which has no look of its own, still
    // ends where it did.
    EXPECT_GT(inks[3]->left, normal->left + 10);
    EXPECT_EQ(inks[3]->right, normal->right);
}

TEST(TextPainterTest, LetterLooksReachPastTheBox) {
    auto field = fieldWith("HI", 40);
    field->setAutoSize(AutoSize::None);
    field->setHeight(field->boxHeight());
    // A fixed box clips ordinary text, as FixedBoxClipsAndScrolls checks, but letters lowered by
    // 20 must still be painted below its bottom edge.
    field->setLetterLooks(std::vector<LetterLook>(2, LetterLook{0, 20, 1}));
    Canvas canvas(200, 200);
    paintTextField(canvas.cr(), *field);
    const auto ink = canvas.ink();
    ASSERT_TRUE(ink);
    EXPECT_GT(ink->bottom, field->boxHeight());
}

}  // namespace
