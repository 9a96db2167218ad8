#include <filesystem>
#include <string>

#include "tests/main/WorldMapFixture.h"
#include "tests/support/ImageCompare.h"

// The world map as the user sees it in the middle of a drag across both seams of its picture:
// the main copy starts at 280, 140 with Alaska and Hawaii, the copy to its left shows Japan and
// Kamchatka, and the copies above show their southern band along the top.

namespace {

TEST_F(WorldMapFixture, MidDragAcrossTheWrapAsTheUserSeesIt) {
    useMap();
    load(answer({element(61, "1599", "440", "Tokyo"), element(62, "1599", "440", "Tokyo"),
                 element(63, "111", "534", "Honolulu"), element(64, "150", "274", "Anchorage"),
                 element(65, "1693", "327", "Petropavlovsk"), element(66, "1624", "584", "Guam"),
                 element(67, "288", "426", "San Francisco")}));
    map->findPin(61, true);
    map->findPin(64, true);
    host->pointerDown(30, 300);
    for (int i = 1; i <= 10; ++i) {
        host->step();
        host->pointerMove(30 + 58 * i, 300 + 21 * i);
    }
    host->step();
    ASSERT_TRUE(map->scrolling());
    ASSERT_DOUBLE_EQ(map->mapX(), 280);
    ASSERT_DOUBLE_EQ(map->mapY(), 140);
    const auto folder = std::filesystem::path(EASELRY_BINARY_DIR) / "tests" / "main";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(host->snapshot((folder / "world-map-mid-drag.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host->frame().surface(),
        std::string(EASELRY_SOURCE_DIR "/tests/main/references/world-map-mid-drag.png")));
    host->pointerUp(610, 510);
}

}  // namespace
