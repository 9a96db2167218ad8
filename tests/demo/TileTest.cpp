/*
 * Asks the demo server for map tiles by place and zoom, then checks the status, the picture and
 * its pixels. tileTarget turns a zoom and a coordinate into a tile address; the table-driven test
 * fetches one address per row, and later tests reuse the helper for repeated requests and for the
 * separate ground and names layers. Pixels are read as 32-bit values with alpha in the top byte,
 * red in bits 16 to 23 and blue in the lowest byte.
 */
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

// Web Mercator numbering: the world is 2^z tiles wide and high, x grows eastwards from longitude
// -180 and y southwards from the north. At zoom 15, longitude -74.012 gives 105.988 / 360 * 32768
// = 9647.26, so x is 9647. Latitude has to stay off the poles, where 1 / cos grows without bound.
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
    // Rows that expect 404 stop here, because the type and size checks apply to a drawn tile.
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
    // Longitude -74.014 lands at 9647.08, the same tile column as the harbour_water row, and the
    // latitude matches too.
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

// The ground and the names apart: the names on a clear tile (a district's name where it is
// written, nothing elsewhere), the ground without them, and the two together the whole tile.
TEST_F(DemoTest, TheGroundAndTheNamesComeApart) {
    const std::string target = tileTarget(15, 40.7466, -74.0046);  // HARBOUR DISTRICT
    // Keeps the zoom/x/y.png part, so the same tile can be asked for under the ground and names
    // prefixes.
    const std::string tail = target.substr(std::string("/tiles/").size());
    // Uses EXPECT because a gtest ASSERT cannot return from a lambda that yields a value; a lost
    // answer becomes null and the ASSERT after the three calls ends the test.
    auto decode = [this](const std::string& path) {
        auto answer = get(path);
        EXPECT_TRUE(answer && answer->status == 200) << path;
        return answer ? platform::ImageDecoder::decode(
                            {reinterpret_cast<const std::uint8_t*>(answer->body.data()),
                             answer->body.size()})
                      : nullptr;
    };
    auto whole = decode(target);
    auto ground = decode("/tiles/ground/" + tail);
    auto names = decode("/tiles/names/" + tail);
    ASSERT_TRUE(whole && ground && names);
    int clear = 0, inked = 0, groundDiffers = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Any alpha above 0 counts as inked, so the soft edges of letters are left out of the
            // comparison with the bare ground.
            const std::uint32_t name = names->getPixel(x, y);
            (name >> 24 == 0 ? clear : inked) += 1;
            if (ground->getPixel(x, y) >> 24 != 0xFF) ADD_FAILURE() << "a clear ground pixel";
            if (ground->getPixel(x, y) != whole->getPixel(x, y)) ++groundDiffers;
            if (name >> 24 == 0 && ground->getPixel(x, y) != whole->getPixel(x, y))
                ADD_FAILURE() << "the whole tile differs from its ground where no name is, at " << x
                              << "," << y;
        }
    EXPECT_GT(inked, 200) << "the district's name";
    // More than 32768 of the 65536 pixels must be fully clear.
    EXPECT_GT(clear, 256 * 256 / 2);
    EXPECT_GT(groundDiffers, 0) << "the ground holds no name";
}

}  // namespace
}  // namespace demo::testing
