/*
 * Checks how the image tile fetches a picture, fits it into its window, swaps it with the
 * placeholder and reports loads and taps. The fixture puts one tile on the stage and turns its
 * events into strings in a list, so a test can compare what was reported and how often. Test
 * pictures are made of numbered bands, so a few sampled pixels tell which part of the source is
 * shown. The usual order is to serve the picture, size the tile, call init and settle; a test that
 * leaves out the settle is looking at what init does at once.
 */
#include "main/lx/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main/BMEvent.h"
#include "tests/main/ToolkitTestSupport.h"

using toolkittest::banded;
using toolkittest::bandOf;
using toolkittest::Bands;
using toolkittest::png;
using toolkittest::ToolkitFixture;

namespace {

constexpr const char* PICTURE = "http://pictures.test/picture.png";

class ImageTest : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        tile = platform::DesignLibrary::instance().build<Image>("Image");
        ASSERT_TRUE(tile);
        host->stage().addChild(tile);
        tile->addEventListener(BMEvent::IMAGE_LOADED,
                               [this](platform::Event&) { reports.push_back("image-loaded"); });
        tile->addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event& e) {
            // The cast holds only as long as POINTS_SELECT is dispatched as a BMEvent.
            auto& report = static_cast<BMEvent&>(e);
            auto* target = report.params.get<std::shared_ptr<platform::DisplayObject>>("target");
            // The target is compared by address, so a report without a target, or with another
            // object in it, shows up as "?" and fails the comparison.
            reports.push_back(target && target->get() == tile.get() ? "point-select:tile"
                                                                    : "point-select:?");
        });
    }
    void TearDown() override {
        // Lets go of the fixture's hold on the tile before the base takes down what it set up, the
        // reverse of the order in SetUp.
        tile.reset();
        ToolkitFixture::TearDown();
    }

    // The shown picture's pixel at a point of the window.
    std::uint32_t shownPixel(int x, int y) const {
        // Counts in the bitmap's own pixels, which match window points when the picture was cut to
        // the window. There must be a bitmap, so callers assert that first.
        return tile->imageBitmap()->pixelData()->getPixel(x, y);
    }

    std::shared_ptr<Image> tile;
    std::vector<std::string> reports;
};

// A banded picture cover-cropped into a window: the band seen at window points.
struct CropCase {
    const char* name;
    int pictureWidth, pictureHeight;
    Bands bands;
    int windowWidth, windowHeight;
    // "T", "M" and "B" choose top, middle and bottom; the row with "X" expects the same result as
    // "M".
    const char* valign;
    // The size of the resulting bitmap. It equals the window except for the picture that is
    // exactly as wide as the window, which stays 400 x 800 in a 400 x 300 window.
    int shownWidth, shownHeight;
    // (window coordinate along the bands' axis, band expected there)
    std::vector<std::pair<int, int>> samples;
};

// GoogleTest finds this by its name and argument type, and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const CropCase& crop, std::ostream* out) {
    *out << crop.name;
}

class ImageCropTest : public ImageTest, public ::testing::WithParamInterface<CropCase> {};

TEST_P(ImageCropTest, ShowsThePartTheAlignmentAsksFor) {
    const CropCase& c = GetParam();
    // Eight bands make each one 125 source pixels in a length of 1000; scaled by 0.8 to cover the
    // window, a band is 100 pixels.
    serve(PICTURE, png(*banded(c.pictureWidth, c.pictureHeight, 8, c.bands)));
    // The size has to be set before init, since Cover scales and cuts to it.
    tile->setSize(c.windowWidth, c.windowHeight);
    tile->init(PICTURE, Image::Sizing::Cover, c.valign);
    settle();

    ASSERT_TRUE(tile->imageBitmap());
    EXPECT_EQ(tile->imageBitmap()->pixelData()->width(), c.shownWidth);
    EXPECT_EQ(tile->imageBitmap()->pixelData()->height(), c.shownHeight);
    // WideMiddle starts at x 150, so window point 300 is picture point 450, in band 4. TallBottom
    // starts at row 500, so window row 150 is row 650, in band 6. The uncut picture starts at its
    // top even with "B": row 250 is in band 2.
    for (auto [at, band] : c.samples) {
        // Samples run along the axis on which the bands change; the other coordinate stays in the
        // middle of the window, where it has no effect on the band.
        int x = c.bands == Bands::Vertical ? at : c.windowWidth / 2;
        int y = c.bands == Bands::Vertical ? c.windowHeight / 2 : at;
        EXPECT_EQ(bandOf(shownPixel(x, y)), band) << "at " << at;
    }
    EXPECT_DOUBLE_EQ(tile->img_mc->x(), 0) << "a cropped picture starts at the placeholder";
}

// 1000 x 500 in 500 x 400: 800 x 400, the window from x 150 (bands 100 units wide there).
// 500 x 1000 in 400 x 300: 400 x 800 (bands 100 rows high); T rows 0-299, M 250-549, B 500-799.
INSTANTIATE_TEST_SUITE_P(Cases, ImageCropTest,
                         ::testing::Values(CropCase{"WideMiddle",
                                                    1000,
                                                    500,
                                                    Bands::Vertical,
                                                    500,
                                                    400,
                                                    "M",
                                                    500,
                                                    400,
                                                    {{0, 1}, {100, 2}, {300, 4}, {499, 6}}},
                                           CropCase{"TallTop",
                                                    500,
                                                    1000,
                                                    Bands::Horizontal,
                                                    400,
                                                    300,
                                                    "T",
                                                    400,
                                                    300,
                                                    {{50, 0}, {150, 1}, {250, 2}}},
                                           CropCase{"TallMiddle",
                                                    500,
                                                    1000,
                                                    Bands::Horizontal,
                                                    400,
                                                    300,
                                                    "M",
                                                    400,
                                                    300,
                                                    {{0, 2}, {100, 3}, {299, 5}}},
                                           CropCase{"TallBottom",
                                                    500,
                                                    1000,
                                                    Bands::Horizontal,
                                                    400,
                                                    300,
                                                    "B",
                                                    400,
                                                    300,
                                                    {{50, 5}, {150, 6}, {299, 7}}},
                                           CropCase{"AnyOtherValueIsTheMiddle",
                                                    500,
                                                    1000,
                                                    Bands::Horizontal,
                                                    400,
                                                    300,
                                                    "X",
                                                    400,
                                                    300,
                                                    {{0, 2}, {299, 5}}},
                                           CropCase{"ExactlyAsWideIsShownUncutFromItsTop",
                                                    400,
                                                    800,
                                                    Bands::Horizontal,
                                                    400,
                                                    300,
                                                    "B",
                                                    400,
                                                    800,
                                                    {{50, 0}, {250, 2}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture at its own size: where its top-left lands in the tile.
struct OwnSizeCase {
    const char* valign;
    // A 100 x 100 picture in a 400 x 300 tile leaves 300 across, so x is 150 in each row, and 200
    // down, so y is 0, 100 or 200.
    double x, y;
};

class ImageOwnSizeTest : public ImageTest, public ::testing::WithParamInterface<OwnSizeCase> {};

TEST_P(ImageOwnSizeTest, IsCentredAcrossAndAlignedDown) {
    // One band is enough, because this test looks at position and size and not at which part is
    // shown.
    serve(PICTURE, png(*banded(100, 100, 1, Bands::Vertical)));
    tile->setSize(400, 300);
    tile->init(PICTURE, Image::Sizing::OwnSize, GetParam().valign);
    settle();
    ASSERT_TRUE(tile->imageBitmap());
    // The position is the sum of the holder's offset and the bitmap's offset inside it, so the
    // check does not depend on which of the two carries the alignment.
    EXPECT_DOUBLE_EQ(tile->img_mc->x() + tile->imageBitmap()->x(), GetParam().x);
    EXPECT_DOUBLE_EQ(tile->img_mc->y() + tile->imageBitmap()->y(), GetParam().y);
    EXPECT_EQ(tile->imageBitmap()->pixelData()->width(), 100);
}

// The alignment letter doubles as the test name, so each row needs a different letter, and one
// that GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Cases, ImageOwnSizeTest,
                         ::testing::Values(OwnSizeCase{"B", 150, 200}, OwnSizeCase{"T", 150, 0},
                                           OwnSizeCase{"M", 150, 100}),
                         [](const auto& info) { return std::string(info.param.valign); });

TEST_F(ImageTest, ACachedPictureIsInPlaceBeforeInitReturns) {
    serve(PICTURE, png(*banded(60, 40, 2, Bands::Vertical)));
    // Fetches the picture through the loader first, so that the tile's init finds it in the cache.
    ImagesLoader::loadImage(PICTURE);
    settle();
    tile->setSize(60, 40);

    tile->init(PICTURE, Image::Sizing::Cover);

    // There is no settle() since init, so the report, the bitmap and the empty waitingFor() must
    // all be the work of the init call itself. Only the fades checked further down need time.
    EXPECT_THAT(reports, ::testing::ElementsAre("image-loaded"));
    ASSERT_TRUE(tile->imageBitmap());
    EXPECT_TRUE(tile->visible());
    EXPECT_EQ(tile->waitingFor(), "");
    settle();
    EXPECT_DOUBLE_EQ(tile->bg_mc->alpha(), 0) << "the placeholder fades out";
    EXPECT_DOUBLE_EQ(tile->img_mc->alpha(), 1);
    EXPECT_FALSE(tile->spin_mc->visible());
    EXPECT_TRUE(ImagesLoader::isLoaded(PICTURE)) << "the tile leaves the picture cached";
}

TEST_F(ImageTest, OnlyTheLaterOfTwoRequestsIsShown) {
    const char* first = "http://pictures.test/first.png";
    platform::FakeHttpResponse slow =
        platform::FakeHttpResponse::answer(200, png(*banded(10, 10, 1, Bands::Vertical)));
    // The first address answers after the second one, so the outdated picture arrives when the
    // wanted one is already in place.
    slow.delayMs = 500;
    fake.on(first, slow);
    serve(PICTURE, png(*banded(20, 20, 1, Bands::Vertical)));
    tile->setSize(100, 100);

    tile->init(first);
    tile->init(PICTURE);
    // Runs well past the 500 ms delay; a shorter wait would end the test before the late answer
    // could do any harm.
    settle(1000);

    ASSERT_TRUE(tile->imageBitmap());
    // The widths differ, 10 against 20, so this tells which request won. The single report and the
    // single child then show that the late picture was neither announced nor added on top.
    EXPECT_EQ(tile->imageBitmap()->pixelData()->width(), 20);
    EXPECT_THAT(reports, ::testing::ElementsAre("image-loaded"));
    EXPECT_EQ(tile->img_mc->numChildren(), 1u);
}

TEST_F(ImageTest, AFailedDownloadShowsAWhiteWindowAndStillReports) {
    serve(PICTURE, "", 404);
    tile->setSize(120, 80);
    tile->init(PICTURE, Image::Sizing::Cover);
    settle();
    ASSERT_TRUE(tile->imageBitmap());
    EXPECT_EQ(tile->imageBitmap()->pixelData()->width(), 120);
    EXPECT_EQ(shownPixel(60, 40), 0xFFFFFFFFu);
    EXPECT_THAT(reports, ::testing::ElementsAre("image-loaded"));
}

TEST_F(ImageTest, AnEmptyAddressShowsThePlaceholderAlone) {
    tile->init("");
    settle();
    EXPECT_TRUE(tile->visible());
    EXPECT_FALSE(tile->spin_mc->visible());
    // With no address there is nothing to load, so neither a request nor a load report is
    // expected, while the tile itself still shows.
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(ImageTest, ClearingHidesTheTileAndBringsBackItsPlaceholder) {
    serve(PICTURE, png(*banded(20, 20, 1, Bands::Vertical)));
    tile->setData(std::string("payload"));
    tile->init(PICTURE);
    settle();
    // Taken before clear(), because imageBitmap() is null afterwards and the freed pixels could no
    // longer be reached.
    auto pixels = tile->imageBitmap()->pixelData();

    tile->clear();

    EXPECT_FALSE(tile->visible());
    EXPECT_FALSE(tile->imageBitmap());
    EXPECT_TRUE(pixels->isEmpty()) << "the tile's own copy is freed";
    EXPECT_FALSE(tile->data().has_value());
    // A loaded picture fades the placeholder out to 0, so clear() has to set it back to 1 for the
    // tile to be used again.
    EXPECT_DOUBLE_EQ(tile->bg_mc->alpha(), 1);
    EXPECT_TRUE(tile->spin_mc->visible());
}

TEST_F(ImageTest, ATapOnTheTileReportsItAndAReleaseElsewhereDoesNot) {
    tile->setSize(200, 100);
    tile->setX(100);
    tile->setY(100);
    // An empty address is enough here: taps are expected to work without a picture. The tile
    // covers x 100 to 300 and y 100 to 200.
    tile->init("");
    tile->setClickable(true);

    host->pointerDown(150, 150);
    // Gives the press highlight time to reach its 0.25; after the release outside, the same wait
    // takes it back to 0.
    settle(200);
    EXPECT_NEAR(tile->over_mc->alpha(), 0.25, 1e-9);
    host->pointerUp(500, 500);
    settle(200);
    EXPECT_DOUBLE_EQ(tile->over_mc->alpha(), 0);
    EXPECT_TRUE(reports.empty());

    host->pointerDown(150, 150);
    host->pointerMove(600, 900);
    // Just inside the bottom right corner of the tile, after a move far outside it.
    host->pointerUp(299, 199);
    EXPECT_THAT(reports, ::testing::ElementsAre("point-select:tile"))
        << "no movement threshold: only where the finger lifts counts";

    tile->setClickable(false);
    host->click(150, 150);
    // Still the one report from before, so the click on the tile that is no longer clickable added
    // nothing.
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ImageTest, SizeLaysOutTheSpinnerAboveTheCaptionStrip) {
    tile->setSize(400, 300);
    EXPECT_DOUBLE_EQ(tile->tileWidth(), 400);
    EXPECT_DOUBLE_EQ(tile->tileHeight(), 300);
    // Read from the built design and not written as a number, so the expected positions follow the
    // strip if its height changes. A strip of 60 would put the spinner at y 120, halfway down the
    // 240 left above it.
    double strip = tile->info_mc->height();
    EXPECT_DOUBLE_EQ(tile->info_mc->y(), 300 - strip);
    EXPECT_DOUBLE_EQ(tile->spin_mc->x(), 200);
    EXPECT_DOUBLE_EQ(tile->spin_mc->y(), (300 - strip) / 2);
    EXPECT_DOUBLE_EQ(tile->over_mc->width(), 400);
}

}  // namespace
