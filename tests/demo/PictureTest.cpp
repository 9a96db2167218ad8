/*
 * Checks the pictures of the demo server: their sizes and formats, the names that give 404, the
 * picture links in the JSON answers, and that a picture stays the same between requests. Most
 * tests fetch over HTTP; sizes are read from the picture bytes themselves by pngSize() and
 * jpegSize(). The title test skips the server's answers and compares pixels drawn directly from
 * the index.
 */
#include <set>
#include <span>

#include "demo/src/PictureIndex.h"
#include "demo/src/PictureMaker.h"
#include "platform/pixels/JpegDecoder.h"
#include "tests/demo/DemoTest.h"
#include "tests/support/ImageCompare.h"

namespace demo::testing {
namespace {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// A PNG starts with an 8-byte signature, then the length and type of its first chunk, 4 bytes
// each, so the width is at byte 16 and the height at 20. Reading both takes 24 bytes; anything
// shorter or with another signature gives no size.
std::optional<Size> pngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    // Joins four bytes, highest first: 00 00 02 D0 gives 2 * 256 + 208 = 720. The casts matter
    // because a plain char can be signed, and a byte such as D0 would then spread its sign over
    // the higher bits.
    auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    return Size{static_cast<int>(word(16)), static_cast<int>(word(20))};
}

std::optional<Size> jpegSize(const std::string& bytes) {
    Size size;
    auto view = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // readSize() fills in both numbers through references; when it reports failure they are
    // dropped and the caller gets no size.
    if (!platform::JpegDecoder::readSize(view, size.width, size.height)) return std::nullopt;
    return size;
}

class PictureTest : public DemoTest {};

TEST_F(PictureTest, EachPictureComesInTheSizeAndFormatItsScreenUses) {
    struct Case {
        std::string target;
        std::string type;
        Size size;
    };
    // Rows without a query expect the picture's own size. A query sets another one within limits:
    // w=1 and h=99999 come back as 16 by 2048. The ending of the name picks the format, so ex101
    // comes as JPEG or PNG in the same size.
    const std::vector<Case> cases{
        {"/img/ex101.jpg", "image/jpeg", {720, 450}},
        {"/img/ex101-tall.jpg", "image/jpeg", {560, 700}},
        {"/img/ev701.jpg", "image/jpeg", {720, 450}},
        {"/img/g3.jpg", "image/jpeg", {720, 450}},
        {"/img/g3-logo.png", "image/png", {400, 200}},
        {"/img/a501.jpg", "image/jpeg", {840, 840}},
        {"/img/a501-full.jpg", "image/jpeg", {2048, 1536}},
        {"/img/ar201.jpg", "image/jpeg", {660, 880}},
        {"/img/t1.jpg", "image/jpeg", {720, 450}},
        {"/img/u42.jpg", "image/jpeg", {256, 256}},
        {"/img/q31.jpg", "image/jpeg", {640, 640}},
        {"/img/c901.jpg", "image/jpeg", {320, 240}},
        {"/img/curator.jpg", "image/jpeg", {660, 880}},
        {"/img/a501.jpg?w=120&h=80", "image/jpeg", {120, 80}},
        {"/img/a501.jpg?w=1&h=99999", "image/jpeg", {16, 2048}},
        {"/img/ex101.png", "image/png", {720, 450}},
        {"/quiz-images/q32.jpg", "image/jpeg", {640, 640}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.target);
        auto result = get(test.target);
        // Stops the test here, since the lines below read through the result.
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), test.type);
        auto size = test.type == "image/png" ? pngSize(result->body) : jpegSize(result->body);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(*size, test.size);
    }
}

// Screens crop pictures to cover their frames and print their own captions over them, so a
// title printed into a picture would be cut or hidden: only a sign, a logo or initials show it.
TEST_F(PictureTest, NoPictureOfAScenePrintsItsTitle) {
    PictureIndex index(*server().services().catalogue, server().services().users);
    for (const char* name : {"a501.jpg", "ex101.jpg", "ex101-tall.jpg", "ev701.jpg", "g2.jpg",
                             "ar201.jpg", "t1.jpg", "q31.jpg", "c901.jpg", "curator.jpg"}) {
        SCOPED_TRACE(name);
        auto picture = index.find(name);
        ASSERT_TRUE(picture);
        auto drawn = PictureMaker::draw(*picture);
        // Only the title changes between the two drawings, so a single differing pixel, at
        // tolerance 0, means that the title was drawn.
        picture->title = "A title of another length altogether";
        auto retitled = PictureMaker::draw(*picture);
        ASSERT_TRUE(drawn && retitled);
        EXPECT_EQ(testsupport::compareSurfaces(drawn->readSurface(), retitled->readSurface(), 0)
                      .pixelsOverTolerance,
                  0);
    }
}

TEST_F(PictureTest, NamesThatShowNothingAreNotFound) {
    // The names fail in different ways: an unknown item, an events number under the ex prefix
    // (ev701 exists), a variant that this item lacks, an unknown ending, and a number too large
    // for 32 bits. The last must end in a 404 like the others.
    for (const char* name :
         {"missing.jpg", "ex999.jpg", "ex701.jpg", "g4-logo.png", "a501-huge.jpg", "ex101-wide.jpg",
          "nothing.gif", "u77.jpg", "a99999999999.jpg"}) {
        auto result = get(std::string("/img/") + name);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404) << name;
    }
}

TEST_F(PictureTest, EveryPictureNamedInTheAnswersIsServed) {
    std::string token = annToken();
    // A set, so a picture named in several answers is fetched once.
    std::set<std::string> pictures;
    std::string prefix = server().baseUrl() + "/img/";
    // Walks a JSON value to any depth. A lambda cannot call itself by name, so it is passed in as
    // self, and the return type is written out because it cannot be deduced across the recursive
    // call.
    auto gather = [&](const Json& value, auto& self) -> void {
        // Keeps strings that start with the server's picture address and cuts off the base URL,
        // leaving a path such as /img/a501.jpg for get().
        if (value.is_string() && value.get<std::string>().rfind(prefix, 0) == 0)
            pictures.insert(value.get<std::string>().substr(server().baseUrl().size()));
        if (value.is_structured())
            for (const Json& child : value)
                self(child, self);
    };
    for (const std::string& target : std::vector<std::string>{
             "/api/home/exhibits/?page=1&", "/api/home/galleries/?page=1&",
             "/api/home/artworks/?page=2&", "/api/exhibits/101/", "/api/events/701/",
             "/api/galleries/3/", "/api/artworks/501/", "/api/artists/202/", "/api/tours/1/",
             "/api/v2/featured-exhibit", "/api/quizzes/", "/api/map/categories/0/?lat=1&lng=2&",
             "/api/me/?page=1&token=" + token, "/api/search-info/503/"})
        gather(json(get(target)), gather);
    // Without this, answers that name no pictures would leave the loop below empty and the test
    // would pass having checked nothing.
    ASSERT_GT(pictures.size(), 40u);
    for (const std::string& picture : pictures) {
        auto result = get(picture);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << picture;
        EXPECT_EQ(result->get_header_value("Content-Type").rfind("image/", 0), 0u) << picture;
    }
}

TEST_F(PictureTest, ThePictureOfAnItemStaysTheSameAndDiffersFromOthers) {
    // Whole bodies are compared, so a change in either the drawing or the encoding between two
    // requests shows.
    std::string first = get("/img/a501.jpg")->body;
    EXPECT_EQ(get("/img/a501.jpg")->body, first);
    EXPECT_NE(get("/img/a502.jpg")->body, first);
    EXPECT_NE(get("/img/ex101.jpg")->body, get("/img/ex102.jpg")->body);
}

}  // namespace
}  // namespace demo::testing
