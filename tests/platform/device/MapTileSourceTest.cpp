/*
 * Checks how a MapTileSource turns tile keys into addresses, zooms into tile levels, and stray
 * tile coordinates into ones on the world map. Two tables of cases each drive one parameterised
 * test, which builds a source with a fixed range of levels and compares a single answer, nullopt
 * meaning that there is no tile to ask for. The last test calls the static normalised() directly
 * and needs no source.
 */
#include "platform/device/MapTileSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace platform;

namespace {

struct UrlCase {
    const char* name;
    const char* urlTemplate;
    MapTileKey key;
    std::optional<std::string> expected;
    // GoogleTest finds this overload through its argument and prints the row's name when a case
    // fails; without it the row would be dumped as raw bytes.
    friend void PrintTo(const UrlCase& row, std::ostream* out) { *out << row.name; }
};

class MapTileUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(MapTileUrlTest, FillsTheTemplateForTilesOfTheWorldAndItsLevels) {
    // The key holds level, x and y in that order. Level z has 2^z tiles a side, so at level 10 the
    // last x is 1023 and 1024 is off the world: url() answers nullopt there and does not wrap x as
    // normalised() does.
    MapTileSource source{GetParam().urlTemplate, 10, 19, ""};
    EXPECT_EQ(source.url(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapTileUrlTest,
    ::testing::Values(
        UrlCase{"standard",
                "https://t.example/{z}/{x}/{y}.png",
                {15, 9648, 12316},
                "https://t.example/15/9648/12316.png"},
        UrlCase{"order_of_the_template",
                "https://t.example/{y}-{x}@{z}",
                {12, 1, 2},
                "https://t.example/2-1@12"},
        UrlCase{"placeholder_twice",
                "https://t.example/{z}/{z}/{x}/{y}",
                {10, 3, 4},
                "https://t.example/10/10/3/4"},
        UrlCase{"other_braces_stay",
                "https://t.example/{s}/{z}/{x}/{y}",
                {10, 3, 4},
                "https://t.example/{s}/10/3/4"},
        UrlCase{"lowest_level",
                "https://t.example/{z}/{x}/{y}",
                {10, 0, 0},
                "https://t.example/10/0/0"},
        UrlCase{"below_the_levels", "https://t.example/{z}/{x}/{y}", {9, 0, 0}, std::nullopt},
        UrlCase{"above_the_levels", "https://t.example/{z}/{x}/{y}", {20, 0, 0}, std::nullopt},
        UrlCase{"x_beyond_the_world", "https://t.example/{z}/{x}/{y}", {10, 1024, 0}, std::nullopt},
        UrlCase{"negative_y", "https://t.example/{z}/{x}/{y}", {10, 0, -1}, std::nullopt},
        UrlCase{"no_template", "", {12, 1, 1}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct LevelCase {
    const char* name;
    double zoom;
    std::optional<int> expected;
    friend void PrintTo(const LevelCase& row, std::ostream* out) { *out << row.name; }
};

class MapTileLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(MapTileLevelTest, TheNearestLevelHeldToTheSource) {
    // With levels 12 to 18, zoom 21 is lowered to 18, but the lower end gives way only a little:
    // 11.2 is raised to 12, while 10.5 gets no level at all.
    MapTileSource source{"https://t.example/{z}/{x}/{y}.png", 12, 18, ""};
    EXPECT_EQ(source.levelFor(GetParam().zoom), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapTileLevelTest,
                         ::testing::Values(LevelCase{"whole_level", 15, 15},
                                           LevelCase{"rounds_down", 15.4, 15},
                                           LevelCase{"rounds_up", 15.6, 16},
                                           LevelCase{"above_the_highest", 21, 18},
                                           LevelCase{"just_under_the_lowest", 11.2, 12},
                                           LevelCase{"far_under_the_lowest", 10.5, std::nullopt},
                                           LevelCase{"not_a_number", std::nan(""), std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 2 is 4 tiles wide, so x is taken modulo 4 with a result that is never negative: -1 becomes
// 3, 4 becomes 0 and 9 becomes 1. Rows do not wrap, so y 4 and y -1 give nothing, and neither does
// a negative level.
TEST(MapTileKeyTest, XWrapsAroundTheWorldAndYEndsAtItsEdges) {
    EXPECT_EQ(MapTileSource::normalised({2, -1, 0}), (MapTileKey{2, 3, 0}));
    EXPECT_EQ(MapTileSource::normalised({2, 4, 3}), (MapTileKey{2, 0, 3}));
    EXPECT_EQ(MapTileSource::normalised({2, 9, 1}), (MapTileKey{2, 1, 1}));
    EXPECT_FALSE(MapTileSource::normalised({2, 0, 4}));
    EXPECT_FALSE(MapTileSource::normalised({2, 0, -1}));
    EXPECT_FALSE(MapTileSource::normalised({-1, 0, 0}));
}

}  // namespace
