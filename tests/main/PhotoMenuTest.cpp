/*
 * Each test places the overlay on a test stage, lays it out hidden, then drives it with showMe,
 * hideMe, presses and simulated time, and checks alpha, visibility and recorded reports. The
 * moments checked are sums of a delay, a stagger step and a fade length: buttons start 1/14 s
 * apart on the way in and 1/16 s apart on the way out. The menu takes presses only between the end
 * of its whole entrance and the start of its exit, so a test of a working press waits for
 * reacting() first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/PhotoMenu.h"
#include "tests/main/OlderOverlaysFixture.h"
#include "tests/support/CaseName.h"

// The older guide's photo menu: its staggered fades, the press that misses every button, and
// the two reports.

namespace {

// A margin of one frame, used to look just before a fade starts and just after it ends.
constexpr double FRAME = 1.0 / 60;

class PhotoMenuFixture : public OlderOverlaysFixture<PhotoMenu> {
protected:
    void SetUp() override {
        OlderOverlaysFixture::SetUp();
        place("PhotoMenu");
        overlay->resizeMe(640, 1136, 1);
        // Both types are recorded, so a test that expects one report or none also fails when the
        // other one arrives.
        record(*overlay, {BMEvent::ROLL_SELECT, BMEvent::CAM_SELECT});
    }
    double alphaOf(const std::string& button) const {
        return part("buttons_mc/" + button)->alpha();
    }
    // With no delay the menu reacts after 3/14 + 1/8 = 0.339 s, so half a second is enough. A
    // failed ASSERT returns from this helper only; the calling test goes on.
    void shownAndReacting() {
        overlay->showMe();
        seconds(0.5);
        ASSERT_TRUE(overlay->reacting());
    }
};

TEST_F(PhotoMenuFixture, StartsHiddenWithItsButtonsClear) {
    EXPECT_FALSE(overlay->visible());
    EXPECT_FALSE(overlay->reacting());
    for (const char* button : {"take_btn", "choose_btn", "cancel_btn"})
        EXPECT_DOUBLE_EQ(alphaOf(button), 0) << button;
}

TEST_F(PhotoMenuFixture, ALayoutAfterAPlacementThatShowedItKeepsItHidden) {
    // What an instance without visible="false" in a host's design does after construction.
    overlay->setVisible(true);
    // Visibility and touch are both on before the layout, so the checks below prove that resizeMe
    // itself turns them off.
    overlay->setChildrenTouchable(true);
    overlay->resizeMe(640, 1136, 1);
    EXPECT_FALSE(overlay->visible());
    EXPECT_FALSE(overlay->childrenTouchable());
}

struct FadeCase {
    const char* name;
    bool showing;
    const char* button;
    double start;  // seconds after the call, which passes a delay of 0.5
    double length;
};

class PhotoMenuFades : public PhotoMenuFixture, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(PhotoMenuFades, EachButtonFadesInItsTurn) {
    const FadeCase& row = GetParam();
    if (row.showing) {
        overlay->showMe(0.5);
    } else {
        // A fade out starts from alpha 1, so the menu has to be fully in before hideMe is called;
        // row.start then counts from hideMe.
        shownAndReacting();
        overlay->hideMe(0.5);
    }
    const double from = row.showing ? 0 : 1;
    const double to = row.showing ? 1 : 0;
    // The three waits add up to start + length + one frame. For cancel_btn fading in they stop at
    // 0.483 s, 0.5625 s and 0.642 s, and its fade runs from 0.5 s to 0.625 s.
    seconds(row.start - FRAME);
    EXPECT_DOUBLE_EQ(alphaOf(row.button), from) << "not before its start";
    seconds(FRAME + row.length / 2);
    EXPECT_NEAR(alphaOf(row.button), 0.5, 0.15) << "half way through its fade";
    seconds(row.length / 2 + FRAME);
    EXPECT_DOUBLE_EQ(alphaOf(row.button), to);
}

// Showing runs from cancel_btn to take_btn and hiding runs the other way, each with its own step
// and fade length. For example, choose_btn starts to fade in at 0.5 + 1/14 = 0.571 s.
INSTANTIATE_TEST_SUITE_P(
    Table, PhotoMenuFades,
    ::testing::Values(FadeCase{"in cancel first", true, "cancel_btn", 0.5, 1.0 / 8},
                      FadeCase{"in choose second", true, "choose_btn", 0.5 + 1.0 / 14, 1.0 / 8},
                      FadeCase{"in take last", true, "take_btn", 0.5 + 2.0 / 14, 1.0 / 8},
                      FadeCase{"out take first", false, "take_btn", 0.5, 1.0 / 12},
                      FadeCase{"out choose second", false, "choose_btn", 0.5 + 1.0 / 16, 1.0 / 12},
                      FadeCase{"out cancel last", false, "cancel_btn", 0.5 + 2.0 / 16, 1.0 / 12}),
    testsupport::CaseName());

TEST_F(PhotoMenuFixture, ShowsAtOnceAndReactsOnlyOnceTheLastButtonIsIn) {
    overlay->showMe(0.5);
    EXPECT_TRUE(overlay->visible());
    EXPECT_TRUE(overlay->watchingPresses()) << "presses are watched from the start";
    // Three steps, not two: the last fade ends at 0.5 + 2/14 + 1/8 = 0.768 s, and the menu reacts
    // one step later, at 0.839 s. The checks stand 5 ms to either side.
    const double reacting = 0.5 + 3.0 / 14 + 1.0 / 8;
    seconds(reacting - 0.005);
    EXPECT_FALSE(overlay->reacting());
    seconds(0.01);
    EXPECT_TRUE(overlay->reacting());
}

TEST_F(PhotoMenuFixture, HideStopsReactingAtOnceAndHidesAfterTheLastFade) {
    shownAndReacting();
    overlay->hideMe(0.25);
    EXPECT_FALSE(overlay->reacting());
    EXPECT_FALSE(overlay->watchingPresses());
    // The last button is clear at 0.25 + 2/16 + 1/12 = 0.458 s, but the menu stays visible for one
    // more step of 1/16 s, until 0.521 s.
    const double hidden = 0.25 + 3.0 / 16 + 1.0 / 12;
    seconds(hidden - 0.005);
    EXPECT_TRUE(overlay->visible());
    seconds(0.01);
    EXPECT_FALSE(overlay->visible());
}

TEST_F(PhotoMenuFixture, APressOnTheBackHidesTheMenuWithoutAReport) {
    shownAndReacting();
    host->click(320, 200);
    EXPECT_FALSE(overlay->reacting());
    // An exit without delay takes 3/16 + 1/12 = 0.271 s, so it is over by now.
    seconds(0.5);
    EXPECT_FALSE(overlay->visible());
    EXPECT_TRUE(reports.empty());
}

TEST_F(PhotoMenuFixture, APressOnAButtonStillFadingInNeitherHidesNorReports) {
    overlay->showMe();
    // At 0.1 s take_btn has not even begun its fade, which starts at 2/14 = 0.143 s. The press
    // must be dropped, not kept for later: at 0.6 s the menu is reacting and still has nothing to
    // report.
    seconds(0.1);
    tap(*part("buttons_mc/take_btn"));
    seconds(0.5);
    EXPECT_TRUE(overlay->visible());
    EXPECT_TRUE(overlay->reacting());
    EXPECT_TRUE(reports.empty());
}

struct ButtonCase {
    const char* name;
    const char* button;
    // Report types expected after the tap, in order; empty for a button that only closes the menu.
    std::vector<std::string> reports;
};

class PhotoMenuButtons : public PhotoMenuFixture,
                         public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PhotoMenuButtons, EachButtonHidesTheMenuAndSaysWhatItChose) {
    shownAndReacting();
    tap(*part(std::string("buttons_mc/") + GetParam().button));
    // No time passes between the tap and this check, so the report has to come with the press and
    // not after the fades.
    EXPECT_EQ(reportTypes(), GetParam().reports);
    for (const auto& report : reports)
        EXPECT_TRUE(report.params.empty());
    EXPECT_FALSE(overlay->reacting());
    seconds(0.5);
    EXPECT_FALSE(overlay->visible());
    host->click(320, 200);
    EXPECT_EQ(reportTypes(), GetParam().reports) << "a hidden menu takes no press";
}

INSTANTIATE_TEST_SUITE_P(Table, PhotoMenuButtons,
                         ::testing::Values(ButtonCase{"take", "take_btn", {BMEvent::CAM_SELECT}},
                                           ButtonCase{
                                               "choose", "choose_btn", {BMEvent::ROLL_SELECT}},
                                           ButtonCase{"cancel", "cancel_btn", {}}),
                         testsupport::CaseName());

TEST_F(PhotoMenuFixture, TheBackCoversTheScreenAndTheButtonsStandAboveTheBottom) {
    // The scale is 1.6875, so the group is 1012.5 wide and starts at x = 33.75. The gap of 10
    // below it is in stage pixels and does not grow with the scale.
    const double scale = 1080.0 / 640;
    overlay->resizeMe(1080, 1920, scale);
    const platform::Rect back = part("bg_mc")->getBounds(host->stage());
    EXPECT_DOUBLE_EQ(back.width, 1080);
    EXPECT_DOUBLE_EQ(back.height, 1920);
    const platform::Rect group = part("buttons_mc")->getBounds(host->stage());
    EXPECT_NEAR(group.width, 600 * scale, 1e-9);
    EXPECT_NEAR(group.x, (1080 - 600 * scale) / 2, 1e-9);
    EXPECT_NEAR(group.y + group.height, 1920 - 10, 1e-9);
}

TEST_F(PhotoMenuFixture, TheMenuOverAPageAsTheUserSeesIt) {
    auto page = platform::DesignLibrary::instance().build("TestScene");
    ASSERT_TRUE(page);
    // Index 0 puts the page beneath the menu, so the reference picture shows the menu drawn over
    // it.
    host->stage().addChildAt(page, 0);
    overlay->showMe();
    seconds(0.5);
    matchesReference("photo-menu");
}

}  // namespace
