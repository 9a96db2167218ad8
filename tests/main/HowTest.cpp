/*
 * Drives the overlay through a host and a hand-moved clock: it is laid out, opened and tapped,
 * then its opacities, positions and reported events are read back. The fixture lays the screen out
 * at 640 x 1136 and records WIN_CLOSE; time passes through seconds(), so a fade can be read
 * halfway. Opening takes showMe, reset and launch in that order, which open() wraps. Parameterised
 * suites cover taps that must not close, the close button with both history flags, and the layout
 * at several screen sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/How.h"
#include "tests/main/OlderOverlaysFixture.h"
#include "tests/support/CaseName.h"

// The older guide's how-it-works screen: the cross-fades between its portions, the taps, the
// close button and the layout.

namespace {

// Leaves the overlay laid out but hidden. A test that wants it on screen calls open(), or makes
// the opening calls itself when it has to look inside the first fade.
class HowFixture : public OlderOverlaysFixture<How> {
protected:
    void SetUp() override {
        OlderOverlaysFixture::SetUp();
        place("How");
        overlay->init(640, 1136, 1136, 1);
        record(*overlay, {BMEvent::WIN_CLOSE});
    }
    // As the controller opens it: shown, reset, started after the page-slide time.
    void open(bool backHistory = false) {
        // The flag passed here has to come back in the close report; HowCloses checks both values.
        overlay->showMe(backHistory);
        overlay->reset();
        overlay->launch(1.0 / 3);
        // Covers the 1/3 s delay and the 0.2 s fade, about 0.533 s together, so portion 0 is at
        // full opacity on return.
        seconds(0.6);
    }
    double alphaOf(int portion) const {
        return part("mc" + std::to_string(portion) + "_mc")->alpha();
    }
    // The one portion at full opacity with every other one clear, or -1.
    int shownPortion() const {
        // The comparisons with 1 and 0 are exact, so a fade that is still running, two portions at
        // full opacity and no portion at all each give -1. Callers must let a fade end first.
        int shown = -1;
        for (const auto& portion : overlay->portions()) {
            if (portion.part->alpha() == 1) {
                if (shown >= 0) return -1;
                shown = portion.portion;
            } else if (portion.part->alpha() != 0) {
                return -1;
            }
        }
        return shown;
    }
    void press(double x, double y) {
        // No time passes between press and release, so a test can compare opacities just before
        // and just after the tap.
        host->pointerDown(x, y);
        host->pointerUp(x, y);
    }
};

TEST_F(HowFixture, FindsItsSevenPortionsHiddenAndClear) {
    ASSERT_EQ(overlay->portions().size(), 7u);
    EXPECT_FALSE(overlay->visible());
    for (const auto& portion : overlay->portions())
        EXPECT_DOUBLE_EQ(portion.part->alpha(), 0) << portion.portion;
    EXPECT_EQ(overlay->portions()[0].anchor, How::Anchor::Middle);
    EXPECT_EQ(overlay->portions()[4].anchor, How::Anchor::Top);
    // 568 / 1136 is 0.5, the same half of the mask height at which HowLayout expects portion 0.
    EXPECT_DOUBLE_EQ(overlay->portions()[0].KY, 568.0 / 1136);
}

TEST_F(HowFixture, ALayoutAfterAPlacementThatShowedItKeepsItHidden) {
    // Makes the part visible without showMe. The init that follows must hide it again, while the
    // same init after open() must not, so the outcome depends on whether the screen was opened and
    // not on its visible flag.
    overlay->setVisible(true);
    overlay->init(640, 1136, 1136, 1);
    EXPECT_FALSE(overlay->visible());
    open();
    overlay->init(640, 1136, 1136, 1);
    EXPECT_TRUE(overlay->visible()) << "an open screen laid out again stays open";
}

TEST_F(HowFixture, OpeningFadesTheFirstPortionInAfterTheSlide) {
    overlay->showMe();
    overlay->reset();
    overlay->launch(1.0 / 3);
    EXPECT_TRUE(overlay->visible());
    // Stops 0.02 s short of the delay, where nothing may have faded in yet. The next step ends
    // 0.02 s past the fade, at about 0.553 s.
    seconds(1.0 / 3 - 0.02);
    EXPECT_DOUBLE_EQ(alphaOf(0), 0);
    seconds(0.02 + 0.2 + 0.02);
    EXPECT_EQ(shownPortion(), 0);
    EXPECT_FALSE(overlay->timerRunning()) << "no automatic advance as built";
    // The launch delay is part of the timer's delay: 2 s and 1/3 s give about 2333.3 ms, although
    // the timer does not run.
    EXPECT_NEAR(overlay->timerDelayMs(), (2 + 1.0 / 3) * 1000, 1e-9);
}

TEST_F(HowFixture, SevenTapsShowPortionsOneToSixThenOne) {
    open();
    std::vector<int> seen;
    for (int tapNumber = 0; tapNumber < 7; ++tapNumber) {
        host->click(320, 568);
        // Longer than the 0.2 s fade, so shownPortion() finds one portion at exactly 1 and the
        // others at exactly 0.
        seconds(0.3);
        seen.push_back(shownPortion());
        EXPECT_EQ(overlay->portion(), seen.back());
    }
    // After 6 comes 1, so portion 0 belongs to the opening and not to the round made by taps.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 1}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(HowFixture, ATapDuringAFadeCrossFadesFromWhereThePartsAre) {
    overlay->showMe();
    overlay->reset();
    overlay->launch();
    // Half of the 0.2 s fade, as launch() is called without a delay here. The bounds below only
    // ask that the fade is under way.
    seconds(0.1);
    const double reached = alphaOf(0);
    ASSERT_GT(reached, 0.2);
    ASSERT_LT(reached, 0.8);
    press(320, 568);
    EXPECT_DOUBLE_EQ(alphaOf(0), reached) << "the fade stops where it was";
    seconds(0.1);
    EXPECT_NEAR(alphaOf(0), reached / 2, 0.1) << "and goes out from there over 0.2 s";
    EXPECT_NEAR(alphaOf(1), 0.5, 0.1);
    seconds(0.12);
    EXPECT_EQ(shownPortion(), 1);
}

struct MissCase {
    const char* name;
    const char* part;  // empty: the middle of the page
};

class HowMisses : public HowFixture, public ::testing::WithParamInterface<MissCase> {};

TEST_P(HowMisses, OnlyTheCloseButtonCloses) {
    open();
    // Tests the first character, so a row without a part must give an empty string and not a null
    // pointer.
    if (*GetParam().part) {
        tap(*part(GetParam().part));
    } else {
        host->click(320, 568);
    }
    seconds(0.3);
    EXPECT_TRUE(overlay->visible());
    EXPECT_TRUE(reports.empty());
    // Portion 1 shows that the tap was handled as a page tap and not merely lost.
    EXPECT_EQ(shownPortion(), 1) << "the touch area took the tap";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HowMisses,
    ::testing::Values(MissCase{"the top bar's list button", "bg_mc/top_mc/list_btn"},
                      MissCase{"the list button drawn in portion 4", "mc4_mc/list_btn"},
                      MissCase{"the bar's title", "bg_mc/top_mc/title_mc"},
                      MissCase{"the middle of the page", ""}),
    testsupport::CaseName());

struct CloseCase {
    const char* name;
    bool backHistory;
};

class HowCloses : public HowFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(HowCloses, TheCloseButtonHidesTheScreenThenReportsTheFlag) {
    // Starts as true, so the check at the end also fails if the listener never ran.
    bool visibleAtReport = true;
    // Visibility has to be read inside the listener: after the tap the screen is hidden either
    // way, and the order of hiding and reporting could no longer be told.
    overlay->addEventListener(BMEvent::WIN_CLOSE,
                              [&](platform::Event&) { visibleAtReport = overlay->visible(); });
    open(GetParam().backHistory);
    host->click(320, 568);
    seconds(0.3);
    tap(*part("close_btn"));
    ASSERT_EQ(reportTypes(), std::vector<std::string>{BMEvent::WIN_CLOSE});
    EXPECT_EQ(reports[0].params.isTrue("backHistory"), GetParam().backHistory);
    EXPECT_TRUE(reports[0].params.json("backHistory").isBool());
    EXPECT_FALSE(visibleAtReport);
    EXPECT_EQ(overlay->portion(), 1) << "closed where it was";
}

INSTANTIATE_TEST_SUITE_P(Table, HowCloses,
                         ::testing::Values(CloseCase{"back in history", true},
                                           CloseCase{"on top of the history", false}),
                         testsupport::CaseName());

TEST_F(HowFixture, ResetClearsEveryPortionAndStartsOverFromTheFirst) {
    open();
    host->click(320, 568);
    host->click(320, 568);
    // The second click has just sent portion 2 fading in, and this stops halfway through, so reset
    // has a running fade to cut short.
    seconds(0.1);
    overlay->reset();
    EXPECT_EQ(overlay->portion(), 0);
    for (int portion = 0; portion < 7; ++portion)
        EXPECT_DOUBLE_EQ(alphaOf(portion), 0) << portion;
    // Long enough for the rest of that fade; had it survived the reset, portion 2 would show here.
    seconds(0.3);
    EXPECT_DOUBLE_EQ(alphaOf(2), 0) << "the fade cut short does not come back";
    overlay->launch();
    seconds(0.25);
    EXPECT_EQ(shownPortion(), 0);
}

struct LayoutCase {
    const char* name;
    double width, height, visibleHeight;
    double factor;  // width / 640
    double mask;    // visible height / factor
    double bar;     // int(visible height x 70 / 1136) / factor
};

class HowLayout : public HowFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HowLayout, InitFitsTheWidthAndKeepsThePartsToTheirAnchors) {
    const LayoutCase& row = GetParam();
    overlay->init(row.width, row.height, row.visibleHeight, row.factor);
    // The bar is 70 units high in the design. On the tall phone 1700 x 70 / 1136 is 104.75, cut to
    // 104; divided by 1.6875 that is about 61.63 units, a scale of about 0.88.
    const double barScale = row.bar / 70;
    EXPECT_DOUBLE_EQ(overlay->scaleX(), row.factor);
    EXPECT_DOUBLE_EQ(overlay->scaleY(), row.factor);
    EXPECT_NEAR(overlay->maskHeight(), row.mask, 1e-9);
    EXPECT_NEAR(overlay->touchHeight(), row.mask, 1e-9);
    EXPECT_NEAR(part("bg_mc/bottom_mc")->y(), row.mask, 1e-9);
    EXPECT_NEAR(overlay->barHeight(), row.bar, 1e-9);
    EXPECT_NEAR(part("bg_mc/top_mc/bg_mc")->height(), row.bar, 1e-9);
    auto title = part("bg_mc/top_mc/title_mc");
    EXPECT_NEAR(title->scaleY(), barScale, 1e-9);
    EXPECT_NEAR(title->y() + title->height() / 2, row.bar / 2, 1e-9);
    auto list = part("bg_mc/top_mc/list_btn");
    EXPECT_NEAR(list->scaleX(), barScale, 1e-9);
    // The overlay is scaled as a whole, so its own width stays 640 units on every screen and the
    // button shrinks towards the right edge.
    EXPECT_NEAR(list->x() + list->width(), 640, 1e-9);
    auto close = part("close_btn");
    EXPECT_NEAR(close->scaleX(), barScale, 1e-9);
    EXPECT_NEAR(close->y(), (row.bar - close->height()) / 2, 1e-9);
    // The gap that centres the button in the bar is used again as its distance from the left.
    EXPECT_DOUBLE_EQ(close->x(), close->y());
    auto picture = part("mc4_mc/list_btn");
    EXPECT_NEAR(picture->height(), row.bar, 1e-9);
    EXPECT_NEAR(picture->x() + picture->width(), 640, 1e-9) << "its right edge stays";
    // Portions fall into bottom, middle and top groups. On the tall phone the mask is about 1007.4
    // units, which puts them at 1007.4, 503.7 and 0.
    for (int portion : {1, 2, 3})
        EXPECT_NEAR(part("mc" + std::to_string(portion) + "_mc")->y(), row.mask, 1e-9);
    for (int portion : {0, 5})
        EXPECT_NEAR(part("mc" + std::to_string(portion) + "_mc")->y(), row.mask / 2, 1e-9);
    for (int portion : {4, 6})
        EXPECT_DOUBLE_EQ(part("mc" + std::to_string(portion) + "_mc")->y(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, HowLayout,
                         ::testing::Values(LayoutCase{"design size", 640, 1136, 1136, 1, 1136, 70},
                                           LayoutCase{"tall phone", 1080, 1920, 1700, 1.6875,
                                                      1700 / 1.6875, 104 / 1.6875},
                                           LayoutCase{"short screen", 640, 960, 960, 1, 960, 59}),
                         testsupport::CaseName());

TEST_F(HowFixture, TheFirstStepAsTheUserSeesIt) {
    open();
    host->click(320, 568);
    seconds(0.3);
    matchesReference("how-it-works");
}

}  // namespace
