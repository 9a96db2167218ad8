// The galleries-near window, which no route opens, against the demo server through the
// controller's own opener; and its look.
#include <gtest/gtest.h>

#include <filesystem>

#include "main/lx/GalleriesNearWin.h"
#include "platform/display/TextField.h"
#include "tests/main/DetailDemoFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

using platform::JsonValue;

// Fixture that gathers what the window dispatches in selected and closes, so a test can still
// check the reports after the window has gone. Both stay at their start values until listen() is
// called.
class GalleriesNear : public detaildemo::DetailDemo {
protected:
    GalleriesNearWin& window() { return *controller().galleriesNearPage(); }
    // Waits for the end of loading, then runs 400 ms more of frames before anything is measured. A
    // failed ASSERT here ends this helper, not the calling test.
    void open() {
        controller().goGalleriesNear();
        ASSERT_TRUE(waitFor([&] { return !window().loading(); }));
        host.advance(400);
    }
    // A row without an info_txt field is skipped, so it shows up as a shorter list and not as an
    // empty text.
    std::vector<std::string> rowTexts() {
        std::vector<std::string> texts;
        for (const auto& row : window().rows())
            if (auto field = platform::child<platform::TextField>(*row, "info_txt"))
                texts.push_back(field->text());
        return texts;
    }
    void listen() {
        window().addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event& event) {
            // The cast is unchecked: it relies on the window dispatching a BMEvent under this
            // type.
            selected.push_back(static_cast<BMEvent&>(event).params.json("gallery_id"));
        });
        window().addEventListener(BMEvent::WIN_CLOSE, [this](platform::Event&) { ++closes; });
    }
    std::vector<JsonValue> selected;
    int closes = 0;
};

// One server answer and the view it must lead to. An empty fault would inject nothing and leave
// the server to its own answer.
struct AnswerCase {
    const char* name;
    const char* fault;
    std::size_t rows;
    bool empty;
    bool error;
};

class GalleriesNearAnswer : public GalleriesNear, public testing::WithParamInterface<AnswerCase> {};

TEST_P(GalleriesNearAnswer, ShowsRowsTheEmptyViewOrTheErrorView) {
    // The fault has to be in place before open(), which sends the request.
    if (*GetParam().fault) inject(GetParam().fault);
    open();
    EXPECT_EQ(window().rows().size(), GetParam().rows);
    EXPECT_EQ(window().empty_mc->visible(), GetParam().empty);
    EXPECT_EQ(window().error_mc->visible(), GetParam().error);
    EXPECT_EQ(window().info2_mc->visible(), GetParam().rows > 0);
    EXPECT_FALSE(window().preloader_mc->visible());
}

// Six records for four rows. The ids run 3, 5, 4, so rows sorted by id would not match the order
// of the answer.
const char* kSix = R"({"route":"galleries-near/src","kind":"body","count":1,"body":{"data":[
    {"id":3,"title":"North Hall"},{"id":5,"title":"The Loft Space"},{"id":4,"title":"Atelier Verde"},
    {"id":6,"title":"Galerie Sud"},{"id":7,"title":"Seventh"},{"id":8,"title":"Eighth"}]}})";

INSTANTIATE_TEST_SUITE_P(
    GalleriesNear, GalleriesNearAnswer,
    testing::Values(
        AnswerCase{"six_give_four", kSix, 4, false, false},
        AnswerCase{"none",
                   R"({"route":"galleries-near/src","kind":"body","count":1,"body":{"data":[]}})",
                   0, true, false},
        AnswerCase{"status_500",
                   R"({"route":"galleries-near/src","kind":"status","status":500,"count":1})", 0,
                   false, true},
        AnswerCase{"dropped", R"({"route":"galleries-near/src","kind":"drop"})", 0, false, true}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

void PrintTo(const AnswerCase& test, std::ostream* out) {
    *out << test.name;
}

TEST_F(GalleriesNear, RowsAreNumberedAndATapClosesTheWindowAndReportsTheGallery) {
    inject(kSix);
    listen();
    open();
    // The number is the row's place from 1, not the id, and the title is put in capitals with
    // GALLERY added: id 5, "The Loft Space", becomes "2. THE LOFT SPACE GALLERY".
    EXPECT_EQ(rowTexts(),
              (std::vector<std::string>{"1. NORTH HALL GALLERY", "2. THE LOFT SPACE GALLERY",
                                        "3. ATELIER VERDE GALLERY", "4. GALERIE SUD GALLERY"}));
    EXPECT_DOUBLE_EQ(window().rows()[1]->y(),
                     GalleriesNearWin::POINTS_START_Y + window().rows()[0]->height());
    EXPECT_DOUBLE_EQ(window().rows()[0]->x(), GalleriesNearWin::POINTS_START_X);
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/galleries-near.png"));

    // The third row holds the third record of the answer, whose id is 4.
    tapPart(*platform::findChild(*window().rows()[2], "btn"));
    EXPECT_FALSE(window().visible());
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].asInt(), 4);
    EXPECT_EQ(closes, 1);
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::GALLERY_INFO) << "a numeric id opens the gallery";
}

TEST_F(GalleriesNear, TheDimmerAndTheCloseButtonCloseWithoutAReportEveryTime) {
    listen();
    // The second round shows that a window closed by its dimmer opens again and still reports.
    // With the cross button after the loop that makes 3 closes.
    for (int round = 0; round < 2; ++round) {
        open();
        ASSERT_TRUE(window().visible());
        host.click(20, 20);
        host.advance(50);
        EXPECT_FALSE(window().visible()) << "round " << round;
    }
    open();
    tapPart(*window().cross_btn);
    EXPECT_FALSE(window().visible());
    EXPECT_EQ(closes, 3);
    EXPECT_TRUE(selected.empty());
}

TEST_F(GalleriesNear, ASecondBuildDropsTheRequestStillRunningAndItsRows) {
    inject(R"({"route":"galleries-near/src","kind":"hold","count":1})");
    controller().goGalleriesNear();
    // Lets the first request reach the server and use up the hold, so that the next injected
    // answer goes to the second request.
    idle(20);
    ASSERT_TRUE(window().loading());
    inject(
        R"({"route":"galleries-near/src","kind":"body","count":1,"body":{"data":[{"id":5,"title":"Loft"}]}})");
    controller().goGalleriesNear();
    ASSERT_TRUE(waitFor([&] { return !window().loading(); }));
    // The first answer is let go, had it not been dropped with its connection.
    platform::TestServerControl::release(detaildemo::demoServer().baseUrl(), "galleries-near/src");
    // Time for the released answer to do harm. Had its rows been kept, the list would hold more
    // than the one Loft row.
    idle(40);
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"1. LOFT GALLERY"});
}

}  // namespace
