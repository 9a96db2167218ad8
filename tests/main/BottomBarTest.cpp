/*
 * Tests the bottom bar built from the design folder: its button sets, scanner box, slide in and
 * out, loading display, events and layout. The fixture places the bar on a 640 x 1136 screen and
 * collects the types of the events it sends in `sent`. Movement is checked by advancing the host's
 * clock by fixed amounts and reading positions in between, so the waits are chosen around the
 * animation lengths. Taps need the bar shown and at rest, which is why those tests call showMe()
 * and wait first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/BottomLX.h"
#include "main/lx/ShellClasses.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Clip.h"
#include "tests/main/ToolkitWidgetsFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ImageCompare.h"

// The older guide's bottom bar as the art app builds it from its design.

namespace {

class BottomBarFixture : public ToolkitWidgetsFixture {
protected:
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        auto& library = platform::DesignLibrary::instance();
        ShellClasses::registerAll(library);
        // The design library is shared between tests, so the folder is loaded only when the symbol
        // is not there yet.
        if (!library.hasSymbol("BottomLX"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
        bar = build<BottomLX>("BottomLX");
        // A fatal failure in SetUp() skips the test body, so tests may use `bar` without checking
        // it.
        ASSERT_TRUE(bar);
        host->stage().addChild(bar);
        bar->resizeMeLX(640, 1136, 1);
        for (const char* type : {"camera", "my", "map", "config", "like", "info", "cancel-loading"})
            bar->addEventListener(type, [this](platform::Event& e) { sent.push_back(e.type()); });
    }
    // The bar can still be null when SetUp() stopped early. It is released before the base class
    // tears down the host it was placed on.
    void TearDown() override {
        if (bar && bar->parent()) bar->parent()->removeChild(*bar);
        bar.reset();
        ToolkitWidgetsFixture::TearDown();
    }
    // A name may be a path into nested parts, such as "box_mc/close_btn".
    std::shared_ptr<platform::DisplayObject> part(const std::string& name) const {
        return platform::findChild(*bar, name);
    }
    // A missing part counts as not shown. Only the part's own flag is asked, not its parents': the
    // background counts as shown while the whole bar is still hidden.
    bool shown(const std::string& name) const {
        auto found = part(name);
        return found && found->visible();
    }
    // Gives -1 when the inner clip is missing, which matches neither picture 1 nor 2.
    int boxPicture() const {
        auto inner = platform::child<platform::Clip>(*bar, "box_mc/mc");
        return inner ? inner->currentFrame() : -1;
    }
    void ms(double amount) { host->advance(amount); }

    std::shared_ptr<BottomLX> bar;
    std::vector<std::string> sent;
};

TEST_F(BottomBarFixture, StartsHiddenWithTheBoxAndLoadingAwayAndInfoOff) {
    EXPECT_FALSE(bar->visible());
    EXPECT_FALSE(shown("box_mc"));
    EXPECT_FALSE(shown("loading_mc"));
    EXPECT_EQ(boxPicture(), 1);
    EXPECT_FALSE(bar->infoButtonEnabled());
    EXPECT_DOUBLE_EQ(part("info_btn")->alpha(), 0.5);
    EXPECT_TRUE(shown("bg_mc")) << "the art app's bar keeps its background";
    // On the bottom edge: 1136 - 190.
    EXPECT_DOUBLE_EQ(bar->startY(), 946);
    // The art app's gap of 40 between the camera's top and the scanner box.
    auto camera = part("camera_btn");
    // The camera's y is its centre, so half its height is taken off to get its top.
    EXPECT_DOUBLE_EQ(bar->boxRestingY(), camera->y() - camera->height() / 2 - 40);
}

// The phases are applied in order and only the final button set is checked; an empty list checks
// the starting state.
struct PhaseCase {
    const char* name;
    std::vector<std::string> phases;
    bool homeSet;  // home and map shown, info and my hidden
};

class BottomBarPhases : public BottomBarFixture, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(BottomBarPhases, EachPhaseShowsItsButtonSet) {
    for (const auto& phase : GetParam().phases)
        bar->phase(phase);
    const bool home = GetParam().homeSet;
    EXPECT_EQ(shown("home_btn"), home);
    EXPECT_EQ(shown("map_btn"), home);
    EXPECT_EQ(shown("info_btn"), !home);
    EXPECT_EQ(shown("my_btn"), !home);
}

// The plain word "regular" is expected to count as unknown text, so BottomLX::REGULAR_PHASE must
// be spelled differently.
INSTANTIATE_TEST_SUITE_P(
    Table, BottomBarPhases,
    ::testing::Values(
        PhaseCase{"starts in home phase", {}, true},
        PhaseCase{"regular phase", {BottomLX::REGULAR_PHASE}, false},
        PhaseCase{"unknown text keeps regular", {BottomLX::REGULAR_PHASE, "photo"}, false},
        PhaseCase{"unknown text keeps home", {"", "regular"}, true},
        PhaseCase{"back to home", {BottomLX::REGULAR_PHASE, BottomLX::HOME_PHASE}, true}),
    testsupport::CaseName());

// Describes the box at two moments: offset and alpha right after the last state is set, picture
// after a further 300 ms.
struct ScannerCase {
    const char* name;
    std::vector<int> states;  // set one after another, 300 ms apart
    bool up;
    int picture;
    double yAfterLastSet;  // offset from the box's resting y right after the last set
    double alphaAfterLastSet;
};

class BottomBarScanner : public BottomBarFixture,
                         public ::testing::WithParamInterface<ScannerCase> {};

TEST_P(BottomBarScanner, TheBoxDropsInOnceAndSwitchesPictures) {
    const ScannerCase& row = GetParam();
    auto box = part("box_mc");
    const double rest = bar->boxRestingY();
    for (std::size_t i = 0; i < row.states.size(); ++i) {
        // The wait lets the previous drop finish, so the last state is set with the box at rest.
        // For {1, 2} the first state starts at -70 and settles; the second then finds the box up
        // and leaves it at offset 0 and alpha 0.94. For {1, 0, 2} the box was hidden in between,
        // so it starts again at -70 and alpha 0.
        if (i > 0) ms(300);
        bar->setScannerState(row.states[i]);
    }
    EXPECT_EQ(box->visible(), row.up);
    EXPECT_DOUBLE_EQ(box->y() - rest, row.yAfterLastSet);
    EXPECT_DOUBLE_EQ(box->alpha(), row.alphaAfterLastSet);
    ms(300);
    EXPECT_EQ(boxPicture(), row.picture);
    EXPECT_DOUBLE_EQ(box->y(), rest) << "every state ends at the resting y";
    EXPECT_NEAR(box->alpha(), row.up ? 0.94 : 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BottomBarScanner,
    ::testing::Values(ScannerCase{"a request drops in from 70 px above", {1}, true, 1, -70, 0},
                      ScannerCase{
                          "polling while up only switches the picture", {1, 2}, true, 2, 0, 0.94},
                      ScannerCase{"polling from hidden drops in", {2}, true, 2, -70, 0},
                      ScannerCase{"off hides at once", {1, 0}, false, 1, 0, 0},
                      ScannerCase{"up again after off drops in again", {1, 0, 2}, true, 2, -70, 0}),
    testsupport::CaseName());

TEST_F(BottomBarFixture, ShowSlidesUpAfterItsDelayAndHideSlidesDown) {
    const double startY = bar->startY();
    // The result is the time in seconds until the bar has arrived: the 0.5 delay plus a slide of a
    // third, about 833 ms. The waits below read it at 450, 550 and 950 ms.
    EXPECT_DOUBLE_EQ(bar->showMe(0.5), 0.5 + 1.0 / 3);
    // The hidden position is 10 pixels more than the bar's own height below its resting place;
    // hideMe() returns it there.
    EXPECT_DOUBLE_EQ(bar->y(), startY + bar->height() + 10);
    ms(450);
    EXPECT_FALSE(bar->visible()) << "not before its delay";
    ms(100);
    EXPECT_TRUE(bar->visible());
    EXPECT_TRUE(bar->touchable());
    ms(400);
    EXPECT_DOUBLE_EQ(bar->y(), startY);

    EXPECT_DOUBLE_EQ(bar->hideMe(), 1.0 / 6);
    EXPECT_FALSE(bar->touchable()) << "stops reacting at once";
    // Hiding takes about 167 ms, so the bar is still visible after 100 and gone after 200.
    ms(100);
    EXPECT_TRUE(bar->visible());
    ms(100);
    EXPECT_FALSE(bar->visible());
    EXPECT_DOUBLE_EQ(bar->y(), startY + bar->height() + 10);
}

TEST_F(BottomBarFixture, LoadingAndEncodingSwapTheCameraForThePercentage) {
    bar->setLoading(true);
    EXPECT_FALSE(shown("camera_btn"));
    EXPECT_TRUE(shown("loading_mc"));
    EXPECT_TRUE(shown("loading_mc/mc_mc")) << "the animation runs until encoding starts";
    EXPECT_FALSE(shown("loading_mc/perc_txt"));
    bar->encodingStatus(55);
    // The 55 set just before is not shown: switching the animation off starts the display from 0%.
    bar->encodingAnimation(false);
    EXPECT_EQ(bar->percentText(), "0%") << "off shows 0 at once";
    EXPECT_TRUE(shown("loading_mc/perc_txt"));
    EXPECT_FALSE(shown("loading_mc/mc_mc"));
    bar->setEncodingPercent(42);
    EXPECT_EQ(bar->percentText(), "42%");
    // A negative percentage brings the animation back in place of the number.
    bar->setEncodingPercent(-1);
    EXPECT_TRUE(shown("loading_mc/mc_mc"));
    EXPECT_FALSE(shown("loading_mc/perc_txt"));
    bar->setLoading(false);
    EXPECT_TRUE(shown("camera_btn"));
    EXPECT_FALSE(shown("loading_mc"));
}

TEST_F(BottomBarFixture, EveryButtonSendsItsEventAndTheHomeButtonSendsInfo) {
    bar->showMe();
    ms(400);
    tap(*part("camera_btn"));
    tap(*part("home_btn"));
    tap(*part("map_btn"));
    // The buttons are tapped in two groups because home and map are hidden in the regular phase,
    // while my and info are hidden before it. The info button also starts disabled and has to be
    // enabled.
    bar->phase(BottomLX::REGULAR_PHASE);
    bar->enableInfoButton(true);
    tap(*part("my_btn"));
    tap(*part("info_btn"));
    bar->setScannerState(1);
    ms(300);
    tap(*part("box_mc/close_btn"));
    // "info" comes twice, once from the home button and once from the info button, so a listener
    // cannot tell them apart by type.
    EXPECT_EQ(sent,
              (std::vector<std::string>{"camera", "info", "map", "my", "info", "cancel-loading"}));
}

TEST_F(BottomBarFixture, AButtonSwitchedOffIsHalfSeenAndDeaf) {
    bar->showMe();
    ms(400);
    // One switch governs both the my and the home button. The home button is the one tapped, since
    // the my button is hidden in the starting phase.
    bar->enableMyButton(false);
    EXPECT_DOUBLE_EQ(part("home_btn")->alpha(), 0.5) << "the art app's home button follows";
    EXPECT_DOUBLE_EQ(part("my_btn")->alpha(), 0.5);
    tap(*part("home_btn"));
    EXPECT_TRUE(sent.empty());
    bar->enableMyButton(true);
    EXPECT_DOUBLE_EQ(part("home_btn")->alpha(), 1);
    tap(*part("home_btn"));
    EXPECT_EQ(sent, std::vector<std::string>{"info"});
}

// On a 1080 x 1920 screen the bar is 190/1136 of the height: k = 1920 / 1136 = 1.690..., so the
// bar is 321.13 tall; the camera anchor (320, 95) lands at ceil(320 x 1080 / 640) = 540 and
// ceil(95 k) = 161, the my button's anchor 110 at floor(185.625) = 185, the info button's 96 at
// floor(162.25) = 162.
TEST_F(BottomBarFixture, TheOlderLayoutFitsTheBarToASixthOfTheScreen) {
    bar->resizeMe(1080, 1920);
    const double k = 1920.0 / 1136;
    auto camera = part("camera_btn");
    EXPECT_DOUBLE_EQ(part("bg_mc")->width(), 1080);
    EXPECT_NEAR(part("bg_mc")->height(), 321.1268, 1e-4);
    EXPECT_DOUBLE_EQ(camera->scaleX(), k);
    EXPECT_DOUBLE_EQ(camera->x(), 540);
    EXPECT_DOUBLE_EQ(camera->y(), 161);
    // The gap stays 40 pixels on the larger screen; scaled by k it would be about 67.6.
    EXPECT_DOUBLE_EQ(bar->boxRestingY(), 161 - camera->height() / 2 - 40);
    EXPECT_DOUBLE_EQ(part("box_mc")->x(), 540);
    EXPECT_DOUBLE_EQ(part("loading_mc")->x(), 540);
    EXPECT_DOUBLE_EQ(part("my_btn")->x(), 185);
    EXPECT_DOUBLE_EQ(part("info_btn")->y(), 162);
    EXPECT_NEAR(bar->startY(), 1920 - 321.1268, 1e-4);
    EXPECT_DOUBLE_EQ(bar->scale(), k);
    EXPECT_NEAR(bar->actualHeight(), 321.1268, 1e-4);
}

TEST_F(BottomBarFixture, TheBarWithItsScannerBoxAsTheUserSeesIt) {
    bar->phase(BottomLX::REGULAR_PHASE);
    bar->enableInfoButton(true);
    bar->showMe();
    bar->setScannerState(2);
    // Long enough for both the bar's slide of about 333 ms and the box's drop, so the picture
    // shows them at rest.
    ms(600);
    const auto folder = std::filesystem::path(EASELRY_BINARY_DIR) / "tests" / "main";
    std::filesystem::create_directories(folder);
    // The saved image is a copy to look at; the comparison below reads the host's frame directly.
    ASSERT_TRUE(host->snapshot((folder / "bottom-bar-scanner.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(),
        std::string(EASELRY_SOURCE_DIR "/tests/main/references/bottom-bar-scanner.png")));
}

}  // namespace
