#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "main/lx/MainLX.h"
#include "main/lx/TopLX.h"
#include "platform/design/DesignChild.h"
#include "tests/main/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

struct LayoutCase {
    const char* name;
    double width;
    double height;
    double scale;
    // The dimming layer in the bar's units and the gallery sub-menu's panel.
    double blockWidth;
    double blockHeight;
    double subMenuHeight;
};

void PrintTo(const LayoutCase& row, std::ostream* out) {
    *out << row.name;
}

class ShellLayoutCases : public ShellFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ShellLayoutCases, TheBarAndItsMenusFollowTheScreen) {
    const LayoutCase& row = GetParam();
    prepareController(row.width, row.height);
    const TopLX& bar = *controller().topBar();
    EXPECT_DOUBLE_EQ(controller().currentSize().scale, row.scale);
    EXPECT_DOUBLE_EQ(bar.scaleX(), row.scale);
    auto block = platform::findChild(bar, "block_mc");
    ASSERT_TRUE(block);
    EXPECT_NEAR(block->width(), row.blockWidth, 1e-9);
    EXPECT_NEAR(block->height(), row.blockHeight, 1e-9);
    EXPECT_NEAR(bar.subMenu()->backgroundHeight(), row.subMenuHeight, 1e-9);
    EXPECT_TRUE(std::isfinite(bar.mainMenu()->backgroundHeight()));
}

// The sub-menu hangs from the bar's foot (96): its panel reaches the screen's foot.
const LayoutCase kLayouts[] = {
    {"DesignSize", 640, 1136, 1, 640, 1136, 1136 - 96},
    {"WidePhone", 1080, 1920, 1.6875, 640, 1920 / 1.6875, 1920 / 1.6875 - 96},
    {"DesktopTestMode", 480, 800, 0.75, 640, 800 / 0.75, 800 / 0.75 - 96},
    // A window not sized yet: nothing divides by its zero width.
    {"NotSizedYet", 0, 0, 0, 0, 0, 0},
    {"NoWidthYet", 0, 800, 0, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Shell, ShellLayoutCases, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
