/*
 * Checks that ImagesLoader can cut a picture to a frame on its pool and hand out the same pixels
 * that platform::coverFit gives on the calling thread. prepareFit asks for a cut while the picture
 * is still on its way, so that it is ready with the arrival; loadFitted asks for one of a loaded
 * picture and brings an announcement of its own. getFitted then takes the cut, or gives null when
 * that exact fit was not made. Cuts belong to the picture's entry and count in its size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pixels/CoverFit.h"
#include "platform/pixels/PngEncoder.h"
#include "tests/ui/ImagesLoaderTestSupport.h"
#include "ui/ImagesLoader.h"

using imagesloadertest::Heard;
using imagesloadertest::ImagesLoaderFixture;
using platform::CoverFit;

namespace {

constexpr const char* A = "http://pictures.test/fit-a.png";

// Stripes and a gradient, so that any shift or different filter in the cut shows.
std::string stripedPng(int width, int height) {
    auto pixels = platform::PixelData::create(width, height, platform::Transparency::Opaque);
    // Red switches every 3 columns, green rises with y and blue with x. As x is below width, x *
    // 255 / width stays under 255 and cannot spill into the next channel: at width 173 the last
    // column gives 172 * 255 / 173 = 253.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels->setPixel(x, y,
                             0xFF000000u | ((x / 3) % 2 ? 0xE00000u : 0x100000u) |
                                 static_cast<std::uint32_t>(y * 255 / height) << 8 |
                                 static_cast<std::uint32_t>(x * 255 / width));
    auto bytes = platform::PngEncoder::encode(*pixels);
    return std::string(bytes.begin(), bytes.end());
}

bool samePixels(const platform::PixelData& a, const platform::PixelData& b) {
    // Sizes come first, because the loop reads both pictures within a's bounds.
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y)) return false;
    return true;
}

struct FitCase {
    std::string name;
    CoverFit fit;
};

class ImagesLoaderFitTest : public ImagesLoaderFixture,
                            public ::testing::WithParamInterface<FitCase> {};

TEST_P(ImagesLoaderFitTest, APictureCutOnThePoolEqualsTheOneCutOnTheUiThread) {
    serve(A, stripedPng(173, 121));
    const CoverFit& fit = GetParam().fit;
    std::vector<std::string> order;
    ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADED, [&order](platform::Event& e) {
        order.push_back(dynamic_cast<BMEvent&>(e).params.string("path").value_or("?"));
    });
    ImagesLoader::loadImage(A);
    // Asked before any frame has run, so the cut is made along with the arrival and one
    // announcement covers both.
    ImagesLoader::prepareFit(A, fit);
    // The limit of 20 frames turns a picture that never arrives into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 20 && order.empty(); ++i)
        frames(1);
    ASSERT_EQ(order, std::vector<std::string>{A});

    auto onPool = ImagesLoader::getFitted(A, fit);
    ASSERT_TRUE(onPool);
    auto whole = ImagesLoader::getImage(A);
    ASSERT_TRUE(whole);
    auto here = platform::coverFit(*whole->pixelData(), fit);
    ASSERT_TRUE(here);
    EXPECT_TRUE(samePixels(*onPool->pixelData(), *here));

    // Another frame's cut was never asked for: the taker cuts it itself.
    CoverFit other = fit;
    other.frameWidth += 10;
    EXPECT_EQ(ImagesLoader::getFitted(A, other), nullptr);
}

// The source is 173 by 121. WindowTopEnlarged needs a scale of at least 260 / 121, about 2.15, to
// cover its frame, so it tests enlarging; BandTop has a height that is not a whole number of
// pixels.
INSTANTIATE_TEST_SUITE_P(
    Fits, ImagesLoaderFitTest,
    ::testing::Values(
        FitCase{"WindowMiddle", {90, 90, CoverFit::Align::Middle, CoverFit::Cut::Window}},
        FitCase{"WindowBottomWide", {150, 40, CoverFit::Align::Bottom, CoverFit::Cut::Window}},
        FitCase{"WindowTopEnlarged", {300, 260, CoverFit::Align::Top, CoverFit::Cut::Window}},
        FitCase{"BandTop", {80, 33.5, CoverFit::Align::Top, CoverFit::Cut::Band}},
        FitCase{"BandMiddle", {120, 60, CoverFit::Align::Middle, CoverFit::Cut::Band}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ImagesLoaderFixture, AFitCountsAgainstTheCapAndGoesWithItsEntry) {
    serve(A, stripedPng(100, 80));
    int announced = 0;
    ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADED,
                                   [&announced](platform::Event&) { ++announced; });
    const CoverFit fit{50, 50, CoverFit::Align::Middle, CoverFit::Cut::Window};
    ImagesLoader::loadImage(A);
    ImagesLoader::prepareFit(A, fit);
    ImagesLoader::prepareFit(A, fit);  // asked twice, made once
    for (int i = 0; i < 20 && announced == 0; ++i)
        frames(1);
    ASSERT_EQ(announced, 1);
    const std::string body = stripedPng(100, 80);
    // The file, the whole picture (32,000 bytes) and one cut (10,000) are counted; a second cut
    // from the repeated request would add another 10,000.
    EXPECT_EQ(ImagesLoader::entrySize(A), body.size() + 100u * 80u * 4u + 50u * 50u * 4u);
    // Taking the cut with Remove drops the entire entry, the whole picture included, and the
    // returned bitmap has to live on without it.
    auto taken = ImagesLoader::getFitted(A, fit, ImagesLoader::Take::Remove);
    ASSERT_TRUE(taken);
    EXPECT_FALSE(ImagesLoader::isLoaded(A));
    EXPECT_EQ(taken->pixelData()->width(), 50);
    EXPECT_EQ(taken->pixelData()->getPixel(0, 0) >> 24, 0xFFu) << "still valid, opaque";
}

// A picture loaded and announced once, every announcement counted.
class LoadedPictureTest : public ImagesLoaderFixture {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it. The listener stays in
    // place, so later counts in a test start from 1.
    void loadAndAnnounce(int width, int height) {
        serve(A, stripedPng(width, height));
        ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADED,
                                       [this](platform::Event&) { ++announced; });
        ImagesLoader::loadImage(A);
        for (int i = 0; i < 20 && announced == 0; ++i)
            frames(1);
        ASSERT_EQ(announced, 1);
    }
    int announced = 0;
};

TEST_F(LoadedPictureTest, AFitAskedForALoadedPictureIsNotMade) {
    loadAndAnnounce(100, 80);
    const CoverFit fit{50, 50, CoverFit::Align::Middle, CoverFit::Cut::Window};
    // Too late for prepareFit: the picture has arrived, so the call must add no cut and leave the
    // whole picture there to take.
    ImagesLoader::prepareFit(A, fit);
    EXPECT_EQ(ImagesLoader::getFitted(A, fit), nullptr);
    EXPECT_TRUE(ImagesLoader::getImage(A));
}

TEST_F(LoadedPictureTest, AFitForALoadedPictureIsCutOnThePoolAndAnnouncedAFrameLater) {
    loadAndAnnounce(173, 121);
    const std::uint64_t before = ImagesLoader::entrySize(A);

    const CoverFit fit{90, 60, CoverFit::Align::Bottom, CoverFit::Cut::Window};
    ImagesLoader::loadFitted(A, fit);
    ImagesLoader::loadFitted(A, fit);  // a second taker: the same cut
    EXPECT_EQ(announced, 1) << "the cut is not made inside the call";
    EXPECT_EQ(ImagesLoader::getFitted(A, fit), nullptr);
    frames(1);
    ASSERT_EQ(announced, 2) << "one announcement for both takers";
    auto onPool = ImagesLoader::getFitted(A, fit);
    ASSERT_TRUE(onPool);
    auto here = platform::coverFit(*ImagesLoader::getImage(A)->pixelData(), fit);
    EXPECT_TRUE(samePixels(*onPool->pixelData(), *here));
    EXPECT_EQ(ImagesLoader::entrySize(A), before + 90u * 60u * 4u);

    // Made already: heard inside the call, as any loaded picture.
    ImagesLoader::loadFitted(A, fit);
    // No frame runs in between, which shows that the third announcement came from within
    // loadFitted.
    EXPECT_EQ(announced, 3);
}

TEST_F(LoadedPictureTest, APictureTakenOutWhileItsFitIsCutStillReachesItsTaker) {
    loadAndAnnounce(100, 80);
    const CoverFit fit{50, 50, CoverFit::Align::Middle, CoverFit::Cut::Window};
    ImagesLoader::loadFitted(A, fit);
    // Removing the entry while the cut is pending must not leave the taker waiting: the loop below
    // runs frames until the cut can be taken.
    ASSERT_TRUE(ImagesLoader::getImage(A, ImagesLoader::Take::Remove));
    for (int i = 0; i < 20 && !ImagesLoader::getFitted(A, fit); ++i)
        frames(1);
    EXPECT_TRUE(ImagesLoader::getFitted(A, fit)) << "downloaded again, cut with its arrival";
    // One announcement comes from the first load and at least one from the second arrival; the
    // exact number is left open.
    EXPECT_GE(announced, 2);
}

}  // namespace
