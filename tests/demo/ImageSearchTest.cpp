/*
 * Tests the demo's picture search at two levels. Some tests post JPEG data to the search address
 * and read which artwork the answer names, also with answers queued beforehand and with requests
 * that must be refused. Others skip HTTP and measure hash distances between photos and the
 * matcher's reference pictures, which shows how much room the threshold leaves. The last test
 * follows a recognised id to the artwork's record. Expected titles and ids come from the server's
 * own catalogue.
 */
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>

#include "demo/src/DemoPhotos.h"
#include "demo/src/ImageMatcher.h"
#include "demo/src/PerceptualHash.h"
#include "demo/src/PictureIndex.h"
#include "demo/src/PictureMaker.h"
#include "platform/pixels/JpegDecoder.h"
#include "tests/demo/DemoTest.h"

namespace demo::testing {
namespace {

constexpr const char* kServiceToken = "0123456789abcdef";

std::string readPhoto(const std::string& name) {
    // A file that can't be opened gives an empty string and no error, so the first test below
    // asserts that each photo has content before it searches.
    std::ifstream in(DemoTest::sourcePath("demo/photos/" + name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ImageSearchTest : public DemoTest {
protected:
    // Sends the token and the photo as a form with two parts. The token can be replaced to test a
    // refusal.
    httplib::Result search(const std::string& photo, const std::string& token = kServiceToken) {
        httplib::MultipartFormDataItems items{{"token", token, "", ""},
                                              {"image", photo, "query.jpg", "image/jpeg"}};
        client_->set_read_timeout(60, 0);  // the first search draws the 120 pictures it knows
        return client_->Post("/imgsearch/v1/search", items);
    }
    static std::string catalogueTitle(int artwork) {
        // The lookup result is used without a check, so the id has to be one that the catalogue
        // holds.
        return server().services().catalogue->artwork(artwork)->title;
    }
};

TEST_F(ImageSearchTest, TheShippedPhotosAreRecognisedAsTheirArtworks) {
    for (int id : DemoPhotos::artworks()) {
        SCOPED_TRACE(id);
        std::string photo = readPhoto(DemoPhotos::fileName(id));
        ASSERT_FALSE(photo.empty()) << "demo/photos/" << DemoPhotos::fileName(id);
        Json answer = json(search(photo));
        // Exactly one result is required, and the test stops otherwise, because the lines below
        // read element 0.
        ASSERT_EQ(answer["results"].size(), 1u) << answer.dump();
        EXPECT_EQ(answer["results"][0]["item"]["uuid"], "artwork-" + std::to_string(id));
        EXPECT_EQ(answer["results"][0]["item"]["name"], catalogueTitle(id));
    }
    // A photo that shows no artwork is a normal answer with an empty list, not an error.
    Json nothing = json(search(readPhoto(DemoPhotos::kNotAnArtwork)));
    EXPECT_EQ(nothing, Json::parse(R"({"results":[]})"));
}

TEST_F(ImageSearchTest, NoTwoArtworkPicturesAreCloseEnoughToBeConfused) {
    // Each reference is a pair of artwork id and 64 bit hash. The 120 of them make 7140 pairs, and
    // the inner loop starts at i + 1 so that a picture is not compared with itself and no pair is
    // measured twice.
    const auto& references = server().services().matcher.references();
    ASSERT_EQ(references.size(), 120u);
    // Two 64 bit hashes can differ in at most 64 bits, so this start value can only go down.
    int closest = 64;
    for (std::size_t i = 0; i < references.size(); ++i)
        for (std::size_t j = i + 1; j < references.size(); ++j)
            closest = std::min(
                closest, PerceptualHash::distance(references[i].second, references[j].second));
    // Works of one manner share their large masses, so they come nearer than random pictures
    // (about 32 bits apart); no two are near-copies, which a photo could not tell apart.
    EXPECT_GT(closest, 8);
}

// The distances start at 64, the largest possible, so a hash that was not compared counts as far
// away.
struct Nearest {
    int own = 64;    // distance to the photo's own artwork
    int wrong = 64;  // distance to the nearest other artwork
    int wrongArtwork = 0;
};

// Measures the photo against all references in one pass and keeps its own artwork apart from the
// rest. With an own distance of 5 and others at 30, 22 and 22, the result is own 5, wrong 22 and
// the id of the first of the two at 22, since only a smaller distance replaces the held one.
// Passing an id that no reference has makes all of them count as wrong.
Nearest nearestTo(const platform::PixelData& photo, int artwork,
                  const std::vector<std::pair<int, std::uint64_t>>& references) {
    std::uint64_t hash = PerceptualHash::compute(photo);
    Nearest nearest;
    for (const auto& [id, reference] : references) {
        int distance = PerceptualHash::distance(hash, reference);
        if (id == artwork)
            nearest.own = distance;
        else if (distance < nearest.wrong)
            nearest = Nearest{nearest.own, distance, id};
    }
    return nearest;
}

std::shared_ptr<platform::PixelData> decodeAsTheSearchDoes(const std::string& jpeg) {
    // The span only views the string's bytes and copies nothing, so the string has to stay alive
    // until the decoder returns.
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size());
    return platform::JpegDecoder::decode(bytes, 64, 64);
}

// A phone photo of every one of the 120 artworks lies within the threshold of its own picture
// and nearer to it than to any other; the photo of no artwork lies outside it for all of them.
TEST_F(ImageSearchTest, ThePhotoOfEachArtworkIsNearestItsOwnPictureByAMargin) {
    const Catalogue& catalogue = *server().services().catalogue;
    const auto& references = server().services().matcher.references();
    ASSERT_EQ(references.size(), 120u);
    // These gather the worst case over all photos: the largest distance to an own picture, and the
    // smallest distance and lead against a wrong one.
    int farthestOwn = 0, closestWrong = 64, closestWrongPhoto = 0, closestWrongArtwork = 0;
    int smallestLead = 64;  // how much nearer a photo is to its own artwork than to the next
    for (const Artwork& work : catalogue.artworks()) {
        // The photo is encoded as a JPEG and decoded again, so the hash is taken after the losses
        // of compression and not from the drawn pixels.
        std::string jpeg =
            PictureMaker::encode(*DemoPhotos::photoOf(work, catalogue), PictureFormat::Jpeg, 80);
        Nearest nearest = nearestTo(*decodeAsTheSearchDoes(jpeg), work.id, references);
        EXPECT_LE(nearest.own, ImageMatcher::kThreshold) << "artwork " << work.id;
        // Being within the threshold is not enough. A tie with another artwork fails as well,
        // since the match would then depend on the order of the references.
        EXPECT_LT(nearest.own, nearest.wrong)
            << "the photo of " << work.id << " is as near artwork " << nearest.wrongArtwork;
        farthestOwn = std::max(farthestOwn, nearest.own);
        smallestLead = std::min(smallestLead, nearest.wrong - nearest.own);
        if (nearest.wrong < closestWrong) {
            closestWrong = nearest.wrong;
            closestWrongPhoto = work.id;
            closestWrongArtwork = nearest.wrongArtwork;
        }
    }
    // The id 0 stands for no artwork, so all references are measured as wrong ones, and even the
    // nearest has to lie beyond the threshold.
    Nearest none =
        nearestTo(*decodeAsTheSearchDoes(readPhoto(DemoPhotos::kNotAnArtwork)), 0, references);
    EXPECT_GT(none.wrong, ImageMatcher::kThreshold) << "near artwork " << none.wrongArtwork;
    std::cout << "threshold " << ImageMatcher::kThreshold << ": every photo within " << farthestOwn
              << " of its own artwork and at least " << smallestLead
              << " nearer to it than to any other; the closest wrong match is " << closestWrong
              << " (the photo of " << closestWrongPhoto << " to artwork " << closestWrongArtwork
              << "); the photo of no artwork is " << none.wrong << " from artwork "
              << none.wrongArtwork << "\n";
    // The same numbers go into GoogleTest's report, where a shrinking margin can be noticed before
    // a test fails.
    RecordProperty("farthest_own_distance", farthestOwn);
    RecordProperty("smallest_lead", smallestLead);
    RecordProperty("closest_wrong_distance", closestWrong);
    RecordProperty("no_artwork_distance", none.wrong);
}

TEST_F(ImageSearchTest, AnswersLinedUpByTestsComeFirstInOrder) {
    // Three answers are lined up: a recognised picture with an id of the test's choosing, a bare
    // 502 with its text, and an empty result. Each search uses up one, whatever photo it sends, so
    // the fourth search is the first that looks at the photo.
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

// A wrong token gets 401 even with a good photo. With the right token, bytes that are no JPEG and
// a form without an image part both get 400.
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
    // This test does not go through search(), so it has to set the long timeout itself in case it
    // makes the first search.
    client_->set_read_timeout(60, 0);
    // The body is the picture and nothing else, which leaves the query string as the place for the
    // token.
    auto result = client_->Post(std::string("/imgsearch/v1/search?token=") + kServiceToken,
                                readPhoto(DemoPhotos::fileName(517)), "image/jpeg");
    EXPECT_EQ(json(result)["results"][0]["item"]["uuid"], "artwork-517");
}

TEST_F(ImageSearchTest, TheRecognisedIdOpensTheArtworkRecord) {
    const Artwork* work = server().services().catalogue->artwork(502);
    // A record can be opened by its number or by the uuid in the catalogue. In the last row the
    // encoded slashes decode to a path that climbs to another address, and it has to stay an
    // unknown picture id with a 404.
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
        // Only a found record has data to compare.
        if (status == 200) {
            EXPECT_EQ(json(result)["data"]["id"], 502) << target;
        }
    }
    EXPECT_EQ(json(get("/api/artworks/by-image/9999/"))["message"], "No artwork for this picture.");
}

}  // namespace
}  // namespace demo::testing
