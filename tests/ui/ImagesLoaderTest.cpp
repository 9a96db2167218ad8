/*
 * Checks the life of an ImagesLoader entry from request to removal: one download shared by those
 * who ask, a separate copy for each taker, progress, failures and the reduction of large pictures.
 * Tests set up routes, call loadImage and run frames() so that the answers arrive; a picture
 * already loaded is announced inside loadImage instead. Entries are told apart by the exact URL. A
 * failure is announced like a picture, with a white pixel to take, and is then forgotten, so the
 * next request downloads again.
 */
#include "ui/ImagesLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/pixels/JpegEncoder.h"
#include "tests/ui/ImagesLoaderTestSupport.h"

using imagesloadertest::Heard;
using imagesloadertest::ImagesLoaderFixture;
using imagesloadertest::pngOf;
using platform::FakeHttpResponse;
using ::testing::ElementsAre;

namespace {

constexpr const char* A = "http://pictures.test/a.png";
constexpr const char* B = "http://pictures.test/b.png";
constexpr const char* C = "http://pictures.test/c.png";

class ImagesLoaderTest : public ImagesLoaderFixture {};

TEST_F(ImagesLoaderTest, OneDownloadServesEveryTakerWithItsOwnPixels) {
    serve(A, pngOf(20, 10));
    Heard first, second;
    listen(first, A);
    listen(second, A);

    ImagesLoader::loadImage(A);
    // Joins the download already under way, so downloadsOf must still be 1 below.
    ImagesLoader::loadImage(A);
    EXPECT_TRUE(ImagesLoader::isLoading(A));
    EXPECT_EQ(ImagesLoader::getImage(A), nullptr) << "nothing to take while loading";
    frames();

    EXPECT_EQ(downloadsOf(A), 1u);
    EXPECT_EQ(
        std::count(first.lines.begin(), first.lines.end(), std::string("loaded:") + A + ":20"), 1);
    EXPECT_THAT(first.takenWidths, ElementsAre(20));
    EXPECT_THAT(second.takenWidths, ElementsAre(20));

    auto one = ImagesLoader::getImage(A);
    auto other = ImagesLoader::getImage(A);
    ASSERT_TRUE(one && other);
    EXPECT_NE(one->pixelData(), other->pixelData());
    // Painting one copy red must not show in the other copy, nor in one taken later, which would
    // carry the change if the loader handed out its own pixels.
    one->pixelData()->fillRect({0, 0, 20, 10}, 0xFFFF0000);
    EXPECT_EQ(other->pixelData()->getPixel(0, 0), 0xFF336699u) << "a taker's change stays its own";
    EXPECT_EQ(ImagesLoader::getImage(A)->pixelData()->getPixel(0, 0), 0xFF336699u);
    EXPECT_EQ(one->x(), 0);
    EXPECT_EQ(one->smoothing(), platform::Smoothing::Off);
}

TEST_F(ImagesLoaderTest, ALoadedUrlIsAnnouncedInsideTheRequestToEveryListener) {
    serve(A, pngOf(8, 8));
    ImagesLoader::loadImage(A);
    frames();
    // Attached after the first load, so the single line each hears comes from the second request.
    // No frames() follows that request: the announcement has to come before loadImage returns.
    Heard first, second;
    listen(first);
    listen(second);

    ImagesLoader::loadImage(A);

    EXPECT_THAT(first.lines, ElementsAre(std::string("loaded:") + A + ":8"));
    EXPECT_THAT(second.lines, ElementsAre(std::string("loaded:") + A + ":8"));
    EXPECT_EQ(downloadsOf(A), 1u);
}

TEST_F(ImagesLoaderTest, NothingToTakeForAUrlNeverRequested) {
    // Asking must not create an entry as a side effect.
    EXPECT_EQ(ImagesLoader::getImage(A), nullptr);
    EXPECT_EQ(ImagesLoader::entryCount(), 0u);
}

struct FailureCase {
    const char* name;
    FakeHttpResponse response;
    // How far to move the clock after the request; only the stalled download needs it, to reach
    // its time-out.
    double waitMs;
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class ImagesLoaderFailureTest : public ImagesLoaderFixture,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImagesLoaderFailureTest, IsAnnouncedAsAWhitePixelThenRetriedOnTheNextRequest) {
    platform::HttpSettings settings;
    // The stalled case waits exactly this long, so the two values have to change together.
    settings.totalTimeoutMs = 5000;
    platform::HttpClient::instance().setSettings(settings);
    // Among routes of one prefix the latest added answers first.
    fake.on(A, FakeHttpResponse::answer(200, pngOf(4, 3)));
    // The 1 limits this route to a single answer: the first request gets the failure, and the
    // retry falls through to the 4 by 3 picture.
    fake.on(A, GetParam().response, 1);
    Heard heard;
    listen(heard, A);

    ImagesLoader::loadImage(A);
    frames();
    clock.advance(GetParam().waitMs);
    // Advancing the clock only makes the time-out due; runDue has to run before the stalled
    // request can fail.
    loop().runDue();
    frames();

    std::vector<std::string> loaded;
    for (const auto& line : heard.lines)
        if (line.rfind("loaded:", 0) == 0) loaded.push_back(line);
    // The line ends in 0 for a failure, although the taker then gets a bitmap 1 pixel wide.
    ASSERT_THAT(loaded, ElementsAre(std::string("loaded:") + A + ":0"));
    EXPECT_THAT(heard.takenWidths, ElementsAre(1)) << "the taker gets one white pixel";
    EXPECT_FALSE(ImagesLoader::isLoaded(A)) << "a failure is not kept";
    EXPECT_EQ(ImagesLoader::entryCount(), 0u);

    ImagesLoader::loadImage(A);
    frames();
    EXPECT_EQ(downloadsOf(A), 2u);
    EXPECT_THAT(heard.takenWidths, ElementsAre(1, 4));
}

FakeHttpResponse notFound() {
    return FakeHttpResponse::answer(404, "<html>missing</html>");
}
FakeHttpResponse notAPicture() {
    // Status 200 and a GIF signature at the front, so the failure has to come from decoding and
    // not from the status.
    return FakeHttpResponse::answer(200, "GIF89a but not really");
}
FakeHttpResponse dropped() {
    return FakeHttpResponse::failure(platform::HttpErrorKind::Io, "connection dropped");
}

// A plain picture packs into a few kilobytes whatever its size; its header tells it is larger
// than any screen shows.
FakeHttpResponse widerThanAnyScreen() {
    return FakeHttpResponse::answer(200, pngOf(4097, 2));
}
FakeHttpResponse tallerThanAnyScreen() {
    // Covers the other side and another format: a JPEG that is too large in height, not in width.
    auto pixels = platform::PixelData::create(16, 4100, platform::Transparency::Opaque, 0xFF336699);
    const std::vector<std::uint8_t> jpeg = platform::JpegEncoder::encode(*pixels, 80);
    return FakeHttpResponse::answer(200, std::string(jpeg.begin(), jpeg.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ImagesLoaderFailureTest,
    ::testing::Values(FailureCase{"NotFound", notFound(), 0},
                      FailureCase{"NotAPicture", notAPicture(), 0},
                      FailureCase{"WiderThanAnyScreen", widerThanAnyScreen(), 0},
                      FailureCase{"TallerThanAnyScreen", tallerThanAnyScreen(), 0},
                      FailureCase{"Dropped", dropped(), 0},
                      FailureCase{"StallsPastTheTimeOut", FakeHttpResponse::hang(), 5000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImagesLoaderTest, TheWhitePixelOfAFailureIsOpaqueWhite) {
    serve(A, "", 500);
    std::shared_ptr<platform::Bitmap> taken;
    // The white pixel has to be taken inside the listener, since a failure leaves no entry once
    // the announcement is over.
    ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADED,
                                   [&](platform::Event&) { taken = ImagesLoader::getImage(A); });
    ImagesLoader::loadImage(A);
    frames();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->pixelData()->width(), 1);
    EXPECT_EQ(taken->pixelData()->height(), 1);
    EXPECT_EQ(taken->pixelData()->getPixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(ImagesLoaderTest, AStallWithinTheTimeOutKeepsWaiting) {
    platform::HttpSettings settings;
    settings.totalTimeoutMs = 5000;
    platform::HttpClient::instance().setSettings(settings);
    fake.on(A, FakeHttpResponse::hang());
    Heard heard;
    listen(heard);
    ImagesLoader::loadImage(A);
    // 10 ms short of the limit, so the time-out is not due yet, and neither progress nor a failure
    // may be heard.
    clock.advance(4990);
    loop().runDue();
    frames(0);
    EXPECT_TRUE(heard.lines.empty());
    EXPECT_TRUE(ImagesLoader::isLoading(A));
}

TEST_F(ImagesLoaderTest, TakingWithRemoveDropsTheEntryButNotTheCopy) {
    serve(A, pngOf(6, 6));
    ImagesLoader::loadImage(A);
    frames();

    auto taken = ImagesLoader::getImage(A, ImagesLoader::Take::Remove);

    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->pixelData()->width(), 6);
    EXPECT_EQ(ImagesLoader::getImage(A), nullptr);
    // The entry is gone, so this request needs a download of its own.
    ImagesLoader::loadImage(A);
    frames();
    EXPECT_EQ(downloadsOf(A), 2u);
}

TEST_F(ImagesLoaderTest, UrlsThatDifferInCaseOrQueryAreSeparateEntries) {
    // The first URL is a prefix of the third, so more than one route may fit it; as they all serve
    // the same picture, the counts below do not depend on which one answers.
    for (const char* url : {"http://pictures.test/a.png", "http://pictures.test/A.png",
                            "http://pictures.test/a.png?w=2"})
        serve(url, pngOf(3, 3));
    ImagesLoader::loadImage("http://pictures.test/a.png");
    ImagesLoader::loadImage("http://pictures.test/A.png");
    ImagesLoader::loadImage("http://pictures.test/a.png?w=2");
    frames();
    EXPECT_EQ(ImagesLoader::entryCount(), 3u);
    EXPECT_EQ(fake.requests().size(), 3u);
}

TEST_F(ImagesLoaderTest, ProgressIsTheShareOfTheBodyAndZeroWithoutALength) {
    std::string body = pngOf(30, 30);
    FakeHttpResponse chunked = FakeHttpResponse::answer(200, body);
    // Just over half, so the body comes in two pieces: 101 bytes would split into 51 and 50. That
    // gives a progress line before the one at 100.
    chunked.chunkBytes = body.size() / 2 + 1;
    fake.on(A, chunked);
    FakeHttpResponse unannounced = FakeHttpResponse::answer(200, body);
    unannounced.announceLength = false;
    fake.on(B, unannounced);
    Heard heard;
    listen(heard);

    ImagesLoader::loadImage(A);
    frames(6);
    ImagesLoader::loadImage(B);
    frames(6);

    std::vector<std::string> progressOfA, progressOfB;
    for (const auto& line : heard.lines) {
        if (line.rfind(std::string("loading:") + A, 0) == 0) progressOfA.push_back(line);
        if (line.rfind(std::string("loading:") + B, 0) == 0) progressOfB.push_back(line);
    }
    ASSERT_GE(progressOfA.size(), 2u);
    EXPECT_EQ(progressOfA.back(), std::string("loading:") + A + ":100");
    ASSERT_FALSE(progressOfB.empty());
    // Without an announced length no share can be worked out, so the lines stay at 0 to the end.
    for (const auto& line : progressOfB)
        EXPECT_EQ(line, std::string("loading:") + B + ":0");
}

TEST_F(ImagesLoaderTest, PicturesAreReducedToCoverTheLargestSizeShown) {
    // A needs max(600 / 3000, 400 / 1000) = 0.4 to cover this size and becomes 1200 by 400, still
    // wider than 600. B would need a factor of 4, and as pictures are not enlarged it keeps its
    // 300 by 100.
    ImagesLoader::setLargestPictureSize(600, 400);
    std::string wide = pngOf(3000, 1000);
    std::string small = pngOf(300, 100);
    serve(A, wide);
    serve(B, small);
    ImagesLoader::loadImage(A);
    ImagesLoader::loadImage(B);
    frames();

    auto reduced = ImagesLoader::getImage(A);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->pixelData()->width(), 1200);
    EXPECT_EQ(reduced->pixelData()->height(), 400);
    EXPECT_EQ(ImagesLoader::entrySize(A), wide.size() + 1200u * 400 * 4)
        << "file bytes and decoded bytes both count";
    EXPECT_EQ(ImagesLoader::getImage(B)->pixelData()->width(), 300) << "never enlarged";
    EXPECT_EQ(ImagesLoader::entrySize(B), small.size() + 300u * 100 * 4);
}

}  // namespace
