/*
 * Checks the work ImagesLoader does on its pool: a body that has arrived is decoded and reduced
 * there, and its picture is announced in a later frame. Until then the entry counts as loading and
 * adds nothing to the total. The tests read the lines that a Heard listener collects, of the form
 * "loading:path:percent" and "loaded:path:width", to tell the arrival of the bytes from the
 * arrival of the picture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/pixels/ImageDecoder.h"
#include "platform/pixels/Resample.h"
#include "tests/ui/ImagesLoaderTestSupport.h"
#include "ui/ImagesLoader.h"

using imagesloadertest::Heard;
using imagesloadertest::ImagesLoaderFixture;
using imagesloadertest::pngOf;
using ::testing::ElementsAre;

namespace {

constexpr const char* A = "http://pictures.test/a.png";
constexpr const char* B = "http://pictures.test/b.png";
constexpr const char* C = "http://pictures.test/c.png";

// A picture with detail in it, so that a reduction shows.
std::string detailedPng(int width, int height) {
    auto pixels = platform::PixelData::create(width, height, platform::Transparency::Opaque);
    // The masks keep each channel within one byte: at x = 1000, x * 7 is 7000, which wraps to 88
    // instead of running into the alpha bits.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels->setPixel(x, y,
                             0xFF000000u | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
                                 static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 |
                                 static_cast<std::uint32_t>((x ^ y) & 0xFF));
    auto bytes = platform::PngEncoder::encode(*pixels);
    return std::string(bytes.begin(), bytes.end());
}

class ImagesLoaderPoolTest : public ImagesLoaderFixture {
protected:
    static bool heardLoaded(const Heard& heard, const std::string& path) {
        return std::any_of(heard.lines.begin(), heard.lines.end(), [&](const std::string& line) {
            // rfind at position 0 is a prefix test. The colon after the path keeps a.png from
            // matching a longer path such as a.png?w=2.
            return line.rfind("loaded:" + path + ":", 0) == 0;
        });
    }
    // Runs frames, one at a time, until the whole body of path has arrived.
    bool framesUntilDownloaded(const Heard& heard, const std::string& path) {
        // Relies on a response that announces its length; otherwise the share stays 0 and the 20
        // frames run out.
        auto arrived = [&] {
            return std::find(heard.lines.begin(), heard.lines.end(), "loading:" + path + ":100") !=
                   heard.lines.end();
        };
        for (int frame = 0; frame < 20 && !arrived(); ++frame)
            frames(1);
        return arrived();
    }
};

TEST_F(ImagesLoaderPoolTest, ADownloadedPictureIsLoadingUntilTheNextFrameAnnouncesIt) {
    serve(A, pngOf(40, 30));
    Heard heard;
    listen(heard);
    ImagesLoader::loadImage(A);
    ASSERT_TRUE(framesUntilDownloaded(heard, A));
    EXPECT_FALSE(heardLoaded(heard, A)) << "not in the frame of the answer";
    EXPECT_TRUE(ImagesLoader::isLoading(A));
    EXPECT_FALSE(ImagesLoader::isLoaded(A));
    EXPECT_EQ(ImagesLoader::getImage(A), nullptr);
    EXPECT_EQ(ImagesLoader::totalBytes(), 0u) << "nothing counted, nothing to evict";
    frames(1);
    EXPECT_TRUE(heardLoaded(heard, A));
    EXPECT_TRUE(ImagesLoader::isLoaded(A));
}

TEST_F(ImagesLoaderPoolTest, AnnouncementsKeepTheOrderOfTheAnswers) {
    // Lets the 1600 by 1200 picture keep its full size, so that B and C could overtake it if
    // announcements followed the end of decoding.
    ImagesLoader::setLargestPictureSize(4000, 4000);
    serve(A, detailedPng(1600, 1200));  // the slowest to decode, answered first
    serve(B, pngOf(10, 10));
    serve(C, pngOf(20, 20));
    Heard heard;
    listen(heard);
    ImagesLoader::loadImage(A);
    ImagesLoader::loadImage(B);
    ImagesLoader::loadImage(C);
    frames(6);
    std::vector<std::string> loaded;
    for (const std::string& line : heard.lines)
        if (line.rfind("loaded:", 0) == 0) loaded.push_back(line);
    EXPECT_THAT(loaded, ElementsAre(std::string("loaded:") + A + ":1600",
                                    std::string("loaded:") + B + ":10",
                                    std::string("loaded:") + C + ":20"));
}

TEST_F(ImagesLoaderPoolTest, ARemovedEntryDropsItsPictureWork) {
    serve(A, detailedPng(800, 600));
    Heard before;
    listen(before);
    ImagesLoader::loadImage(A);
    ASSERT_TRUE(framesUntilDownloaded(before, A));
    // Falls between the arrival of the bytes and the announcement. A result that comes back
    // afterwards must neither be announced nor create the entry again.
    ImagesLoader::reset();
    Heard after;
    listen(after);
    frames(3);
    EXPECT_TRUE(after.lines.empty());
    EXPECT_EQ(ImagesLoader::entryCount(), 0u);
}

TEST_F(ImagesLoaderPoolTest, APictureDecodedOnThePoolEqualsOneDecodedHere) {
    ImagesLoader::setLargestPictureSize(300, 200);
    const std::string bytes = detailedPng(1000, 700);
    serve(A, bytes);
    ImagesLoader::loadImage(A);
    frames();
    auto pooled = ImagesLoader::getImage(A);
    ASSERT_TRUE(pooled);

    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
    auto decoded = platform::ImageDecoder::decode(data, 300, 200);
    ASSERT_TRUE(decoded);
    // The larger ratio is the one that leaves neither side short. For a decoded size of 1000 by
    // 700 it is max(0.3, 0.286) = 0.3, giving 300 by 210. Rounding up keeps a fraction from
    // falling below the cover size.
    double cover = std::max(300.0 / decoded->width(), 200.0 / decoded->height());
    auto here = platform::resample(*decoded, static_cast<int>(std::ceil(decoded->width() * cover)),
                                   static_cast<int>(std::ceil(decoded->height() * cover)));
    const auto& pixels = *pooled->pixelData();
    ASSERT_EQ(pixels.width(), here->width());
    ASSERT_EQ(pixels.height(), here->height());
    // Counted and checked once, so a mismatch gives one failure instead of one per pixel.
    int differing = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.getPixel(x, y) != here->getPixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace
