/*
 * Checks the steps on a photo's way to a search and back: scaling it to a given shorter side,
 * giving it a quarter turn, choosing the search service, reading the answer and cutting a match id
 * down to the piece that may go into a URL. The functions are called without an object and the
 * tests share no state, so each table row stands alone. Sizes are followed from the original photo
 * to the picture sent, and bad input is expected to give an empty result instead of an error.
 */
#include "main/PhotoPreparation.h"

#include <gtest/gtest.h>

#include <utility>

#include "main/Gallery.h"
#include "main/PhotoSearchAnswer.h"
#include "tests/support/CaseName.h"

namespace {

// A photo's size, the shorter side asked for, and what is sent after scaling and the turn.
struct SizeCase {
    const char* name;
    int width;
    int height;
    // The length the shorter side gets, whether that shrinks or enlarges the photo.
    unsigned side;
    // The size before the turn; sent holds the same two numbers swapped.
    PhotoPreparation::Size scaled;
    PhotoPreparation::Size sent;
};

class PhotoSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PhotoSizes, ShorterSideBecomesDThenTheQuarterTurnSwapsTheSides) {
    const SizeCase& row = GetParam();
    // For 4000x3000 and 250 the factor is 250 / 3000, so the longer side becomes 333.33 and is
    // kept as 333. The size is checked on its own first, which tells a scaling mistake from a
    // turning one.
    EXPECT_EQ(PhotoPreparation::scaledSize(row.width, row.height, row.side), row.scaled);
    auto photo = platform::PixelData::create(row.width, row.height, platform::Transparency::Opaque,
                                             0xFF808080);
    auto sent = PhotoPreparation::prepare(*photo, row.side);
    // The result is dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->width(), row.sent.width);
    EXPECT_EQ(sent->height(), row.sent.height);
}

// Both shorter sides, 250 and 390, run through the same four shapes. The 200x100 rows pin down
// that a small photo is enlarged: 250 / 100 = 2.5 gives 500x250.
INSTANTIATE_TEST_SUITE_P(
    Table, PhotoSizes,
    ::testing::Values(
        SizeCase{"landscape 4000x3000 D250", 4000, 3000, 250, {333, 250}, {250, 333}},
        SizeCase{"portrait 3000x4000 D250", 3000, 4000, 250, {250, 333}, {333, 250}},
        SizeCase{"square 1000x1000 D250", 1000, 1000, 250, {250, 250}, {250, 250}},
        SizeCase{"small 200x100 D250 enlarged", 200, 100, 250, {500, 250}, {250, 500}},
        SizeCase{"landscape 4000x3000 D390", 4000, 3000, 390, {520, 390}, {390, 520}},
        SizeCase{"portrait 3000x4000 D390", 3000, 4000, 390, {390, 520}, {520, 390}},
        SizeCase{"square 1000x1000 D390", 1000, 1000, 390, {390, 390}, {390, 390}},
        SizeCase{"small 200x100 D390 enlarged", 200, 100, 390, {780, 390}, {390, 780}}),
    testsupport::CaseName());

// The decoder reduces a camera photo by n/8, rounding each side up: the photo sent keeps the
// size its original gives, and the reduced picture covers all of it.
struct ReducedCase {
    const char* name;
    // The size of the photo before decoding, which prepare takes as its third argument.
    PhotoPreparation::Size original;
    PhotoPreparation::Size decoded;
    PhotoPreparation::Size sent;
};

class ReducedPhotos : public ::testing::TestWithParam<ReducedCase> {};

TEST_P(ReducedPhotos, TheSizeComesFromTheOriginalAndNoEdgeIsLeftWhite) {
    const ReducedCase& row = GetParam();
    auto photo = platform::PixelData::create(row.decoded.width, row.decoded.height,
                                             platform::Transparency::Opaque, 0xFF204080);
    // The pixels come from the reduced picture but the target size from row.original. With 500x376
    // the factor for the shorter side is 250 / 376, which makes the longer side only 332.4; the
    // target is 333, so scaling by that factor alone would not fill the last line.
    auto sent = PhotoPreparation::prepare(*photo, 250, row.original);
    ASSERT_TRUE(sent);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((PhotoPreparation::Size{sent->width(), sent->height()}), row.sent);
    // An uncovered edge shows in at least one corner. The comparison is exact, so a corner pixel
    // that is only partly covered and mixed with the background fails too.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{sent->width() - 1, sent->height() - 1},
                        std::pair{sent->width() - 1, 0}, std::pair{0, sent->height() - 1}})
        EXPECT_EQ(sent->getPixel(x, y), 0xFF204080u) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReducedPhotos,
    ::testing::Values(
        ReducedCase{"eighth of 4000x3000", {4000, 3000}, {500, 375}, {250, 333}},
        // 4000 x 3001 gives 333.2 x 250; an eighth is 500 x 376, which alone would give 332.
        ReducedCase{"eighth rounded up", {4000, 3001}, {500, 376}, {250, 333}},
        ReducedCase{"quarter of a portrait", {3024, 4032}, {756, 1008}, {333, 250}}),
    testsupport::CaseName());

// Either a photo without pixels or a side of 0 makes prepare return an empty result, which callers
// have to test before use. scaledSize has no empty result to give, so it answers with a default
// Size when one side is 0.
TEST(PhotoPreparation, AnEmptyPhotoOrAZeroSideGivesNothing) {
    auto empty = platform::PixelData::create(0, 0);
    EXPECT_FALSE(PhotoPreparation::prepare(*empty, 250));
    auto photo = platform::PixelData::create(40, 30, platform::Transparency::Opaque, 0xFF000000);
    EXPECT_FALSE(PhotoPreparation::prepare(*photo, 0));
    EXPECT_EQ(PhotoPreparation::scaledSize(0, 30, 250), (PhotoPreparation::Size{}));
}

// The turn moves the pixel at (x, y) to (new width - 1 - y, x).
struct TurnCase {
    const char* name;
    int x;
    int y;
};

class PhotoTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(PhotoTurn, PixelGoesToNewWidthMinusOneMinusYAndX) {
    const TurnCase& row = GetParam();
    // The sides differ, so a turn that kept the old width and height would fail the size checks.
    constexpr int kWidth = 5;
    constexpr int kHeight = 3;
    auto source =
        platform::PixelData::create(kWidth, kHeight, platform::Transparency::Opaque, 0xFF000000);
    // One red pixel on black is followed through the turn. For (4, 0) the new place is (3 - 1 - 0,
    // 4) = (2, 4): the top right corner goes to the bottom right, a clockwise turn.
    source->setPixel(row.x, row.y, 0xFFFF0000);
    auto turned = Gallery::rotateBitmapData(*source, 90);
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->width(), kHeight);
    ASSERT_EQ(turned->height(), kWidth);
    const int newX = turned->width() - 1 - row.y;
    const int newY = row.x;
    EXPECT_EQ(turned->getPixel(newX, newY), 0xFFFF0000u);
    // Counting red over the whole picture shows that the pixel was moved, neither copied to a
    // second place nor smeared into its neighbours.
    int red = 0;
    for (int y = 0; y < turned->height(); ++y)
        for (int x = 0; x < turned->width(); ++x)
            red += turned->getPixel(x, y) == 0xFFFF0000u;
    EXPECT_EQ(red, 1);
}

// The four corners settle the direction of the turn. The inside pixel (2, 1) is the centre and
// lands on the new centre (1, 2).
INSTANTIATE_TEST_SUITE_P(Table, PhotoTurn,
                         ::testing::Values(TurnCase{"top left", 0, 0}, TurnCase{"top right", 4, 0},
                                           TurnCase{"bottom left", 0, 2},
                                           TurnCase{"bottom right", 4, 2},
                                           TurnCase{"inside", 2, 1}),
                         testsupport::CaseName());

// The search a photo goes to.
struct ServiceCase {
    const char* name;
    bool camfind;
    bool camfindFirst;
    bool worldMapLoaded;
    bool catchoom;
    SearchService service;
};

class ServiceChoice : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(ServiceChoice, FirstMatchingRowWins) {
    const ServiceCase& row = GetParam();
    // The rows agree with this order: Camfind needs its switch, its first place and the loaded
    // map, all three; failing that, Catchoom if it is on; failing that, Moodstocks. The arguments
    // are plain bools, so swapping two of them compiles without complaint.
    EXPECT_EQ(PhotoSearchAnswer::chooseService(row.camfind, row.camfindFirst, row.worldMapLoaded,
                                               row.catchoom),
              row.service);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServiceChoice,
    ::testing::Values(
        ServiceCase{"shipped app", false, false, false, true, SearchService::Catchoom},
        ServiceCase{"visual first with the map", true, true, true, true, SearchService::Camfind},
        ServiceCase{"visual first with the map and nothing else", true, true, true, false,
                    SearchService::Camfind},
        ServiceCase{"visual on not first", true, false, true, true, SearchService::Catchoom},
        ServiceCase{"visual off", false, true, true, true, SearchService::Catchoom},
        // The open combination: without the map the visual search cannot go first, and the
        // search whose answers are read goes instead.
        ServiceCase{"visual first without the map", true, true, false, true,
                    SearchService::Catchoom},
        ServiceCase{"everything off", false, false, false, false, SearchService::Moodstocks},
        ServiceCase{"visual not first and no catchoom", true, false, true, false,
                    SearchService::Moodstocks},
        ServiceCase{"visual first without the map and no catchoom", true, true, false, false,
                    SearchService::Moodstocks}),
    testsupport::CaseName());

// A match id from outside and what may be filled into the artwork URL.
struct IdCase {
    const char* name;
    std::string id;
    // The piece that may be used, or nullopt when the id is refused.
    std::optional<std::string> kept;
};

class MatchId : public ::testing::TestWithParam<IdCase> {};

TEST_P(MatchId, KeptPieceOrRefused) {
    const IdCase& row = GetParam();
    EXPECT_EQ(PhotoSearchAnswer::acceptId(row.id), row.kept);
}

// The piece after the first dash, up to a second one, is kept and then checked. So "a--5" is
// refused because the piece between its dashes is empty, and "artwork-5/../users" because
// "5/../users" holds characters that could change the path. Sixty-four characters is the longest
// id accepted, and an underscore is allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, MatchId,
    ::testing::Values(IdCase{"one dash keeps the text after it", "artwork-501", "501"},
                      IdCase{"two dashes keep the text between", "a-42-b", "42"},
                      IdCase{"no dash keeps the whole id", "abc", "abc"},
                      IdCase{"underscore", "work_7", "work_7"},
                      IdCase{"sixty four characters", std::string(64, 'a'), std::string(64, 'a')},
                      IdCase{"sixty five characters", std::string(65, 'a'), std::nullopt},
                      IdCase{"path climb", "artwork-5/../users", std::nullopt},
                      IdCase{"query", "7?admin=1", std::nullopt},
                      IdCase{"percent", "artwork-%2e%2e", std::nullopt},
                      IdCase{"blank", "artwork 5", std::nullopt}, IdCase{"empty", "", std::nullopt},
                      IdCase{"empty kept piece", "artwork-", std::nullopt},
                      IdCase{"leading double dash", "a--5", std::nullopt},
                      IdCase{"non ascii", "artwork-\xc3\xa9", std::nullopt}),
    testsupport::CaseName());

// The search in use: only the first result counts, and anything else is "not found".
struct AnswerCase {
    const char* name;
    const char* answer;
    bool found;
    // The id exactly as the answer gives it: read leaves "artwork-501" whole, and cutting it down
    // is the work of acceptId.
    const char* id;
    const char* title;
};

class SearchAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SearchAnswer, ReadsTheFirstResult) {
    const AnswerCase& row = GetParam();
    const RecognitionMatch match = PhotoSearchAnswer::read(row.answer);
    EXPECT_EQ(match.found, row.found);
    EXPECT_EQ(match.id, row.id);
    EXPECT_EQ(match.name, row.title);
}

// Whatever cannot be read as a first result with a uuid gives found = false and empty texts. This
// covers valid JSON of another shape and text that is not JSON at all. In the row without a uuid
// the name "Blue" is dropped as well, so no half-filled match gets out.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchAnswer,
    ::testing::Values(
        AnswerCase{"one result", R"({"results":[{"item":{"uuid":"artwork-501","name":"Blue"}}]})",
                   true, "artwork-501", "Blue"},
        AnswerCase{
            "two results take the first",
            R"({"results":[{"item":{"uuid":"a-1","name":"One"}},{"item":{"uuid":"a-2","name":"Two"}}]})",
            true, "a-1", "One"},
        AnswerCase{"empty results", R"({"results":[]})", false, "", ""},
        AnswerCase{"no results", R"({"other":1})", false, "", ""},
        AnswerCase{"result without uuid", R"({"results":[{"item":{"name":"Blue"}}]})", false, "",
                   ""},
        AnswerCase{"plain text", "Bad Gateway", false, "", ""},
        AnswerCase{"JSON array", "[1,2]", false, "", ""}),
    testsupport::CaseName());

// This answer is flat, with found and id at the top level and no results list. An id next to found
// = false does not make a match.
TEST(SearchAnswer, TheOlderSearchAnswersFoundAndId) {
    EXPECT_EQ(PhotoSearchAnswer::readOlder(R"({"found":true,"id":"m-12"})").id, "m-12");
    EXPECT_FALSE(PhotoSearchAnswer::readOlder(R"({"found":false,"id":"m-12"})").found);
    EXPECT_FALSE(PhotoSearchAnswer::readOlder("not json").found);
}

}  // namespace
