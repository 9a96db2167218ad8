/*
 * Drives the side panel on a test stage: each test starts from a laid-out overlay, moves the clock
 * on and reads the positions, the visibility and the reports that result. A time limit is pinned
 * by looking just before it and just after it, so the small waits are part of what is tested.
 * Tests that need an open panel go through openThePanel(), which checks that the slide has ended.
 * Two tables cover the repeated pointer check and the two buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/RightMenu.h"
#include "tests/main/OlderOverlaysFixture.h"
#include "tests/support/CaseName.h"

// The older guide's side panel: its tab, the slide out and back, the 20 s check against the
// resting pointer, and the two reports.

namespace {

class RightMenuFixture : public OlderOverlaysFixture<RightMenu> {
protected:
    // With scale 1 the overlay's units equal stage units and its edge lies at x 640, which leaves
    // the fixed point (100, 100) of the tests well outside the panel.
    void SetUp() override {
        OlderOverlaysFixture::SetUp();
        place("RightMenu");
        overlay->resizeMe(640, 1136, 1);
        record(*overlay, {BMEvent::POINTS_SELECT});
    }
    double panelX() const { return part("mc_mc")->x(); }
    bool tabShown() const { return part("icon_btn")->visible(); }
    // The layout alone leaves the tab hidden and the overlay deaf, so showMe() and a wait for the
    // fade have to come before the tap. The second wait of 0.2 s is longer than the slide of 1/8
    // s, so the panel is at rest when its place is checked.
    void openThePanel() {
        overlay->showMe();
        seconds(0.2);
        tap(*part("icon_btn"));
        seconds(0.2);
        ASSERT_TRUE(overlay->opened());
        ASSERT_DOUBLE_EQ(panelX(), overlay->openX());
    }
    // A stage point on the open panel's own back, away from its buttons.
    platform::Point onThePanel() const {
        // The bounds are asked for in stage coordinates because the pointer calls of host take
        // stage points.
        const platform::Rect panel = part("mc_mc")->getBounds(host->stage());
        return {panel.x + 10, panel.y + panel.height - 8};
    }
};

TEST_F(RightMenuFixture, LaidOutAtTheRightEdgeVisibleButClosedAndDeaf) {
    overlay->resizeMe(1080, 1920, 1.6875);
    EXPECT_DOUBLE_EQ(overlay->x(), 1080);
    // The place scales with the height: 420 of 1136 units gives about 709.9 on a stage 1920 high.
    EXPECT_DOUBLE_EQ(overlay->y(), 1920 * 420.0 / 1136);
    EXPECT_DOUBLE_EQ(overlay->scaleX(), 1.6875);
    EXPECT_TRUE(overlay->visible());
    EXPECT_FALSE(tabShown());
    EXPECT_DOUBLE_EQ(panelX(), part("mc_mc")->width() + 1) << "closed: past the right edge";
    EXPECT_LT(overlay->openX(), 0) << "open: its design place, left of the edge";
    EXPECT_FALSE(overlay->reacting());
}

TEST_F(RightMenuFixture, ShowFadesTheTabInAfterItsDelayAndReactsAfterTheFade) {
    overlay->setVisible(false);
    overlay->showMe(0.5);
    EXPECT_TRUE(overlay->showed());
    // The delay is 0.5 s, so 0.49 s shows nothing, 0.51 s is inside the fade, and 1/12 s later the
    // fade is over.
    seconds(0.49);
    EXPECT_FALSE(overlay->visible());
    EXPECT_DOUBLE_EQ(part("icon_btn")->alpha(), 0);
    seconds(0.02);
    EXPECT_TRUE(overlay->visible());
    EXPECT_FALSE(overlay->reacting());
    seconds(1.0 / 12);
    EXPECT_TRUE(overlay->reacting());
    EXPECT_DOUBLE_EQ(part("icon_btn")->alpha(), 0.85);
    overlay->showMe(0.5);
    EXPECT_DOUBLE_EQ(part("icon_btn")->alpha(), 0.85) << "a second show changes nothing";
    EXPECT_TRUE(overlay->reacting());
}

TEST_F(RightMenuFixture, HideClosesAtOnceAndTakesTheWholeAwayATenthLater) {
    openThePanel();
    overlay->hideMe(2);
    EXPECT_FALSE(overlay->showed());
    EXPECT_FALSE(overlay->reacting());
    EXPECT_FALSE(overlay->opened());
    // The looks at 0.09 s and 0.11 s lie on either side of the tenth. If the 2 s argument counted,
    // the second look would still find the overlay visible.
    seconds(0.09);
    EXPECT_TRUE(overlay->visible()) << "the delay argument has no effect";
    seconds(0.02);
    EXPECT_FALSE(overlay->visible());
    EXPECT_FALSE(tabShown());
    seconds(0.2);
    EXPECT_FALSE(tabShown()) << "the end of the slide does not bring the tab back";
    EXPECT_DOUBLE_EQ(panelX(), overlay->closedX());
}

TEST_F(RightMenuFixture, HideWhenNotShownChangesNothing) {
    overlay->hideMe();
    seconds(0.2);
    EXPECT_TRUE(overlay->visible()) << "still as the layout left it";
}

TEST_F(RightMenuFixture, TheTabSlidesThePanelOutAndAPressOutsideSlidesItBack) {
    overlay->showMe();
    seconds(0.2);
    tap(*part("icon_btn"));
    EXPECT_FALSE(tabShown());
    seconds(1.0 / 8 + 0.02);
    EXPECT_DOUBLE_EQ(panelX(), overlay->openX());

    const platform::Point panel = onThePanel();
    host->click(panel.x, panel.y);
    EXPECT_TRUE(overlay->opened()) << "a press on the panel keeps it open";
    host->pointerDown(100, 100);
    host->pointerUp(100, 100);
    EXPECT_FALSE(overlay->opened());
    EXPECT_FALSE(tabShown());
    // The slide takes 0.125 s. At 0.105 s it still runs and at 0.145 s it is over, so the tab has
    // to return with the end of the slide and not with the press.
    seconds(1.0 / 8 - 0.02);
    EXPECT_FALSE(tabShown());
    seconds(0.04);
    EXPECT_TRUE(tabShown()) << "the tab is back once the panel is in";
    EXPECT_DOUBLE_EQ(panelX(), overlay->closedX());
    host->click(100, 100);
    EXPECT_TRUE(tabShown()) << "presses are no longer watched";
}

struct TickCase {
    const char* name;
    bool restOnThePanel;
    double moveAwayAt;  // seconds after opening; negative: never
    double lookAt;      // seconds after opening
    bool open;
};

class RightMenuTicks : public RightMenuFixture, public ::testing::WithParamInterface<TickCase> {};

TEST_P(RightMenuTicks, EveryTwentySecondsThePanelClosesUnlessThePointerIsOverIt) {
    const TickCase& row = GetParam();
    openThePanel();
    const platform::Point panel = onThePanel();
    host->pointerMove(row.restOnThePanel ? panel.x : 100, row.restOnThePanel ? panel.y : 100);
    if (row.moveAwayAt >= 0) {
        // The two waits add up to lookAt: for 25 and 39.5 the pointer leaves at 25 s and the look
        // comes 14.5 s later, before the check at 40 s. The 0.2 s that openThePanel() waits after
        // its tap fits into the half second of margin in the rows.
        seconds(row.moveAwayAt);
        host->pointerMove(100, 100);
        seconds(row.lookAt - row.moveAwayAt);
    } else {
        seconds(row.lookAt);
    }
    EXPECT_EQ(overlay->opened(), row.open);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RightMenuTicks,
    ::testing::Values(TickCase{"away stays open before the first tick", false, -1, 19.5, true},
                      TickCase{"away closes at the first tick", false, -1, 20.5, false},
                      TickCase{"resting over it stays open past 20 s", true, -1, 39.5, true},
                      TickCase{"moved away keeps it until the next tick", true, 25, 39.5, true},
                      TickCase{"moved away closes at the next tick", true, 25, 40.5, false}),
    testsupport::CaseName());

TEST_F(RightMenuFixture, APanelOffTheDisplayIsLeftAloneByTheCheck) {
    openThePanel();
    host->stage().removeChild(*overlay);
    // This passes the checks at 20 s and at 40 s, so both had their chance to close the panel.
    seconds(45);
    EXPECT_TRUE(overlay->opened());
}

struct SelectCase {
    const char* name;
    const char* button;
    const char* code;
};

class RightMenuButtons : public RightMenuFixture,
                         public ::testing::WithParamInterface<SelectCase> {};

TEST_P(RightMenuButtons, EachButtonReportsItsCodeAndClosesThePanel) {
    openThePanel();
    // A press inside mc_mc does not close the panel by itself, so the closing checked below comes
    // from the button.
    tap(*part(std::string("mc_mc/") + GetParam().button));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, BMEvent::POINTS_SELECT);
    EXPECT_EQ(reports[0].params.string("code").value_or(""), GetParam().code);
    EXPECT_FALSE(overlay->opened());
    seconds(0.3);
    EXPECT_DOUBLE_EQ(panelX(), overlay->closedX());
    EXPECT_TRUE(tabShown());
}

INSTANTIATE_TEST_SUITE_P(Table, RightMenuButtons,
                         ::testing::Values(SelectCase{"map", "map_btn", "map"},
                                           SelectCase{"visit", "visit_btn", "visit"}),
                         testsupport::CaseName());

TEST_F(RightMenuFixture, TheOpenPanelOverAPageAsTheUserSeesIt) {
    auto page = platform::DesignLibrary::instance().build("TestScene");
    ASSERT_TRUE(page);
    // Index 0 puts the page behind the overlay, so the picture shows the panel drawn over it.
    host->stage().addChildAt(page, 0);
    openThePanel();
    matchesReference("side-panel-open");
}

}  // namespace
