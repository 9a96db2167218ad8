/*
 * Drives a scrolling strip of tabs with simulated pointers and checks when a gesture selects, when
 * it scrolls and how a pressed tab looks. The fixture builds a strip 640 wide and records its
 * selection events; each test then names the tabs, which decides whether the strip can scroll.
 * Tabs that fit stay still, and the place of the release decides the selection. Tabs that do not
 * fit follow the finger, and a drag then selects nothing. Positions are read from the stage when
 * needed, because scrolling moves the tabs.
 */
#include "main/lx/BMDynamicTabsScrolled.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/design/DesignChild.h"
#include "platform/display/Button.h"
#include "tests/main/ToolkitWidgetsFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

class BMDynamicTabsScrolledTest : public ToolkitWidgetsFixture {
protected:
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        strip = build<BMDynamicTabsScrolled>("dynamicTabsScrolled");
        ASSERT_NE(strip, nullptr);
        host->stage().addChild(strip);
        strip->init(640, 80, 80, 1);
        record(*strip, {BMEvent::TAB_SELECTED});
    }
    // Looks the button up by the tab's place in the current list, so it is valid only after
    // initTabs() and until the tabs are reset.
    std::shared_ptr<platform::Button> buttonOf(int index) {
        return platform::child<platform::Button>(*strip->tabs_mc->getPoints()[index], "btn_btn");
    }
    // Gives the centre on the stage as it is now; after a scroll it has to be asked for again.
    platform::Point centreOfTab(int index) { return centreOf(*strip->tabs_mc->getPoints()[index]); }
    // The recorded selections in order. Every report must carry a numeric id, as the value is read
    // without a check.
    std::vector<int> reportedIds() const {
        std::vector<int> ids;
        for (const auto& report : reports)
            ids.push_back(static_cast<int>(*report.params.number("id")));
        return ids;
    }

    std::shared_ptr<BMDynamicTabsScrolled> strip;
};

// The drag goes 200 to the left, yet the strip stays at 0 because scrolling is off when the tabs
// fit. A tap on the second tab then reports its zero-based place, 1.
TEST_F(BMDynamicTabsScrolledTest, TabsThatFitDoNotMoveAndATapSelects) {
    strip->initTabs({"Exhibits", "Galleries", "Artworks"});
    EXPECT_TRUE(strip->scrollTurnedOff());
    const platform::Point first = centreOfTab(0);
    host->drag(first, {first.x - 200, first.y}, 200);
    EXPECT_EQ(strip->points_mc->x(), 0);

    const platform::Point second = centreOfTab(1);
    host->click(second.x, second.y);
    EXPECT_EQ(reportedIds(), (std::vector<int>{1}));
    EXPECT_EQ(strip->id(), 1);
}

// The path between press and release does not matter: the pointer goes 300 away, comes back to 5
// from the start and still selects. The second gesture ends over another tab and must leave the
// list of ids as it was.
TEST_F(BMDynamicTabsScrolledTest, OnAStripThatFitsTheReleaseOverThePressedTabSelectsIt) {
    strip->initTabs({"Exhibits", "Galleries", "Artworks"});
    const platform::Point second = centreOfTab(1);
    host->pointerDown(second.x, second.y);
    host->pointerMove(second.x + 300, second.y + 40);
    host->pointerMove(second.x + 5, second.y);
    host->pointerUp(second.x + 5, second.y);
    EXPECT_EQ(reportedIds(), (std::vector<int>{1}));

    // Released over another tab: nothing.
    const platform::Point third = centreOfTab(2);
    host->pointerDown(third.x, third.y);
    host->pointerUp(centreOfTab(0).x, third.y);
    EXPECT_EQ(reportedIds(), (std::vector<int>{1}));
}

// The pressed look is made by putting the down picture in the place of the up picture. The release
// has to restore the saved one, and the down picture itself never changes.
TEST_F(BMDynamicTabsScrolledTest, APressShowsOnTheButtonUntilTheRelease) {
    strip->initTabs({"Exhibits", "Galleries", "Artworks"});
    auto button = buttonOf(2);
    const auto up = button->upState();
    const auto down = button->downState();
    const platform::Point third = centreOfTab(2);
    host->pointerDown(third.x, third.y);
    EXPECT_EQ(button->upState(), down);
    host->pointerUp(third.x, third.y);
    EXPECT_EQ(button->upState(), up);
    EXPECT_EQ(button->downState(), down);
}

// The first tab is selected as soon as the strip is built, so pressing it has nothing to show and
// nothing to report.
TEST_F(BMDynamicTabsScrolledTest, APressOnTheSelectedTabShowsNothingAndSelectsNothing) {
    strip->initTabs({"Exhibits", "Galleries", "Artworks"});
    auto button = buttonOf(0);
    const auto up = button->upState();
    const platform::Point first = centreOfTab(0);
    host->pointerDown(first.x, first.y);
    EXPECT_EQ(button->upState(), up);
    host->pointerUp(first.x, first.y);
    EXPECT_TRUE(reports.empty());
}

TEST_F(BMDynamicTabsScrolledTest, WideTabsScrollAndADragSelectsNothing) {
    // Must be set before initTabs(); with cutting on, tabs beyond the room are dropped instead of
    // being kept for scrolling.
    strip->setCutHiddenPoints(false);
    strip->initTabs({"Contemporary", "Photography", "Sculpture", "Painting", "Drawing",
                     "Installation", "Video"});
    EXPECT_FALSE(strip->scrollTurnedOff());
    auto button = buttonOf(1);
    const auto up = button->upState();
    const platform::Point second = centreOfTab(1);
    host->drag(second, {second.x - 120, second.y}, 200);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(button->upState(), up) << "the normal look is back after the release";
    EXPECT_LT(strip->points_mc->x(), 0);
    host->advance(1200);

    // A reset brings the strip back to its start as well as removing the tabs, so the next set
    // does not begin scrolled away.
    strip->resetTabs();
    EXPECT_EQ(strip->points_mc->x(), 0);
    EXPECT_TRUE(strip->tabs_mc->getPoints().empty());
}

TEST_F(BMDynamicTabsScrolledTest, ATapOnAScrolledStripSelectsTheTabUnderTheFinger) {
    strip->setCutHiddenPoints(false);
    strip->initTabs({"Contemporary", "Photography", "Sculpture", "Painting", "Drawing",
                     "Installation", "Video"});
    host->drag({600, 40}, {300, 40}, 300);
    host->advance(1500);
    // The finger moved 300, and the strip has to be further than that: it runs on after the
    // release.
    ASSERT_LT(strip->points_mc->x(), -300);
    // The first tab now on screen past the selected one.
    int shownTab = -1;
    // The search starts at 1 because the selected first tab would report nothing. It takes the
    // first tab whose centre lies between 40 and 600 of the 640 wide strip, and the assertion
    // after it catches the case where none does.
    for (int index = 1; index < 7 && shownTab < 0; ++index)
        if (centreOfTab(index).x > 40 && centreOfTab(index).x < 600) shownTab = index;
    ASSERT_GT(shownTab, 0);
    const platform::Point shown = centreOfTab(shownTab);
    host->click(shown.x, shown.y);
    EXPECT_EQ(reportedIds(), (std::vector<int>{shownTab}));
    EXPECT_EQ(strip->id(), shownTab);
}

// The snapshot goes to the build directory for looking at; the comparison itself uses the frame in
// memory and the stored reference.
TEST_F(BMDynamicTabsScrolledTest, DrawsAStripOfTabs) {
    strip->setCutHiddenPoints(false);
    strip->initTabs({"Contemporary", "Photography", "Sculpture", "Painting", "Drawing"});
    strip->setY(100);
    host->render();
    ASSERT_TRUE(host->snapshot(std::string(EASELRY_BINARY_DIR) + "/tab-strip.png"));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/tab-strip.png"));
}

}  // namespace
