#include <cmath>
#include <numbers>

#include "platform/pixels/ImageDecoder.h"
#include "tests/demo/DemoTest.h"

namespace demo::testing {
namespace {

struct TileCase {
    const char* name;
    int z;
    double lat;
    double lng;
    int status;
    friend void PrintTo(const TileCase& row, std::ostream* out) { *out << row.name; }
};

std::string tileTarget(int z, double lat, double lng) {
    const double count = std::pow(2.0, z);
    const double radians = lat * std::numbers::pi / 180;
    const int x = static_cast<int>((lng + 180) / 360 * count);
    const int y = static_cast<int>(
        (1 - std::log(std::tan(radians) + 1 / std::cos(radians)) / std::numbers::pi) / 2 * count);
    return "/tiles/" + std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y) +
           ".png";
}

class TileTest : public DemoTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(TileTest, DrawsTheCityAndAnswersNotFoundBeyondIt) {
    const TileCase& row = GetParam();
    auto answer = get(tileTarget(row.z, row.lat, row.lng));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, row.status);
    if (row.status != 200) return;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "image/png");
    auto pixels = platform::ImageDecoder::decode(
        {reinterpret_cast<const std::uint8_t*>(answer->body.data()), answer->body.size()});
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 256);
    EXPECT_EQ(pixels->height(), 256);
}

INSTANTIATE_TEST_SUITE_P(Cases, TileTest,
                         ::testing::Values(TileCase{"old_town_close_up", 17, 40.7398, -74.0020,
                                                    200},
                                           TileCase{"whole_city", 13, 40.746, -74.0, 200},
                                           TileCase{"harbour_water", 15, 40.744, -74.012, 200},
                                           TileCase{"lowest_level", 12, 40.746, -74.0, 200},
                                           TileCase{"below_the_levels", 11, 40.746, -74.0, 404},
                                           TileCase{"above_the_levels", 20, 40.7398, -74.0020, 404},
                                           TileCase{"far_from_the_city", 15, 48.85, 2.35, 404}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoTest, ATileIsTheSameEveryTimeAndWaterIsBlue) {
    auto first = get(tileTarget(15, 40.744, -74.014));
    auto second = get(tileTarget(15, 40.744, -74.014));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->body, second->body);
    auto pixels = platform::ImageDecoder::decode(
        {reinterpret_cast<const std::uint8_t*>(first->body.data()), first->body.size()});
    ASSERT_TRUE(pixels);
    const std::uint32_t water = pixels->getPixel(10, 10);
    EXPECT_GT(water & 0xFF, (water >> 16) & 0xFF) << "more blue than red";
}

TEST_F(DemoTest, ATileOfNoNumberIsNotARoute) {
    auto answer = get("/tiles/15/x/1.png");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
}

}  // namespace
}  // namespace demo::testing
