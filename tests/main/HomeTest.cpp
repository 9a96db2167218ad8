// The detail page base: the request rule, the success rule, where the picture puts the panel,
// and the tap rule.
#include <gtest/gtest.h>

#include "main/lx/HomePopup.h"

#include <ostream>

#include "main/lx/Home.h"
#include "main/lx/HomePopup.h"
#include "main/lx/Image.h"
#include "main/lx/ImageTitleMulti.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Shape.h"
#include "tests/main/DetailPageFixture.h"
#include "tests/main/ToolkitTestSupport.h"

namespace detailtest {
namespace {

using platform::JsonValue;

// An empty token stands for a guest; sent is the whole address expected on the wire.
struct RequestCase {
    const char* name;
    const char* url;
    const char* token;
    const char* sent;
};

// gtest finds this printer through the type's namespace, so it has to stay beside the struct.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeRequestRule : public DetailPageFixture,
                        public ::testing::WithParamInterface<RequestCase> {};

TEST_P(HomeRequestRule, TheTokenTravelsInThePlaceholderOrAsAVariable) {
    const RequestCase& c = GetParam();
    // The token is shared by the whole program and is read when the request is made, so it must be
    // set before build.
    IndexLX::TOKEN = c.token;
    auto page = exhibitPage();
    page->build(c.url);
    // The request goes out during build itself; no time has to pass before it can be read.
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests()[0].url, c.sent);
    EXPECT_EQ(fake.requests()[0].method, platform::HttpMethod::Get);
}

// Without a placeholder the token is appended, even when it is empty. With one, only the first is
// filled and nothing is appended, so a second [token] stays in the address as it is. Encoding
// turns "a/b c" into a%2Fb%20c, with the space as %20 and not as a plus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, HomeRequestRule,
    ::testing::Values(RequestCase{"NoPlaceholderGuest", "http://demo.test/e/1/", "",
                                  "http://demo.test/e/1/?token="},
                      RequestCase{"NoPlaceholderSignedIn", "http://demo.test/e/1/", "tok-1",
                                  "http://demo.test/e/1/?token=tok-1"},
                      RequestCase{"PlaceholderOnce", "http://demo.test/e/1/?t=[token]", "tok-1",
                                  "http://demo.test/e/1/?t=tok-1"},
                      RequestCase{"PlaceholderTwiceFillsTheFirst",
                                  "http://demo.test/e/[token]/?t=[token]", "tok-1",
                                  "http://demo.test/e/tok-1/?t=[token]"},
                      RequestCase{"PlaceholderGuest", "http://demo.test/e/1/?t=[token]", "",
                                  "http://demo.test/e/1/?t="},
                      RequestCase{"TokenIsPercentEncoded", "http://demo.test/e/1/?t=[token]",
                                  "a/b c", "http://demo.test/e/1/?t=a%2Fb%20c"}),
    [](const auto& info) { return std::string(info.param.name); });

// shown tells whether the record's title should reach the page, which is how the test sees that
// the answer was taken as a success.
struct SuccessCase {
    const char* name;
    int status;
    std::string body;
    bool shown;
};

void PrintTo(const SuccessCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeSuccessRule : public DetailPageFixture,
                        public ::testing::WithParamInterface<SuccessCase> {};

// Either sign is enough: a code of 200 in the body or an HTTP status of 200. The page must also
// stop loading and show its panel after a failure, so that it is not left waiting.
TEST_P(HomeSuccessRule, ACodeOf200OrAnHttp200IsASuccess) {
    const SuccessCase& c = GetParam();
    serve(kRecordUrl, c.body, c.status);
    auto page = exhibitPage();
    page->build(kRecordUrl);
    settle();
    // The title field stays empty until a record fills it, so its text stands for the whole
    // filling.
    EXPECT_EQ(!page->title_txt->text().empty(), c.shown);
    EXPECT_TRUE(page->panel_mc->visible()) << "the panel shows either way";
    EXPECT_TRUE(page->data().isObject()) << "the page always holds an object";
    EXPECT_FALSE(page->loading());
}

// Each answer carries the same record under a different code, so only the two signs decide. With
// HTTP 500 the code may be the number 200 or the text "200". The last case has a good status but
// no record to show, so its title stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, HomeSuccessRule,
    ::testing::Values(
        SuccessCase{"CodeAsNumber", 500, exhibitAnswer(), true},
        SuccessCase{"CodeAsText", 500,
                    R"({"code":"200","data":)" + json(exhibitAnswer())["data"].dump() + "}", true},
        SuccessCase{"Http200WithCode500", 200,
                    R"({"code":500,"data":)" + json(exhibitAnswer())["data"].dump() + "}", true},
        SuccessCase{"NeitherIsAFailure", 500,
                    R"({"code":500,"data":)" + json(exhibitAnswer())["data"].dump() + "}", false},
        SuccessCase{"BodyThatIsNotJson", 200, "<html><body>Bad Gateway</body></html>", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The HTTP status here is a success, yet there is no record to read. The page falls back to an
// empty object, so later reads by key still work, and the preloader is taken away because no
// picture will come.
TEST_F(DetailPageFixture, ABodyThatIsNotJsonLeavesAnEmptyObjectAndNoPicture) {
    serve(kRecordUrl, "<html>oops</html>");
    auto page = exhibitPage();
    page->build(kRecordUrl);
    settle();
    EXPECT_TRUE(page->data().isObject());
    EXPECT_TRUE(page->data().empty());
    EXPECT_FALSE(page->preloader_mc->visible());
    EXPECT_FALSE(page->bpanel_mc->visible());
}

// A width of 0 means that no picture is served. panelY is the height at which the panel should
// come to rest.
struct PictureCase {
    const char* name;
    std::string image;  // the record's image, as JSON
    int width;
    int height;
    double panelY;
    bool picture;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs on the full exhibit page, because the panel's place depends on that page's design as well
// as on the picture.
class HomePicturePlacement : public DetailPageFixture,
                             public ::testing::WithParamInterface<PictureCase> {};

TEST_P(HomePicturePlacement, AShortPicturePullsThePanelUpATallOneRunsUnderIt) {
    const PictureCase& c = GetParam();
    // A case without a picture registers no route for one.
    if (c.width > 0) servePicture(kPictureUrl, c.width, c.height);
    // The case's image replaces the one in the standard record; the other values stay as they are.
    serve(kRecordUrl, exhibitAnswer(R"({"image":)" + c.image + "}"));
    auto page = exhibitPage();
    page->build(kRecordUrl);
    settle();
    EXPECT_EQ(page->picture() != nullptr, c.picture);
    EXPECT_DOUBLE_EQ(page->panel_mc->y(), c.panelY);
    EXPECT_FALSE(page->preloader_mc->visible());
    if (c.picture) {
        // The picture fills the page's width of 640 from the left edge, whatever width it was
        // served with.
        EXPECT_DOUBLE_EQ(page->picture()->width(), 640);
        EXPECT_DOUBLE_EQ(page->picture()->x(), 0);
    }
}

// The panel rests one pixel below the picture but never lower than 400. 640 by 300 gives 301; 320
// by 100 is doubled to 640 by 200 and gives 201; 500 high would give 501, so the panel stays at
// 400 and the picture runs under it. The image may also be plain text holding the address.
INSTANTIATE_TEST_SUITE_P(
    Cases, HomePicturePlacement,
    ::testing::Values(
        PictureCase{"Wide640x300", R"({"src":"http://demo.test/img/ex101.jpg"})", 640, 300, 301,
                    true},
        PictureCase{"ScaledToThePageWidth", R"({"src":"http://demo.test/img/ex101.jpg"})", 320, 100,
                    201, true},
        PictureCase{"TallerThanTheArea", R"({"src":"http://demo.test/img/ex101.jpg"})", 640, 500,
                    400, true},
        PictureCase{"EmptySrc", R"({"src":""})", 0, 0, 400, false},
        PictureCase{"TextUrl", R"("http://demo.test/img/ex101.jpg")", 640, 300, 301, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two pictures differ in height, 100 and 300, so the wrong one would show at once: it would
// put the panel at 101 instead of 301.
TEST_F(DetailPageFixture, APictureOfAnEarlierRecordIsIgnored) {
    const std::string late = "http://demo.test/img/late.jpg";
    // The answer is built by hand because it needs a delay, and the lambda is called on the spot
    // to hand over the finished response.
    fake.on(late, [] {
        auto response = platform::FakeHttpResponse::answer(
            200,
            toolkittest::png(*toolkittest::banded(640, 100, 2, toolkittest::Bands::Horizontal)));
        // Half a second is longer than the 50 ms before the second build and shorter than the 1000
        // ms after it, so the old picture arrives while the new record is already shown.
        response.delayMs = 500;
        return response;
    }());
    servePicture(kPictureUrl, 640, 300);
    serve("http://demo.test/exhibits/1/", exhibitAnswer(R"({"image":{"src":")" + late + "\"}}"));
    serve(kRecordUrl, exhibitAnswer());
    auto page = exhibitPage();
    page->build("http://demo.test/exhibits/1/");
    // Long enough for the first record to arrive and ask for its picture, but not for that picture
    // to come back.
    settle(50);
    page->build(kRecordUrl);
    settle(1000);
    ASSERT_TRUE(page->picture());
    EXPECT_DOUBLE_EQ(page->picture()->height(), 300) << "the current record's picture";
    EXPECT_DOUBLE_EQ(page->panel_mc->y(), 301);
}

// The first request and ten repeats make eleven. After that the page gives up and leaves the
// preloader on its second frame.
TEST_F(DetailPageFixture, ElevenRequestsWithoutANetworkThenTheFailureLookStays) {
    fake.on(kRecordUrl,
            platform::FakeHttpResponse::failure(platform::HttpErrorKind::Network, "unreachable"));
    auto page = exhibitPage();
    page->build(kRecordUrl);
    settle(1000);
    EXPECT_EQ(fake.requests().size(), 11u);
    EXPECT_EQ(page->preloader_mc->currentFrame(), 2);
    // Another second passes to show that the repeats have really ended and were not just spaced
    // further apart.
    settle(1000);
    EXPECT_EQ(fake.requests().size(), 11u) << "nothing more after the eleventh failure";
}

TEST_F(DetailPageFixture, ARepeatThatSucceedsShowsTheRecord) {
    // The latest route wins while it lasts: three failures, then the record.
    serve(kRecordUrl, exhibitAnswer());
    // The 3 limits this route to three answers; after them the route registered before it takes
    // over again.
    fake.on(kRecordUrl, platform::FakeHttpResponse::failure(platform::HttpErrorKind::Io, "io"), 3);
    servePicture(kPictureUrl, 640, 300);
    auto page = exhibitPage();
    page->build(kRecordUrl);
    settle(1000);
    // 3 failures + 1 record + 1 picture = 5, so a repeat that succeeds also ends the series.
    EXPECT_EQ(fake.requests().size(), 5u) << "three failures, the record, the picture";
    EXPECT_EQ(page->title_txt->text(), "LIGHT AND MATTER");
    EXPECT_TRUE(page->picture());
}

// A base page with a hand-made panel: btn0, btn1, btn2, btn12, a text field, a disabled button
// and a tile that carries a record.
class TapPage : public Home {
public:
    std::shared_ptr<Image> tile;
    // Puts a part among the page's buttons by hand, for parts that the fixture hangs in after
    // onDesignBuilt has run.
    void add(const std::shared_ptr<platform::DisplayObject>& part) { buttons.push_back(part); }
};

// Makes a 100 by 100 target with its upper left corner at x and y. The name matters, because the
// page takes the reported id from it.
std::shared_ptr<platform::Shape> square(const char* name, double x, double y) {
    auto shape = std::make_shared<platform::Shape>();
    shape->setName(name);
    shape->beginFill(0x888888, 1);
    shape->drawRect(0, 0, 100, 100);
    shape->endFill();
    shape->setX(x);
    shape->setY(y);
    return shape;
}

class HomeTapRule : public DetailPageFixture {
protected:
    // The order is part of the set-up: named parts first, then onDesignBuilt, then the stage, init
    // and showMe. Recording starts last, when the page is ready for taps.
    void SetUp() override {
        DetailPageFixture::SetUp();
        page = std::make_shared<TapPage>();
        auto panel = std::make_shared<platform::Container>();
        panel->setName("panel_mc");
        panel->addChild(square("btn0", 0, 0));
        panel->addChild(square("btn1", 120, 0));
        panel->addChild(square("btn2", 240, 0));
        panel->addChild(square("btn12", 360, 0));
        page->addChild(panel);
        // The page is not built from a symbol, so this is called by hand once the panel and its
        // four buttons can be found by name.
        page->onDesignBuilt();
        auto field = std::make_shared<platform::TextField>();
        field->setName("author_txt");
        field->setText("BY: SOMEONE");
        field->setWidth(100);
        field->setY(200);
        panel->addChild(field);
        page->add(field);
        // It has the name of a normal button, so only its being untouchable can keep it silent.
        auto disabled = square("btn9", 0, 400);
        disabled->setTouchable(false);
        panel->addChild(disabled);
        page->add(disabled);
        page->tile = platform::DesignLibrary::instance().build<Image>("Image");
        page->tile->setName("img1_mc");
        page->tile->setY(600);
        page->tile->setVisible(true);
        // The record is what sets the tile apart from the plain buttons: with it, a tap reports
        // the record and not a name.
        page->tile->conf = JsonValue(json(R"({"id": 5})"));
        panel->addChild(page->tile);
        page->add(page->tile);
        panel->setVisible(true);
        host.stage().addChild(page);
        page->init(640, 1136, 1136, 1);
        page->showMe();
        record(*page);
    }
    std::shared_ptr<TapPage> page;
};

// The id is all that follows "btn", not a single digit: x 410 falls in btn12, which spans 360 to
// 460, and reports "12". The selection keeps the last id.
TEST_F(HomeTapRule, APressAndReleaseOnOneControlReportsItsName) {
    tap(50, 50);
    tap(410, 50);
    EXPECT_EQ(reportsOf(BMEvent::POINTS_SELECT),
              (std::vector<std::string>{R"({from: (object), id: "0", misc: null})",
                                        R"({from: (object), id: "12", misc: null})"}));
    EXPECT_EQ(page->selection(), "12");
}

// The press at 170 is on btn1, from 120 to 220, and the release at 290 is on btn2, from 240 to
// 340. Neither may be reported, since a tap needs both on one control.
TEST_F(HomeTapRule, AReleaseOnAnotherControlReportsNothing) {
    host.pointerDown(170, 50);
    host.advance(16);
    host.pointerMove(290, 50);
    host.pointerUp(290, 50);
    host.advance(16);
    EXPECT_TRUE(reports.empty());
}

// Both parts are in the button list and both taps hit their area: the field starts at y 200, the
// disabled square at 400. Being listed is therefore not enough to be pressed.
TEST_F(HomeTapRule, ATextFieldOrADisabledButtonIsNeverPressed) {
    tap(40, 210);
    tap(50, 450);
    EXPECT_TRUE(reports.empty());
}

// The tile's record goes out under info with the fromHome mark. The count of one shows that no
// second report with the tile's name follows.
TEST_F(HomeTapRule, AControlWithARecordReportsOnlyTheRecord) {
    const platform::Point at = centreOf(*page->tile);
    tap(at.x, at.y);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.json("info"), json(R"({"id": 5})"));
    EXPECT_TRUE(reports[0].params.isTrue("fromHome"));
    EXPECT_TRUE(reports[0].params.isFrom(page.get()));
}

}  // namespace
}  // namespace detailtest

namespace detailtest {
namespace {

// A base page of an older record shape, with the picture slider.
class SliderPage : public DetailPageFixture {
protected:
    // The slider has to be named and added before onDesignBuilt, so that the page can take it up
    // as its slider_mc.
    void SetUp() override {
        DetailPageFixture::SetUp();
        page = std::make_shared<TapPage>();
        auto panel = std::make_shared<platform::Container>();
        panel->setName("panel_mc");
        panel->setY(420);
        page->addChild(panel);
        auto slider = platform::DesignLibrary::instance().build("ImageTitleMulti");
        // A failed ASSERT in SetUp also keeps the test body from running, so the test does not go
        // on with a page that was never made.
        ASSERT_TRUE(slider);
        slider->setName("slider_mc");
        page->addChild(slider);
        page->onDesignBuilt();
        host.stage().addChild(page);
        page->init(640, 1136, 1136, 1);
        page->showMe();
        record(*page);
    }
    std::shared_ptr<TapPage> page;
};

// The loading goes in steps: the record gives only the address of a slide list, the list gives the
// slides, and each slide gives its picture.
TEST_F(SliderPage, ASlideListFillsTheSliderAndASideZoneReportsTheCurrentItem) {
    IndexLX::TOKEN = "tok-1";
    ASSERT_TRUE(page->slider_mc);
    serve("http://demo.test/older/", answerWith(json(R"({"slider":"http://demo.test/slides/"})")));
    serve("http://demo.test/slides/",
          R"({"data":[{"id":7,"title":"First","image":{"src":"http://demo.test/img/s7.png"}},
                      {"id":8,"title":"Second","image":{"src":"http://demo.test/img/s8.png"}}]})");
    servePicture("http://demo.test/img/s7.png", 640, 400);
    servePicture("http://demo.test/img/s8.png", 640, 400);
    page->loadList("http://demo.test/older/");
    // One wait has to cover the record, the list that is asked for only after it, and the pictures
    // after that.
    settle(600);
    auto slides = requestsTo("http://demo.test/slides/");
    ASSERT_EQ(slides.size(), 1u);
    // The address of the slide list follows the same token rule as the record's: it has no
    // placeholder, so the token is appended.
    EXPECT_EQ(slides[0].url, "http://demo.test/slides/?token=tok-1");
    EXPECT_FALSE(page->preloader_mc->visible());
    EXPECT_TRUE(page->slider_mc->visible());
    ASSERT_EQ(page->slider_mc->slideCount(), 2u);
    // The side zone is tapped where it lies on the stage at that moment, so the test does not
    // depend on the slider's layout.
    const platform::Point zone = centreOf(*page->slider_mc->left_mc);
    tap(zone.x, zone.y);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().params.string("id"), std::optional<std::string>("view-exhibit"));
    // Here data holds a nested parameter set, unlike the welcome card's choice, whose data is
    // plain JSON. It is read by its type, and the pointer is checked before use.
    const auto* current = reports.back().params.get<BMParams>("data");
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->has("fullData"));
}

}  // namespace
}  // namespace detailtest

namespace detailtest {
namespace {

// The page passes on the card's event as its own report. The card is never shown here, since the
// event is sent from it directly and no tap is needed.
TEST_F(DetailPageFixture, TheWelcomeCardLiesOverThePageAndItsTileChoiceIsPassedOn) {
    auto page = std::make_shared<TapPage>();
    auto panel = std::make_shared<platform::Container>();
    panel->setName("panel_mc");
    page->addChild(panel);
    auto card = platform::DesignLibrary::instance().build<HomePopup>("HomePopup");
    ASSERT_TRUE(card);
    card->setName("popup_mc");
    page->addChild(card);
    page->onDesignBuilt();
    host.stage().addChild(page);
    page->init(640, 1136, 1136, 1);
    // The card was added to the page, but after init its parent is the page's own parent, here the
    // stage.
    EXPECT_EQ(card->parent(), &host.stage());
    record(*page);
    BMParams choice;
    // The choice carries only the record; the id "view-exhibit" in the report below is added by
    // the page.
    choice.set("data", json(R"({"id": 104, "name": "Night Garden"})"));
    BMEvent event(BMEvent::POINTS_SELECT, choice);
    card->dispatchEvent(event);
    // One report for one choice: the card's event is not also heard a second time.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.describe(),
              R"({data: {"id":104,"name":"Night Garden"}, id: "view-exhibit"})");
}

}  // namespace
}  // namespace detailtest
