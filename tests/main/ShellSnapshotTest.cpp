/*
 * Checks the drawn picture of the splash and of Home. A test runs the virtual clock to a fixed
 * moment, so that animations stand at the same point each time, then compares the frame with a
 * stored reference picture. The first two tests also sample single pixels, which names the part
 * that is wrong and does not depend on the reference. The later tests turn the comparison round:
 * they shift or alter Home and expect its reference to refuse the result, which shows that the
 * tolerance is not too wide.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "main/lx/PageId.h"
#include "platform/display/TextField.h"
#include "platform/host/VisibleText.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/PictureCompare.h"
#include "tests/main/ShellFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ImageCompare.h"

namespace {

using shelltest::ShellFixture;

// Gives a path under the build folder and makes the folder first, because a picture cannot be
// written into a missing one; a folder already there is no error. The file itself is not created
// here.
std::filesystem::path output(const std::string& name) {
    const auto folder = std::filesystem::path(EASELRY_BINARY_DIR) / "tests" / "main";
    std::filesystem::create_directories(folder);
    return folder / name;
}

class ShellSnapshot : public ShellFixture {
protected:
    // Drops the top eight bits, so that a pixel compares with a plain colour constant: 0xFFF15B29
    // becomes 0xF15B29.
    std::uint32_t rgb(int x, int y) { return host.frame().pixel(x, y) & 0xFFFFFF; }
    // Whether any pixel of the row band is darker than mid grey.
    bool hasInk(int top, int bottom, int left, int right) {
        // Rows come before columns in the arguments, and the far edges are left out: hasInk(0, 90,
        // 0, 140) reads rows 0 to 89 and columns 0 to 139.
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const std::uint32_t c = rgb(x, y);
                // All three channels have to be dark. The accent 0xF15B29 is therefore not ink:
                // its green and blue are below 0x80, but its red is 0xF1.
                if (((c >> 16) & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c & 0xFF) < 0x80) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(ShellSnapshot, TheSplashCoverFillsTheScreenInTheAccentColour) {
    // Has to come before the document starts, since a first launch goes to the carousel and not to
    // Home.
    markLaunchedBefore();
    startDocument();
    // Well inside the splash, which by the start-up test appears in the first frame and ends at
    // 500 ms.
    host.advance(200);
    ASSERT_TRUE(controller().cover()->visible());
    ASSERT_TRUE(host.snapshot(output("shell-splash.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-splash.png"));
    // The four corners of the 640 x 1136 screen, each two pixels in from the last row and column:
    // 639 - 2 = 637 and 1135 - 2 = 1133.
    for (auto [x, y] :
         {std::pair{2, 2}, std::pair{637, 2}, std::pair{2, 1133}, std::pair{637, 1133}}) {
        EXPECT_EQ(rgb(x, y), 0xF15B29u) << x << "," << y;
    }
    // The name is drawn in white across the middle.
    bool white = false;
    // Only pure white counts, so the softened edge of a letter is not enough; the scan stops at
    // the first hit.
    for (int x = 100; x < 540 && !white; ++x)
        white = rgb(x, 610) == 0xFFFFFF;
    EXPECT_TRUE(white);
}

TEST_F(ShellSnapshot, HomeUnderTheTopBarAfterStartUp) {
    startToHome();
    host.advance(500);
    ASSERT_TRUE(host.snapshot(output("shell-home.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-home.png"));
    EXPECT_EQ(rgb(320, 600), 0xFFFFFFu) << "a white page";
    EXPECT_EQ(rgb(10, 95), rgb(600, 95)) << "the bar's hairline runs across";
    EXPECT_NE(rgb(10, 95), 0xFFFFFFu);
    EXPECT_EQ(rgb(320, 42), 0xF15B29u) << "the avatar in the centre";
    EXPECT_EQ(rgb(590, 30), 0xF15B29u) << "the plus button";
    EXPECT_TRUE(hasInk(1036, 1130, 20, 620)) << "the panel's buttons";
    EXPECT_FALSE(hasInk(0, 90, 0, 140)) << "no back button on Home";
}

// The tolerance lets rounding noise pass, not a layout moved by one pixel; the failure leaves the
// picture drawn and a difference picture.
TEST_F(ShellSnapshot, HomeMovedByOnePixelNoLongerMatchesItsReference) {
    startToHome();
    host.advance(500);
    // Moves the whole document, then gives it 20 ms, enough for one more frame to be drawn before
    // the comparison.
    document->setX(1);
    host.advance(20);
    // Returns its findings where the reference check above is used as an assertion, so a mismatch
    // can be the expected result and its message and files can be looked at.
    const auto check = platform::checkReference(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-home.png",
        output("shell-home-moved"), platform::PictureTolerance{}, false);
    EXPECT_FALSE(check.passed);
    EXPECT_NE(check.message.find("differ from"), std::string::npos) << check.message;
    EXPECT_TRUE(std::filesystem::exists(check.actualPath));
    EXPECT_TRUE(std::filesystem::exists(check.differencePath));
}

// Home drawn again with one change a user would see, each against Home's reference.
struct HomeFault {
    // Also names the row's picture files through testName(), so each row needs a name of its own.
    const char* name;
    // Makes the change on the tree Home shows; empty draws Home again as it is.
    std::function<void(platform::Stage&)> make;
};

// The field that shows the text, found among the texts on screen.
platform::TextField& shownText(platform::Stage& stage, const std::string& text) {
    // Takes the first text that matches exactly, letter case included. Nodes that are no TextField
    // are passed over, and the const is cast away because the faults have to change the field
    // found.
    for (const auto& shown : platform::treeTexts(stage)) {
        if (shown.text != text) continue;
        auto* field = dynamic_cast<const platform::TextField*>(shown.node);
        if (field) return const_cast<platform::TextField&>(*field);
    }
    // Marks the test as failed but still has to return a reference, so the caller gets a field
    // that is on no stage and changing it alters nothing on screen.
    ADD_FAILURE() << "no text " << text << " on screen";
    static platform::TextField none;
    return none;
}

class ShellHomeFault : public ShellSnapshot, public testing::WithParamInterface<HomeFault> {};

TEST_P(ShellHomeFault, FailsHomesReference) {
    startToHome();
    host.advance(500);
    const HomeFault& fault = GetParam();
    if (fault.make) fault.make(host.stage());
    host.advance(20);
    const auto check = platform::checkReference(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-home.png",
        output(testsupport::testName(fault.name)), platform::PictureTolerance{}, false);
    // The row without a change is the control and must pass; the others must fail. Without it, a
    // check that refused every picture would look right.
    EXPECT_EQ(check.passed, !fault.make) << check.message;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ShellHomeFault,
    testing::Values(HomeFault{"drawn again", {}},
                    HomeFault{
                        "a text one letter off",
                        [](platform::Stage& stage) {
                            shownText(stage, "VIEW ALL EXHIBITS").setText("VIEW ALL EXHIBITZ");
                        }},
                    HomeFault{"the accent text recoloured brown",
                              [](platform::Stage& stage) {
                                  auto& field = shownText(stage, "VIEW ALL EXHIBITS");
                                  // Works on a copy of the field's format, so that font and size
                                  // stay and the colour is the only difference.
                                  auto format = field.defaultTextFormat();
                                  format.color = 0x8B4513;
                                  field.setDefaultTextFormat(format);
                              }},
                    // The map button's pin: every part of the button but its label.
                    HomeFault{"one bottom bar icon missing",
                              [](platform::Stage& stage) {
                                  auto& label = shownText(stage, "MAP");
                                  platform::Container* button = label.parent();
                                  ASSERT_NE(button, nullptr);
                                  // Only the label can be found by its text, so the loop starts
                                  // from the label's parent and hides its siblings, comparing
                                  // addresses to spare the label itself.
                                  for (std::size_t i = 0; i < button->numChildren(); ++i) {
                                      auto part = button->childAt(i);
                                      if (part.get() != &label) part->setVisible(false);
                                  }
                              }}),
    testsupport::CaseName());

}  // namespace
