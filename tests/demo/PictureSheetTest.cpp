/*
 * Draws a sample of pictures onto one sheet and compares it with a reference PNG. contactSheet()
 * looks each name up in the index, shrinks or enlarges the picture to fit its cell, draws it
 * through PictureMaker and paints it in reading order. The caller owns the surface it returns and
 * has to destroy it.
 */
#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/src/PictureIndex.h"
#include "demo/src/PictureMaker.h"
#include "tests/demo/DemoTest.h"
#include "tests/support/ImageCompare.h"

namespace demo::testing {
namespace {

// A sample of every kind of picture the server draws, each at a size a screen asks for.
const std::vector<std::string> kSample{
    "a501.jpg", "a503.jpg",    "a504.jpg",  "a508.jpg",  "a511.jpg",
    "a518.jpg", "a521.jpg",    "a530.jpg",  "a541.jpg",  "a560.jpg",
    "a575.jpg", "a590.jpg",    "ex101.jpg", "ev701.jpg", "g3.jpg",
    "g2.jpg",   "g3-logo.png", "ar201.jpg", "u42.jpg",   "t1.jpg",
    "c901.jpg", "curator.jpg", "q33.jpg",   "a600.jpg",  "ex102-wide.jpg",
};

constexpr int kCell = 200;
constexpr int kColumns = 6;

cairo_surface_t* contactSheet(const PictureIndex& index) {
    // Rounds up, so a part-filled last row counts: 25 names in 6 columns give 30 / 6 = 5 rows.
    int rows = int((kSample.size() + kColumns - 1) / kColumns);
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kColumns * kCell, rows * kCell);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
    cairo_paint(cr);
    for (std::size_t i = 0; i < kSample.size(); ++i) {
        auto picture = index.find(kSample[i]);
        // A name that is not found leaves its cell empty; the others keep their places, since
        // these come from i.
        if (!picture) continue;
        // Only more than twice as wide as high counts as wide and gets two cells. A picture of 400
        // by 200 stays in one: the room is 188, and the scale is the smaller of 188 / 400 and 188
        // / 200, so 0.47.
        bool wide = picture->width > 2 * picture->height;
        double room = (wide ? 2 * kCell : kCell) - 12;
        double scale = std::min(room / picture->width, (kCell - 12.0) / picture->height);
        PictureIndex::resize(*picture, int(picture->width * scale), int(picture->height * scale));
        auto pixels = PictureMaker::draw(*picture);
        // Centres the picture by its size after the resize; room + 12 is the full width of its one
        // or two cells.
        double x = double(i % kColumns) * kCell + (room + 12 - picture->width) / 2;
        double y = double(i / kColumns) * kCell + (kCell - picture->height) / 2.0;
        cairo_set_source_surface(cr, pixels->readSurface(), x, y);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    return sheet;
}

TEST(PictureSheetTest, EachKindOfPictureMatchesTheContactSheet) {
    PictureIndex index(*DemoTest::server().services().catalogue,
                       DemoTest::server().services().users);
    cairo_surface_t* sheet = contactSheet(index);
    // Written before the comparison, so the drawn sheet is there to look at when the match fails.
    cairo_surface_write_to_png(sheet, EASELRY_BINARY_DIR "/picture-sheet.png");
    EXPECT_TRUE(testsupport::matchesReferencePng(
        sheet, DemoTest::sourcePath("tests/demo/fixtures/picture-sheet.png")));
    cairo_surface_destroy(sheet);
}

}  // namespace
}  // namespace demo::testing
