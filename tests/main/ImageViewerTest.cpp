/*
 * Drives an ImageViewer on a simulated stage and checks its fitted size, pinch and pan limits,
 * timed hint and reloading. The fixture serves two generated pictures, builds the viewer from the
 * design library and gives it the screen size before a picture is opened. Tests then move
 * simulated time on with settle or advance, because loading, the hint and the movement after a
 * gesture need time to pass. Results are read as stage coordinates or through the viewer's own
 * accessors.
 */
#include "main/ImageViewer.h"

#include <gtest/gtest.h>

#include "platform/design/DesignChild.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "tests/main/ToolkitTestSupport.h"

using toolkittest::banded;
using toolkittest::Bands;
using toolkittest::png;
using toolkittest::ToolkitFixture;

namespace {

constexpr double SCREEN_W = 640;
constexpr double SCREEN_H = 960;
constexpr const char* WIDE = "http://pictures.test/wide.png";
constexpr const char* TALL = "http://pictures.test/tall.png";

class ImageViewerTest : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // Both pictures need a scale of 0.5 to fit, but for different sides: 1280 wide is limited
        // by the screen's 640, and 1920 tall by its 960.
        serve(WIDE, png(*banded(1280, 480, 4, Bands::Vertical)));
        serve(TALL, png(*banded(480, 1920, 4, Bands::Horizontal)));
        viewer = platform::DesignLibrary::instance().build<ImageViewer>("ImageViewer");
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // viewer without checking it again.
        ASSERT_TRUE(viewer);
        host->stage().addChild(viewer);
        viewer->init(SCREEN_W, SCREEN_H, SCREEN_H, 1);
    }
    void TearDown() override {
        viewer.reset();
        ToolkitFixture::TearDown();
    }
    // Loads before showing, then lets 200 ms pass so that the picture has arrived when the test
    // looks at it.
    void open(const char* url) {
        viewer->loadImage(url);
        viewer->showMe();
        settle(200);
    }
    // The picture's box on the stage.
    platform::Rect pictureBox() const { return viewer->picture()->getBounds(host->stage()); }
    double hintAlpha() const { return platform::findChild(*viewer, "bubble_mc")->alpha(); }

    std::shared_ptr<ImageViewer> viewer;
};

struct FitCase {
    const char* name;
    const char* url;
    platform::Rect box;
};

// googletest finds this by argument lookup, so it has to stay in the namespace of FitCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const FitCase& fit, std::ostream* out) {
    *out << fit.name;
}

class ImageViewerFitTest : public ImageViewerTest, public ::testing::WithParamInterface<FitCase> {};

// The smaller of the two side ratios decides the scale and the spare room is halved. For the wide
// picture min(640/1280, 960/480) is 0.5, which gives 640 by 240 and a top of (960 - 240) / 2 =
// 360.
TEST_P(ImageViewerFitTest, ShowsTheWholePictureCentred) {
    open(GetParam().url);
    ASSERT_TRUE(viewer->picture());
    platform::Rect box = pictureBox();
    EXPECT_NEAR(box.x, GetParam().box.x, 0.01);
    EXPECT_NEAR(box.y, GetParam().box.y, 0.01);
    EXPECT_NEAR(box.width, GetParam().box.width, 0.01);
    EXPECT_NEAR(box.height, GetParam().box.height, 0.01);
    // The zoom range hangs on the fitted scale, not on the picture's own size: 0.5 here allows up
    // to 2.5.
    EXPECT_DOUBLE_EQ(viewer->maxScale(), 5 * viewer->minScale());
    EXPECT_DOUBLE_EQ(viewer->zoom(), viewer->minScale());
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageViewerFitTest,
                         ::testing::Values(FitCase{"WiderFillsTheWidth", WIDE, {0, 360, 640, 240}},
                                           FitCase{
                                               "TallerFillsTheHeight", TALL, {200, 0, 240, 960}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both pinches ask for far more than is allowed, 20 times and then 0.01, so the results are the
// limits themselves: 2.5 and back to 0.5.
TEST_F(ImageViewerTest, PinchingStaysBetweenTheFittedSizeAndFiveTimesIt) {
    open(WIDE);
    double fitted = viewer->zoom();
    host->zoom(320, 480, 20, 200);
    EXPECT_DOUBLE_EQ(viewer->zoom(), 5 * fitted);
    settle(1500);
    host->zoom(320, 480, 0.01, 200);
    EXPECT_DOUBLE_EQ(viewer->zoom(), fitted);
}

TEST_F(ImageViewerTest, APinchOffTheMiddleKeepsThePointUnderTheFingers) {
    open(WIDE);
    platform::Point fingers{160, 420};
    platform::Point before = viewer->picture()->globalToLocal(fingers);
    auto& stage = host->stage();
    stage.handleGesture(platform::GesturePhase::Begin, fingers.x, fingers.y, 1, host->nowMs());
    // Even multiplied together the four factors of 1.3 make only about 2.86, below the limit of 5,
    // so clamping cannot shift the point under the fingers.
    for (int i = 0; i < 4; ++i) {
        host->advance(16);
        stage.handleGesture(platform::GesturePhase::Update, fingers.x, fingers.y, 1.3,
                            host->nowMs());
        platform::Point now = viewer->picture()->globalToLocal(fingers);
        EXPECT_NEAR(now.x, before.x, 1e-6);
        EXPECT_NEAR(now.y, before.y, 1e-6);
    }
    stage.handleGesture(platform::GesturePhase::End, fingers.x, fingers.y, 1, host->nowMs());
    platform::Point ended = viewer->picture()->globalToLocal(fingers);
    EXPECT_NEAR(ended.x, before.x, 1e-6) << "ending the pinch moves nothing by itself";
    EXPECT_NEAR(ended.y, before.y, 1e-6);
    // Only after the gesture may the picture be moved to cover the screen, which is why the edges
    // are checked after this wait and the finger point before it.
    settle(1500);
    platform::Rect box = pictureBox();
    EXPECT_LE(box.x, 0) << "a picture wider than the screen covers it across";
    EXPECT_GE(box.right(), SCREEN_W - 1e-6);
}

TEST_F(ImageViewerTest, ZoomingBackOutReturnsThePictureToTheCentre) {
    open(WIDE);
    host->zoom(100, 400, 3, 100);
    settle(1500);
    // This pinch is centred elsewhere than the first and asks for less than the fitted size, so
    // the centred position cannot come from simply undoing the first one.
    host->zoom(500, 600, 0.1, 100);
    settle(1500);
    platform::Rect box = pictureBox();
    EXPECT_NEAR(box.x, 0, 0.01);
    EXPECT_NEAR(box.y, 360, 0.01);
}

TEST_F(ImageViewerTest, ThePanIsBoundedByTheScreenEdges) {
    open(WIDE);
    host->zoom(320, 480, 4, 100);
    settle(1500);
    // At four times the fitted size the box is 2560 by 960 and starts at x = -960. Dragging 580 to
    // the right accounts for about -380 only; the rest of the way to 0 is movement after the
    // release.
    host->drag({320, 480}, {900, 480}, 300, 10);
    settle(1500);
    EXPECT_NEAR(pictureBox().x, 0, 0.5) << "its left edge stops at the screen's";
    // The picture is now exactly as high as the screen, so however far the drag goes, its bottom
    // has to come back to 960.
    host->drag({320, 480}, {320, -2000}, 300, 10);
    settle(1500);
    EXPECT_NEAR(pictureBox().bottom(), SCREEN_H, 0.5);
}

// The viewer lies over the artwork page: neither its title nor its buttons may read through.
TEST_F(ImageViewerTest, TheBackdropHidesThePageBehind) {
    auto page = std::make_shared<platform::Shape>();
    page->beginFill(0xFFFFFF);
    page->drawRect(0, 0, SCREEN_W, SCREEN_H);
    page->endFill();
    // Index 0 puts the white page beneath the viewer, so a gap in the backdrop would show as a
    // pixel that is not black.
    host->stage().addChildAt(page, 0);
    open(WIDE);
    host->render();
    const platform::Rect box = pictureBox();
    // The three points lie outside the picture, which covers y from 360 to 600: one near the top
    // of the screen, one at y = 340 and one at y = 620. The mask drops the alpha byte and compares
    // colour alone.
    for (auto [x, y] : {std::pair{20, 20}, std::pair{320, static_cast<int>(box.y) - 20},
                        std::pair{20, static_cast<int>(box.y + box.height) + 20}})
        EXPECT_EQ(host->frame().pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
}

TEST_F(ImageViewerTest, TheHintShowsFromOneSecondToSixAndAQuarter) {
    viewer->loadImage(WIDE);
    viewer->showMe();
    host->advance(50);
    ASSERT_TRUE(viewer->picture());
    EXPECT_DOUBLE_EQ(hintAlpha(), 0);
    host->advance(1300);
    EXPECT_DOUBLE_EQ(hintAlpha(), 1);
    host->advance(5000);
    EXPECT_DOUBLE_EQ(hintAlpha(), 0);
}

TEST_F(ImageViewerTest, OpeningTheSamePictureAgainKeepsItsZoomAndShowsTheHint) {
    open(WIDE);
    host->zoom(320, 480, 2, 100);
    // Seven seconds outlast the first hint, so the alpha of 1 seen later can only belong to the
    // second opening.
    settle(7000);
    double zoomed = viewer->zoom();
    platform::Rect box = pictureBox();
    viewer->hideMe();

    viewer->loadImage(WIDE);
    viewer->showMe();
    host->advance(1300);

    EXPECT_DOUBLE_EQ(viewer->zoom(), zoomed);
    EXPECT_EQ(pictureBox(), box);
    EXPECT_DOUBLE_EQ(hintAlpha(), 1);
    // The second loadImage for the same address is answered from the picture already held, without
    // another request.
    EXPECT_EQ(fake.requests().size(), 1u);
}

TEST_F(ImageViewerTest, AFailedLoadShowsTheErrorAndIsTriedAgain) {
    const char* missing = "http://pictures.test/missing.png";
    // Of two routes for one address the later answers first: one 404, then the picture.
    fake.on(missing,
            platform::FakeHttpResponse::answer(200, png(*banded(64, 64, 1, Bands::Vertical))));
    fake.on(missing, platform::FakeHttpResponse::answer(404, "gone"), 1);

    open(missing);
    EXPECT_TRUE(viewer->failed());
    EXPECT_FALSE(viewer->picture());
    EXPECT_TRUE(platform::findChild(*viewer, "error_mc")->visible());

    open(missing);
    EXPECT_FALSE(viewer->failed());
    EXPECT_TRUE(viewer->picture());
    EXPECT_FALSE(platform::findChild(*viewer, "error_mc")->visible());
    EXPECT_EQ(fake.requests().size(), 2u);
}

TEST_F(ImageViewerTest, TouchesAndPinchesOnlyWhileShown) {
    EXPECT_FALSE(viewer->visible());
    EXPECT_FALSE(viewer->touchable());
    open(WIDE);
    EXPECT_TRUE(viewer->touchable());
    EXPECT_EQ(host->stage().inputMode(), platform::InputMode::Gesture);

    auto close = platform::findChild(*viewer, "close_btn");
    ASSERT_TRUE(close && close->visible());
    platform::Rect button = close->getBounds(host->stage());
    // Clicks the middle of the button's stage bounds, so the closing goes through real hit testing
    // instead of a direct hideMe call.
    host->click(button.x + button.width / 2, button.y + button.height / 2);

    EXPECT_FALSE(viewer->visible());
    EXPECT_FALSE(viewer->touchable());
    EXPECT_EQ(host->stage().inputMode(), platform::InputMode::None);
    EXPECT_TRUE(viewer->picture()) << "the picture stays loaded";
}

TEST_F(ImageViewerTest, AnotherPictureStartsAfresh) {
    open(WIDE);
    host->zoom(320, 480, 3, 100);
    settle(1500);
    open(TALL);
    EXPECT_DOUBLE_EQ(viewer->zoom(), viewer->minScale());
    platform::Rect box = pictureBox();
    EXPECT_NEAR(box.x, 200, 0.01);
    EXPECT_NEAR(box.y, 0, 0.01);
}

}  // namespace
