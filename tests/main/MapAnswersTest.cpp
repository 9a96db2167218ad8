/*
 * Pins down how the map answers are read from server JSON, using tables of bodies with the
 * expected result. Each parser is held to the same split: a body that is not JSON is refused as a
 * whole, while a record with unusable coordinates is kept without a place. The tests therefore
 * check first whether the answer was taken, and only then count records and places. No page or
 * network is involved; the parsers get their text directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "main/lx/MapCategoryAnswer.h"
#include "main/lx/MapPointsAnswer.h"
#include "main/lx/NearGalleriesAnswer.h"
#include "main/lx/UserMap.h"

namespace {

struct PlaceCase {
    std::string name;
    std::string coordinates;  // the JSON of the record's `coordinates`, or empty for none
    bool marked;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class MapPointPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(MapPointPlaceTest, OnlyARealPlaceGetsCoordinates) {
    const PlaceCase& c = GetParam();
    std::string body = R"({"data":[{"id":7,"title":"Ink","address":"1 Quay")";
    // Empty text leaves the key out altogether, which is a different input from a null or
    // malformed value.
    if (!c.coordinates.empty()) body += R"(,"coordinates":)" + c.coordinates;
    body += "}]}";
    const auto answer = MapPointsAnswer::parse(200, body);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->data.size(), 1u);
    // The id and address are checked in each case, since a rejected place must not cost the record
    // its other fields.
    EXPECT_EQ(answer->data[0].coordinates.has_value(), c.marked);
    EXPECT_EQ(answer->data[0].id, 7);
    EXPECT_EQ(answer->data[0].address, "1 Quay");
}

// Zero is a valid latitude or longitude by itself; only the pair 0, 0 counts as no place, also
// when sent as text. Numeric text is accepted, but both parts must be finite: "1e999" is too large
// for a double and is rejected, as are "north" and null.
INSTANTIATE_TEST_SUITE_P(
    Records, MapPointPlaceTest,
    testing::Values(PlaceCase{"Numbers", R"({"latitude":40.7,"longitude":-74.0})", true},
                    PlaceCase{"NumericText", R"({"latitude":"40.7","longitude":"-74"})", true},
                    PlaceCase{"OnlyLatitudeZero", R"({"latitude":0,"longitude":-74.0})", true},
                    PlaceCase{"BothZero", R"({"latitude":0,"longitude":0})", false},
                    PlaceCase{"BothZeroAsText", R"({"latitude":"0","longitude":"0.0"})", false},
                    PlaceCase{"Missing", "", false},
                    PlaceCase{"NotANumber", R"({"latitude":"north","longitude":3})", false},
                    PlaceCase{"Infinite", R"({"latitude":"1e999","longitude":3})", false},
                    PlaceCase{"NullPart", R"({"latitude":null,"longitude":3})", false},
                    PlaceCase{"NotAnObject", R"("40.7,-74.0")", false}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// When taken is false the test stops after checking the refusal, so the later fields of such a row
// are not compared.
struct AnswerCase {
    std::string name;
    int status;
    std::string body;
    bool taken;
    std::size_t points;
    bool userMap;
    int areas;  // -1: no meta
};
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class MapPointsAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(MapPointsAnswerTest, ReadsTheShapesTheServerSends) {
    const AnswerCase& c = GetParam();
    const auto answer = MapPointsAnswer::parse(c.status, c.body);
    ASSERT_EQ(answer.has_value(), c.taken);
    // Reached with no answer only when the row expects a refusal, so this is a pass and not a
    // skipped check.
    if (!answer) return;
    EXPECT_EQ(answer->data.size(), c.points);
    EXPECT_EQ(answer->userMap.has_value(), c.userMap);
    // Folds two states into one number: no areas at all becomes -1, an empty list 0. A "meta"
    // object without "areas" counts as an empty list, so it gives 0.
    EXPECT_EQ(answer->areas ? static_cast<int>(answer->areas->size()) : -1, c.areas);
}

// When "data" is an object it is a user map only with an owner and a title that is not empty.
// Without them its exhibitions are not taken either: UserMapWithoutOwner lists one exhibition but
// expects 0 points. False or absent data is a valid empty answer, whereas status 404 is refused
// even with a good body.
INSTANTIATE_TEST_SUITE_P(
    Answers, MapPointsAnswerTest,
    testing::Values(
        AnswerCase{"PlainList", 200, R"({"data":[{"id":1},{"id":2}]})", true, 2, false, -1},
        AnswerCase{"DataFalse", 200, R"({"data":false})", true, 0, false, -1},
        AnswerCase{"DataMissing", 200, R"({})", true, 0, false, -1},
        AnswerCase{
            "WithAreas", 200,
            R"({"data":[],"meta":{"areas":[{"id":2,"title":"Harbour"},{"id":3,"title":"Old Town"}]}})",
            true, 0, false, 2},
        AnswerCase{"MetaWithoutAreas", 200, R"({"data":[],"meta":{}})", true, 0, false, 0},
        AnswerCase{"EmptyAreas", 200, R"({"data":[],"meta":{"areas":[]}})", true, 0, false, 0},
        AnswerCase{
            "UserMap", 200,
            R"({"data":{"id":10,"title":"Weekend picks","owner":{"name":"Ann"},"exhibitions":[{"id":5}]}})",
            true, 1, true, -1},
        AnswerCase{
            "UserMapWithoutExhibits", 200,
            R"({"data":{"id":10,"title":"Weekend picks","owner":{"name":"Ann"},"exhibitions":false}})",
            true, 0, true, -1},
        AnswerCase{"UserMapWithoutOwner", 200,
                   R"({"data":{"id":10,"title":"Weekend picks","exhibitions":[{"id":5}]}})", true,
                   0, false, -1},
        AnswerCase{"UserMapEmptyTitle", 200,
                   R"({"data":{"id":10,"title":"","owner":{"name":"Ann"}}})", true, 0, false, -1},
        AnswerCase{"NotFound", 404, R"({"data":[{"id":1}]})", false, 0, false, -1},
        AnswerCase{"NotJson", 200, "<html>oops</html>", false, 0, false, -1},
        AnswerCase{"JsonButNotAnObject", 200, "[1,2]", false, 0, false, -1}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// An id sent as the text "10" is read as the number 10, while markup, ampersands and quotes in the
// title and owner name must come through without escaping or stripping.
TEST(MapPointsAnswerTest, AUserMapKeepsItsOwnerAndTitleAsTyped) {
    const auto answer = MapPointsAnswer::parse(
        200, R"({"data":{"id":"10","title":"<b>Tom & Jerry's</b>","owner":{"name":"Ann \"A\""}}})");
    ASSERT_TRUE(answer && answer->userMap);
    EXPECT_EQ(answer->userMap->id, 10);
    EXPECT_EQ(answer->userMap->title, "<b>Tom & Jerry's</b>");
    EXPECT_EQ(answer->userMap->ownerName, "Ann \"A\"");
}

// The same record passes read() but not readShared(): the first accepts a map with just its id,
// title and added flag, the second also demands an owner.
TEST(UserMapTest, TheMapsOfAnExhibitTellWhetherTheyHoldIt) {
    const auto json = platform::JsonValue::parse(R"({"id":4,"title":"Loft","added":true})");
    const UserMap map = UserMap::read(*json);
    EXPECT_EQ(map.id, 4);
    EXPECT_EQ(map.added, true);
    EXPECT_FALSE(UserMap::readShared(*json)) << "a map without an owner is not a whole map";
}

// Here placed is the number of records that have coordinates, so it can be lower than records;
// code is the value inside the body, not an HTTP status.
struct CategoryCase {
    std::string name;
    std::string body;
    bool taken;
    std::size_t records;
    int placed;
    int code;
};
void PrintTo(const CategoryCase& c, std::ostream* os) {
    *os << c.name;
}

class MapCategoryAnswerTest : public testing::TestWithParam<CategoryCase> {};

TEST_P(MapCategoryAnswerTest, ReadsRecordsAndCode) {
    const CategoryCase& c = GetParam();
    const auto answer = MapCategoryAnswer::parse(c.body);
    ASSERT_EQ(answer.has_value(), c.taken);
    if (!answer) return;
    EXPECT_EQ(answer->data.size(), c.records);
    // Places are counted apart from records to show that a record without usable coords stays in
    // the list: OneWithoutCoords expects 2 records and 1 place.
    int placed = 0;
    for (const auto& record : answer->data)
        placed += record.coords ? 1 : 0;
    EXPECT_EQ(placed, c.placed);
    EXPECT_EQ(answer->code, c.code);
}

// A code of 500 in the body does not make the answer refused; it is passed on for the caller to
// judge. Data that is not an array gives no records, and a body without a code reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, MapCategoryAnswerTest,
    testing::Values(
        CategoryCase{
            "TwoPlaced",
            R"({"code":200,"data":[{"id":1,"coords":{"lat":1,"lng":2}},{"id":2,"coords":{"lat":"3","lng":"4"}}]})",
            true, 2, 2, 200},
        CategoryCase{"OneWithoutCoords",
                     R"({"code":200,"data":[{"id":1},{"id":2,"coords":{"lat":1,"lng":2}}]})", true,
                     2, 1, 200},
        CategoryCase{"NotFiniteCoords",
                     R"({"code":200,"data":[{"id":1,"coords":{"lat":"x","lng":2}}]})", true, 1, 0,
                     200},
        CategoryCase{"DataFalse", R"({"code":500,"data":false})", true, 0, 0, 500},
        CategoryCase{"DataAnObject", R"({"data":{"id":1}})", true, 0, 0, 0},
        CategoryCase{"NotJson", "not json", false, 0, 0, 0}),
    [](const testing::TestParamInfo<CategoryCase>& info) { return info.param.name; });

}  // namespace

namespace {

// An object without a "galleries" key is a valid answer with no galleries; only text that is not
// JSON is refused.
TEST(NearGalleriesAnswerTest, ReadsGalleriesAndTheirPlaces) {
    struct Case {
        const char* name;
        const char* body;
        bool taken;
        std::size_t galleries;
        int placed;
    };
    for (
        const Case& c :
        {Case{
             "two, one without coords",
             R"({"galleries":[{"id":3,"name":"Quay","coords":{"lat":1,"lng":2},"title":"Q"},{"id":4,"name":"Loft"}]})",
             true, 2, 1},
         Case{"coords not numbers", R"({"galleries":[{"id":3,"coords":{"lat":"x","lng":2}}]})",
              true, 1, 0},
         Case{"no galleries key", R"({"data":[]})", true, 0, 0},
         Case{"not JSON", "<html>", false, 0, 0}}) {
        // The rows share one test, so the trace adds the row's name to any failure inside the
        // loop.
        SCOPED_TRACE(c.name);
        const auto answer = NearGalleriesAnswer::parse(c.body);
        ASSERT_EQ(answer.has_value(), c.taken);
        // An expected refusal must move on to the next row; a return here would skip the rows
        // after it.
        if (!answer) continue;
        EXPECT_EQ(answer->galleries.size(), c.galleries);
        int placed = 0;
        for (const auto& gallery : answer->galleries)
            placed += gallery.coords ? 1 : 0;
        EXPECT_EQ(placed, c.placed);
    }
}

}  // namespace
