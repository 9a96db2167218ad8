/*
 * This test loads the real design folder, builds one scene, draws it in a headless host and
 * compares the frame with a reference picture. Sample pixels then name the part that is wrong when
 * the picture differs. The scene has to be on the stage and rendered before the frame is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/host/HeadlessHost.h"
#include "tests/support/ImageCompare.h"

using namespace platform;

namespace {

// Drops the alpha byte, so expected colors are written as plain RRGGBB.
std::uint32_t rgbAt(HeadlessHost& host, int x, int y) {
    return host.frame().pixel(x, y) & 0xFFFFFF;
}

// The shipped design folder loads cleanly and its test scene draws as designed.
TEST(TestScene, LoadsWithoutProblemsAndDrawsItsParts) {
    DesignLibrary library;
    auto report = library.loadFolder(std::string(EASELRY_SOURCE_DIR) + "/design");
    // GoogleTest evaluates the streamed message only on failure, so the first error is not read
    // from an empty list.
    ASSERT_TRUE(report.ok()) << report.errors[0];
    for (const auto& warning : report.warnings)
        ADD_FAILURE() << warning;

    HeadlessHost host(640, 1136);
    auto scene = library.build("TestScene");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(library.buildWarnings().empty()) << library.buildWarnings()[0];
    host.stage().addChild(scene);
    host.render();
    EXPECT_TRUE(
        testsupport::matchesReferencePng(host.frame().surface(), EASELRY_SOURCE_DIR
                                         "/tests/platform/design/references/test-scene.png"));

    auto title = child<TextField>(*scene, "header_mc/title_txt");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "EASELRY");
    EXPECT_NE(child<Button>(*scene, "card_mc/go_btn"), nullptr);

    EXPECT_EQ(rgbAt(host, 5, 5), 0xF15B29u) << "header bar";
    EXPECT_EQ(rgbAt(host, 5, 1100), 0xFFFFFFu) << "page";
    EXPECT_EQ(rgbAt(host, 320, 180), 0xF6F4F2u) << "card";
    // The button: 36 + 40 across, 196 + 168 down, 488 x 90 with rounded corners.
    EXPECT_EQ(rgbAt(host, 100, 374), 0xF15B29u) << "button body";
    // The button's box starts at (76, 364), so this point is one pixel inside it but cut off by
    // the rounding.
    EXPECT_EQ(rgbAt(host, 77, 365), 0xF6F4F2u) << "outside the rounded corner";
    // The box ends at x = 76 + 488 = 564, and y = 409 is its middle, 364 + 45, clear of the
    // corners.
    EXPECT_EQ(rgbAt(host, 556, 409), 0xF15B29u) << "the stretched button's far end";
    EXPECT_EQ(rgbAt(host, 566, 409), 0xF6F4F2u) << "past the button";
    EXPECT_EQ(rgbAt(host, 320, 520), 0xFFFFFFu) << "below the card";
}

}  // namespace
