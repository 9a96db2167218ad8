#include <fstream>
#include <sstream>

#include "demo/src/DemoPhotos.h"
#include "demo/src/ImageMatcher.h"
#include "demo/src/PerceptualHash.h"
#include "tests/demo/DemoTest.h"

namespace demo::testing {
namespace {

constexpr const char* kServiceToken = "0123456789abcdef";

std::string readPhoto(const std::string& name) {
    std::ifstream in(DemoTest::sourcePath("demo/photos/" + name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ImageSearchTest : public DemoTest {
protected:
    httplib::Result search(const std::string& photo, const std::string& token = kServiceToken) {
        httplib::MultipartFormDataItems items{{"token", token, "", ""},
                                              {"image", photo, "query.jpg", "image/jpeg"}};
        return client_->Post("/imgsearch/v1/search", items);
    }
    static std::string catalogueTitle(int artwork) {
        return server().services().catalogue->artwork(artwork)->title;
    }
};

TEST_F(ImageSearchTest, TheShippedPhotosAreRecognisedAsTheirArtworks) {
    for (int id : DemoPhotos::artworks()) {
        SCOPED_TRACE(id);
        std::string photo = readPhoto(DemoPhotos::fileName(id));
        ASSERT_FALSE(photo.empty()) << "demo/photos/" << DemoPhotos::fileName(id);
        Json answer = json(search(photo));
        ASSERT_EQ(answer["results"].size(), 1u) << answer.dump();
        EXPECT_EQ(answer["results"][0]["item"]["uuid"], "artwork-" + std::to_string(id));
        EXPECT_EQ(answer["results"][0]["item"]["name"], catalogueTitle(id));
    }
    Json nothing = json(search(readPhoto(DemoPhotos::kNotAnArtwork)));
    EXPECT_EQ(nothing, Json::parse(R"({"results":[]})"));
}

TEST_F(ImageSearchTest, NoTwoArtworkPicturesAreCloseEnoughToBeConfused) {
    const auto& references = server().services().matcher.references();
    ASSERT_EQ(references.size(), 120u);
    int closest = 64;
    for (std::size_t i = 0; i < references.size(); ++i)
        for (std::size_t j = i + 1; j < references.size(); ++j)
            closest = std::min(
                closest, PerceptualHash::distance(references[i].second, references[j].second));
    // A photo within the threshold of one picture is then never within it of another.
    EXPECT_GT(closest, 2 * ImageMatcher::kThreshold);
}

TEST_F(ImageSearchTest, AnswersLinedUpByTestsComeFirstInOrder) {
    Json queue{
        {"answers",
         {{{"results", {{{"item", {{"uuid", "7f3c9a1e5b8d4c20"}, {"name", "Blue Interior"}}}}}}},
          {{"status", 502}, {"body", "Bad Gateway"}},
          {{"results", Json::array()}}}}};
    ASSERT_EQ(postJson("/__demo/search-queue", queue)->status, 200);
    std::string photo = readPhoto(DemoPhotos::fileName(501));
    auto first = search(photo);
    EXPECT_EQ(json(first)["results"][0]["item"]["uuid"], "7f3c9a1e5b8d4c20");
    auto second = search(photo);
    EXPECT_EQ(second->status, 502);
    EXPECT_EQ(second->body, "Bad Gateway");
    EXPECT_EQ(json(search(photo))["results"], Json::array());
    // Then the pictures decide again.
    EXPECT_EQ(json(search(photo))["results"][0]["item"]["uuid"], "artwork-501");
}

TEST_F(ImageSearchTest, RefusesAWrongServiceTokenAndWhatIsNoJpeg) {
    std::string photo = readPhoto(DemoPhotos::fileName(501));
    auto wrong = search(photo, "ffffffffffffffff");
    EXPECT_EQ(wrong->status, 401);
    EXPECT_EQ(json(wrong), Json::parse(R"({"error":"invalid token"})"));
    EXPECT_EQ(search("GIF89a").value().status, 400);
    httplib::MultipartFormDataItems noImage{{"token", kServiceToken, "", ""}};
    EXPECT_EQ(client_->Post("/imgsearch/v1/search", noImage)->status, 400);
}

TEST_F(ImageSearchTest, TakesTheRawJpegAsTheBodyToo) {
    auto result = client_->Post(std::string("/imgsearch/v1/search?token=") + kServiceToken,
                                readPhoto(DemoPhotos::fileName(517)), "image/jpeg");
    EXPECT_EQ(json(result)["results"][0]["item"]["uuid"], "artwork-517");
}

TEST_F(ImageSearchTest, TheRecognisedIdOpensTheArtworkRecord) {
    const Artwork* work = server().services().catalogue->artwork(502);
    const std::vector<std::pair<std::string, int>> cases{
        {"/api/artworks/by-image/502/", 200},
        {"/api/artworks/by-image/" + work->uuid + "/", 200},  // the service's own id
        {"/api/artworks/by-image/0000000000000000/", 404},
        {"/api/artworks/by-image/artwork-5%2F..%2Fusers/", 404},
    };
    for (const auto& [target, status] : cases) {
        auto result = get(target);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status) << target;
        if (status == 200) {
            EXPECT_EQ(json(result)["data"]["id"], 502) << target;
        }
    }
    EXPECT_EQ(json(get("/api/artworks/by-image/9999/"))["message"], "No artwork for this picture.");
}

}  // namespace
}  // namespace demo::testing
