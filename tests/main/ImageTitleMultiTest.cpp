/*
 * Exercises the picture slider: slides built from XML or from a JSON answer, pictures loaded one
 * by one, swipes, taps, timed advance, and the empty and failed states. The fixture serves five
 * slide pictures and writes the slider's events down as lines of text, with the slide's id where
 * there is one. load() brings the slider to rest and clears those lines, so that a test sees only
 * what it causes itself. swipe() works in slider units and turns them into stage points, and the
 * clock moves only when a test advances or settles it.
 */
#include "main/lx/ImageTitleMulti.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "tests/main/ToolkitTestSupport.h"

using platform::JsonValue;
using platform::XmlDocument;
using ::testing::ElementsAre;
using toolkittest::banded;
using toolkittest::Bands;
using toolkittest::png;
using toolkittest::ToolkitFixture;

namespace {

// The slider's window in its own units. Drag distances and expected picture sizes are derived from
// these, so they have to match the built design.
constexpr double W = 640;
constexpr double H = 400;

std::string slideUrl(int index) {
    return "http://pictures.test/slide" + std::to_string(index) + ".png";
}

std::string slidesXml(int count) {
    std::string xml = "<path>";
    // Ids start at 10 so that an id cannot be mistaken for an index: slide 2 has id 12. The values
    // go in unescaped, which works because they hold no characters special to XML.
    for (int i = 0; i < count; ++i)
        xml += "<image src=\"" + slideUrl(i) + "\" id=\"" + std::to_string(10 + i) +
               "\" title=\"Slide " + std::to_string(i) + "\" locked=\"0\"/>";
    return xml + "</path>";
}

class ImageTitleMultiTest : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        slider = platform::DesignLibrary::instance().build<ImageTitleMulti>("ImageTitleMulti");
        ASSERT_TRUE(slider);
        host->stage().addChild(slider);
        // The type is copied into each listener, since the loop variable is gone by the time an
        // event arrives.
        for (const char* type :
             {BMEvent::POINTS_SELECT, BMEvent::INFO_LOADED, BMEvent::DRAG_STARTED})
            slider->addEventListener(type, [this, type](platform::Event& e) {
                auto& report = static_cast<BMEvent&>(e);
                std::string line = type;
                // Reports without a string id stay as the bare type, so expected lists have an id
                // only where a slide was picked.
                if (auto id = report.params.string("id")) line += ":" + *id;
                reports.push_back(line);
            });
        // Slide 0, at 320 x 200, has the shape of the 640 x 400 window; the later ones, up to 360
        // wide, do not and have to be cut to fit.
        for (int i = 0; i < 5; ++i)
            serve(slideUrl(i), png(*banded(320 + 10 * i, 200, 2, Bands::Vertical)));
    }
    void TearDown() override {
        slider.reset();
        ToolkitFixture::TearDown();
    }

    void load(int count) {
        auto document = XmlDocument::parse(slidesXml(count));
        // A failed assertion in a helper leaves only the helper, not the test that called it.
        ASSERT_TRUE(document);
        slider->init(document->root());
        settle(500);
        // Drops the load report, so tests can compare the list with just the events that follow.
        reports.clear();
    }
    // A press on the right zone, a move by (dx, dy) in slider units, and the release.
    void swipe(double dx, double dy) {
        // Makes the touch zones take presses before the first pointer event is sent.
        slider->setMouseAvailable(true);
        // Starts at x 600, inside the right zone. localToGlobal takes the slider's scale into
        // account, so the same dx means the same share of the window at any scale.
        platform::Point start = slider->localToGlobal({W - 40, H / 2});
        platform::Point end = slider->localToGlobal({W - 40 + dx, H / 2 + dy});
        host->pointerDown(start.x, start.y);
        host->advance(16);
        host->pointerMove(end.x, end.y);
        host->advance(16);
        host->pointerUp(end.x, end.y);
        // Lets the strip finish its move, since callers check where it comes to rest.
        settle(400);
    }
    std::string title() const { return slider->title_txt->text(); }

    std::shared_ptr<ImageTitleMulti> slider;
    std::vector<std::string> reports;
};

TEST_F(ImageTitleMultiTest, LoadsThePicturesOneAfterAnotherThenReports) {
    // Replaces the fixture's prompt answers with ones that take 100 ms, so that the loading order
    // can be seen.
    for (int i = 0; i < 3; ++i) {
        platform::FakeHttpResponse slow =
            platform::FakeHttpResponse::answer(200, png(*banded(320, 200, 2, Bands::Vertical)));
        slow.delayMs = 100;
        fake.on(slideUrl(i), slow);
    }
    auto document = XmlDocument::parse(slidesXml(3));
    slider->init(document->root(), ImageTitleMulti::AutoAdvance::Off);
    // At 80 ms the first picture is still on its way and must be the only request. At 180 ms it
    // has arrived and the second has been asked for, but not yet the third.
    host->advance(80);
    EXPECT_EQ(fake.requests().size(), 1u) << "one picture at a time";
    host->advance(100);
    EXPECT_EQ(fake.requests().size(), 2u);
    settle(500);

    ASSERT_EQ(fake.requests().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fake.requests()[i].url, slideUrl(i));
    EXPECT_THAT(reports, ElementsAre(BMEvent::INFO_LOADED));
    EXPECT_TRUE(slider->allLoaded());
    for (const auto& slide : slider->slides()) {
        ASSERT_TRUE(slide->bmp);
        EXPECT_EQ(slide->bmp->pixelData()->width(), W) << "cover mode cuts to the window";
        EXPECT_EQ(slide->bmp->pixelData()->height(), H);
    }
    EXPECT_EQ(title(), "SLIDE 0");
    EXPECT_TRUE(slider->left_mc->visible());
    EXPECT_FALSE(slider->timer()->running()) << "auto-advance off";
}

// From a current slide, one release: where the slider goes and what it reports.
struct MoveCase {
    const char* name;
    int slides;
    int startAt;
    double dx, dy;  // slider units; negative dx is a move to the left
    int endAt;
    // Whether the release also counts as picking the slide; it then stays where it was, so endAt
    // equals startAt.
    bool tap;
};

void PrintTo(const MoveCase& move, std::ostream* out) {
    *out << move.name;
}

class ImageTitleMultiMoveTest : public ImageTitleMultiTest,
                                public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ImageTitleMultiMoveTest, GoesWhereTheReleaseSays) {
    const MoveCase& c = GetParam();
    load(c.slides);
    for (int i = 0; i < c.startAt; ++i) {
        // Each step is given time to land before the next one, so the swipe starts from a strip at
        // rest.
        slider->nextImage();
        settle(300);
    }
    ASSERT_EQ(slider->currentIndex(), c.startAt);
    reports.clear();

    // The rows pin the limits down: 128 units sideways, a fifth of the window, moves on, while 96
    // does not. With 96 sideways, 20 units down is still a tap and 80 is neither tap nor swipe.
    // Three slides wrap round both ways; two do not wrap to the right from the first.
    swipe(c.dx, c.dy);

    EXPECT_EQ(slider->currentIndex(), c.endAt);
    EXPECT_EQ(title(), "SLIDE " + std::to_string(c.endAt));
    std::vector<std::string> expected;
    // A press on a zone reports a started drag even when it ends as a tap. A single slide has its
    // zones hidden, so nothing is reported at all.
    if (c.slides > 1) expected.push_back(BMEvent::DRAG_STARTED);
    if (c.tap)
        expected.push_back(std::string(BMEvent::POINTS_SELECT) + ":" +
                           std::to_string(10 + c.endAt));
    EXPECT_EQ(reports, expected);
    // The strip has come to rest with the current slide in the window.
    auto current = slider->slides()[c.endAt];
    // The strip's offset has to cancel the slide's own position in it: a slide at x 640 is in the
    // window when the strip is at -640.
    EXPECT_DOUBLE_EQ(slider->img_mc->x() + current->x(), 0);
    EXPECT_EQ(current->parent(), slider->img_mc.get());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageTitleMultiMoveTest,
    ::testing::Values(
        MoveCase{"ThirdOfThreeLeftAQuarterWrapsToTheFirst", 3, 2, -W / 4, 0, 0, false},
        MoveCase{"FirstOfThreeRightGoesToTheThird", 3, 0, W / 4, 0, 2, false},
        MoveCase{"FifthOfAWidthIsEnough", 3, 0, -W / 5, 0, 1, false},
        MoveCase{"SecondOfTwoLeftGoesBackToTheFirst", 2, 1, -W / 4, 0, 0, false},
        MoveCase{"FirstOfTwoRightStays", 2, 0, W / 4, 0, 0, false},
        MoveCase{"SmallSidewaysAndDownIsATap", 3, 1, -0.15 * W, 0.05 * H, 1, true},
        MoveCase{"SmallSidewaysButFarDownIsNothing", 3, 1, -0.15 * W, 0.2 * H, 1, false},
        MoveCase{"FirstOfTwoTappedStaysInTheWindow", 2, 0, 0, 0, 0, true},
        MoveCase{"ASingleSlideHidesItsZones", 1, 0, -W / 2, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageTitleMultiTest, TheFingerIsMeasuredInTheSlidersOwnUnits) {
    slider->setScaleX(2);
    slider->setScaleY(2);
    load(3);
    // 100 stage pixels are 50 slider units, under a fifth of the window: a tap, no swipe.
    swipe(50, 0);
    EXPECT_EQ(slider->currentIndex(), 0);
    EXPECT_THAT(reports,
                ElementsAre(BMEvent::DRAG_STARTED, std::string(BMEvent::POINTS_SELECT) + ":10"));
    reports.clear();
    // 160 slider units, which is 320 stage pixels at this scale: a quarter of the window and so
    // past the fifth that a swipe needs.
    swipe(-W / 4, 0);
    EXPECT_EQ(slider->currentIndex(), 1);
}

TEST_F(ImageTitleMultiTest, AdvancesEveryFourSecondsOnceAllAreIn) {
    load(3);
    // Starts the count at this point, as load() has already let 500 ms go by. The steps then end
    // just before and just after each mark: 3990, 4010, 8010 and 12010 ms, the last one wrapping
    // from slide 2 to slide 0.
    slider->startScroll();
    host->advance(3990);
    EXPECT_EQ(slider->currentIndex(), 0);
    host->advance(20);
    EXPECT_EQ(slider->currentIndex(), 1);
    host->advance(4000);
    EXPECT_EQ(slider->currentIndex(), 2);
    host->advance(4000);
    EXPECT_EQ(slider->currentIndex(), 0);
    EXPECT_TRUE(reports.empty()) << "ticks report nothing";
}

TEST_F(ImageTitleMultiTest, ATickOffTheStageStopsAutoAdvanceUntilTheNextDrag) {
    load(3);
    host->stage().removeChild(*slider);
    // More than two periods, so at least one tick finds the slider off the stage and stops the
    // timer.
    host->advance(9000);
    EXPECT_FALSE(slider->timer()->running());
    host->stage().addChild(slider);
    // Putting the slider back does not start the timer again: after another two periods it is
    // still on slide 0.
    host->advance(9000);
    EXPECT_EQ(slider->currentIndex(), 0);
    // A press without movement is a tap, but it starts a drag all the same, and that sets the
    // timer going. The 4100 ms after it allow one advance and not two.
    swipe(0, 0);
    host->advance(4100);
    EXPECT_EQ(slider->currentIndex(), 1);
}

TEST_F(ImageTitleMultiTest, BuildsSlidesFromAnAnswer) {
    // The items differ in what they leave out: the first has both dates, the second only a name
    // and a closing date, the third no text and a distance of 0. The locked flag comes as text, as
    // a boolean and as a number, and each form has to be understood.
    auto answer = JsonValue::parse(R"({"data": [
        {"id": 1, "city": "", "title": "Light & Shade", "distance": 2.5,
         "opening_date": "2025-03-05", "closing_date": "2025-04-10",
         "image": {"src": "http://pictures.test/slide0.png"}, "locked": "1"},
        {"id": 2, "name": "Only a name", "closing_date": "2025-04-10",
         "image": {"src": "http://pictures.test/slide1.png"}, "locked": true},
        {"id": 3, "distance": 0, "image": {"src": "http://pictures.test/slide2.png"}, "locked": 0}
    ]})");
    ASSERT_TRUE(answer);
    slider->setLoadedData(*answer);
    settle(500);

    ASSERT_EQ(slider->slideCount(), 3u);
    const auto& slides = slider->slides();
    EXPECT_EQ(slides[0]->conf.attribute("title"), "Light & Shade");
    EXPECT_EQ(slides[0]->conf.attribute("title2"), "March 5 - April 10");
    EXPECT_EQ(slides[1]->conf.attribute("title"), "Only a name");
    EXPECT_EQ(slides[1]->conf.attribute("title2"), "") << "one date alone gives no range";
    // The answer does hold a closing date for this item, but without an opening date it is not
    // taken over, which is why the badge is hidden on this slide later on.
    EXPECT_EQ(slides[1]->conf.attribute("closing_date"), "");
    EXPECT_EQ(slides[2]->conf.attribute("title"), "");
    EXPECT_TRUE(slides[0]->locked);
    EXPECT_TRUE(slides[1]->locked);
    EXPECT_FALSE(slides[2]->locked);
    // The item is kept as it came beside the attributes made from it, so its name can still be
    // read after it has become the title.
    EXPECT_EQ(slides[1]->fullData["name"].asString(), "Only a name");

    // Capitals are put in for display only; the stored title keeps its case, as checked above.
    EXPECT_EQ(title(), "LIGHT & SHADE");
    EXPECT_TRUE(slider->distance_mc->visible());
    EXPECT_EQ(platform::child<platform::TextField>(*slider->distance_mc, "txt")->text(),
              "2.5 MILES AWAY");
    EXPECT_TRUE(slider->closing_mc->visible());
    EXPECT_EQ(platform::child<platform::TextField>(*slider->closing_mc, "txt")->text(),
              "CLOSING: 10 APR, 2025");
    EXPECT_DOUBLE_EQ(slider->closing_mc->x() + slider->closing_mc->width(), W)
        << "the closing badge's right edge on the slider's";

    slider->nextImage();
    settle(300);
    EXPECT_FALSE(slider->closing_mc->visible());
    EXPECT_FALSE(slider->distance_mc->visible());
    slider->nextImage();
    settle(300);
    EXPECT_EQ(title(), "");
    // A distance of 0 is treated like a missing one.
    EXPECT_FALSE(slider->distance_mc->visible());

    auto data = slider->currentData();
    ASSERT_TRUE(data);
    // The id was a number in the answer and comes back as text. It is that of the third slide, as
    // the data follows the current one.
    EXPECT_EQ(data->string("id"), "3");
    EXPECT_TRUE(data->isFrom(slider.get()));
}

struct EmptyCase {
    const char* name;
    int status;
    const char* body;
};

void PrintTo(const EmptyCase& empty, std::ostream* out) {
    *out << empty.name;
}

class ImageTitleMultiEmptyTest : public ImageTitleMultiTest,
                                 public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(ImageTitleMultiEmptyTest, EndsTheSpinnerInTheEmptyState) {
    serve("http://api.test/slider", GetParam().body, GetParam().status);
    // Text inside the path element, in place of image elements, is an address from which the
    // slides are requested.
    auto document = XmlDocument::parse("<path>http://api.test/slider</path>");
    slider->init(document->root());
    settle(500);
    // The ServerError row has an item in its body, so it shows that the status alone is enough to
    // end here. No row may report INFO_LOADED.
    EXPECT_TRUE(slider->empty_mc->visible());
    EXPECT_FALSE(slider->spin_mc->visible());
    EXPECT_EQ(slider->slideCount(), 0u);
    EXPECT_TRUE(reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageTitleMultiEmptyTest,
                         ::testing::Values(EmptyCase{"DataFalse", 200, R"({"data": false})"},
                                           EmptyCase{"DataMissing", 200, R"({"meta": {}})"},
                                           EmptyCase{"NoItems", 200, R"({"data": []})"},
                                           EmptyCase{"ServerError", 500, R"({"data": [1]})"},
                                           EmptyCase{"NotJson", 200, "<html>oops</html>"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageTitleMultiTest, TheSameAnswerTwiceOnlyReportsTheSecondTime) {
    // Static, so it outlives the slider and is emptied again at the end of the test to keep it out
    // of later requests.
    IndexLX::TOKEN = "tok123";
    // The first raw string ends with the quote that opens the address and the second begins with
    // the one that closes it, so slideUrl(0) lands between them as a JSON string.
    std::string body =
        R"({"data": [{"id": 7, "title": "A", "image": {"src": ")" + slideUrl(0) + R"("}}]})";
    serve("http://api.test/slider", body);
    auto document = XmlDocument::parse("<path>http://api.test/slider</path>");
    slider->init(document->root());
    settle(500);
    ASSERT_EQ(slider->slideCount(), 1u);
    EXPECT_NE(fake.requests().front().url.find("token=tok123"), std::string::npos);
    // Taken once the answer and its picture have been fetched. One more request after the second
    // init is therefore the answer alone, and the picture is not loaded again.
    std::size_t requestsBefore = fake.requests().size();

    slider->init(document->root());
    settle(500);

    EXPECT_THAT(reports, ElementsAre(BMEvent::INFO_LOADED, BMEvent::INFO_LOADED));
    EXPECT_EQ(slider->slideCount(), 1u) << "nothing rebuilt";
    EXPECT_EQ(fake.requests().size(), requestsBefore + 1) << "only the answer was asked again";
    IndexLX::TOKEN.clear();
}

TEST_F(ImageTitleMultiTest, ARequestErrorOnlyHidesTheSpinner) {
    // No answer arrives at all here, unlike the error status in the table above. That case shows
    // the empty state; this one leaves it hidden.
    fake.on("http://api.test/slider",
            platform::FakeHttpResponse::failure(platform::HttpErrorKind::Network, "refused"));
    auto document = XmlDocument::parse("<path>http://api.test/slider</path>");
    slider->init(document->root());
    settle(500);
    EXPECT_FALSE(slider->spin_mc->visible());
    EXPECT_FALSE(slider->empty_mc->visible());
    EXPECT_TRUE(reports.empty());
}

TEST_F(ImageTitleMultiTest, FullDestroyEmptiesItAndIgnoresLatePictures) {
    platform::FakeHttpResponse slow =
        platform::FakeHttpResponse::answer(200, png(*banded(320, 200, 2, Bands::Vertical)));
    slow.delayMs = 300;
    fake.on(slideUrl(1), slow);
    auto document = XmlDocument::parse(slidesXml(3));
    slider->init(document->root());
    // At 100 ms the first picture is in, the second is under way with its 300 ms, and the third
    // has not been asked for.
    settle(100);

    slider->fullDestroy();
    // Runs past the moment the second picture would arrive, so a late answer has its chance to
    // bring a slide back.
    settle(1000);

    EXPECT_EQ(slider->slideCount(), 0u);
    EXPECT_EQ(slider->img_mc->numChildren(), 0u);
    // The cleared caption is a single space and not an empty string.
    EXPECT_EQ(title(), " ");
    EXPECT_FALSE(slider->currentData());
    EXPECT_DOUBLE_EQ(slider->bg_mc->alpha(), 1);
    EXPECT_DOUBLE_EQ(slider->status_mc->scaleX(), 0);
    EXPECT_TRUE(reports.empty()) << "the earlier pictures are not placed";
    EXPECT_FALSE(slider->timer()->running());
}

}  // namespace
