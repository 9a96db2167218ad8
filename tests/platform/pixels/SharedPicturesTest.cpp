/*
 * Tests that cloned pictures share one buffer until one of them is written, and that a write then
 * touches the writer alone. A table lists ways to change a picture, from single pixels to raw
 * memory, and three parameterised tests run each entry against the same trio of holders: through a
 * clone, through the original, and by the last holder left. Plain tests cover disposal and empty
 * pictures, and one has worker threads read clones while the original is overwritten.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/pixels/PixelData.h"
#include "platform/pixels/PixelFilters.h"
#include "platform/pixels/Resample.h"
#include "platform/pixels/WorkerPool.h"

using namespace platform;

namespace {

constexpr std::uint32_t GREY = 0xFF808080;

// Three holders of one picture: the original and two clones, sharing one buffer.
struct Holders {
    // Must stay declared first: members are initialised in this order, and both clones are taken
    // from it.
    std::shared_ptr<PixelData> original = PixelData::create(6, 4, Transparency::Opaque, GREY);
    std::shared_ptr<PixelData> first = original->clone();
    std::shared_ptr<PixelData> second = original->clone();
};

bool allGrey(const PixelData& pixels) {
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.getPixel(x, y) != GREY) return false;
    // An empty picture skips the loops, so the size check is what makes a disposed one fail.
    return pixels.width() == 6 && pixels.height() == 4;
}

// A write has to leave at least one pixel that is not GREY, or the tests could not tell that it
// happened.
struct WritePath {
    std::string name;
    std::function<void(PixelData&)> write;
};

const std::vector<WritePath>& writePaths() {
    static const std::vector<WritePath> paths = {
        {"setPixel", [](PixelData& p) { p.setPixel(1, 1, 0xFF0000FF); }},
        {"fillRect",
         [](PixelData& p) {
             p.fillRect({0, 0, 2, 2}, 0xFF00FF00);
         }},
        {"copyPixelsFromElsewhere",
         [](PixelData& p) {
             auto red = PixelData::create(2, 2, Transparency::Opaque, 0xFFFF0000);
             p.copyPixels(*red, red->rect(), 3, 1);
         }},
        {"copyPixelsFromItself",
         [](PixelData& p) {
             // Gives the copy something to carry: grey onto grey would leave no trace.
             p.setPixel(0, 0, 0xFF000000);
             p.copyPixels(p, {0, 0, 2, 2}, 2, 2);
         }},
        {"draw",
         [](PixelData& p) {
             auto blue = PixelData::create(3, 3, Transparency::Opaque, 0xFF0000FF);
             p.draw(*blue);
         }},
        {"applyFilter",
         [](PixelData& p) {
             // A blur of even grey would leave it even, so there is one white pixel to spread.
             p.setPixel(2, 2, 0xFFFFFFFF);
             p.applyFilter(BlurFilter{4, 4, 1});
         }},
        {"colorTransform",
         [](PixelData& p) {
             ColorTransform darker;
             darker.redMultiplier = 0.5;
             applyColorTransform(p, darker);
         }},
        {"rawSurface",
         [](PixelData& p) {
             // surface() lends the cairo surface for writing, so the buffer must be parted from
             // the clones before it returns: what cairo draws afterwards does not pass through
             // PixelData.
             cairo_t* cairo = cairo_create(p.surface());
             cairo_set_source_rgb(cairo, 1, 1, 0);
             cairo_rectangle(cairo, 0, 0, 3, 3);
             cairo_fill(cairo);
             cairo_destroy(cairo);
             p.markDirty();
         }},
        {"rawData",
         [](PixelData& p) {
             auto* row = reinterpret_cast<std::uint32_t*>(p.data());
             row[0] = 0xFF123456;
             p.markDirty();
         }},
    };
    return paths;
}

class SharedPicturesWrite : public ::testing::TestWithParam<WritePath> {};

TEST_P(SharedPicturesWrite, GivesTheWriterPixelsOfItsOwnAndLeavesTheOthersAlone) {
    Holders h;
    ASSERT_TRUE(h.original->sharesPixels());
    // Only the address is compared later. The original and the second clone keep this surface
    // alive, so the writer's new one cannot turn up at the same address.
    cairo_surface_t* shared = h.original->readSurface();
    ASSERT_EQ(h.first->readSurface(), shared) << "a clone copies nothing until it writes";

    GetParam().write(*h.first);

    EXPECT_FALSE(allGrey(*h.first)) << "the write reached the writer's own pixels";
    EXPECT_NE(h.first->readSurface(), shared);
    EXPECT_FALSE(h.first->sharesPixels());
    EXPECT_TRUE(allGrey(*h.original));
    EXPECT_TRUE(allGrey(*h.second));
    EXPECT_EQ(h.second->readSurface(), shared) << "the two others still share";
}

TEST_P(SharedPicturesWrite, ThroughTheOriginalLeavesEveryCloneAlone) {
    Holders h;
    GetParam().write(*h.original);
    EXPECT_FALSE(allGrey(*h.original));
    EXPECT_TRUE(allGrey(*h.first));
    EXPECT_TRUE(allGrey(*h.second));
}

TEST_P(SharedPicturesWrite, ByTheLastHolderHappensInPlace) {
    Holders h;
    // The two ways of letting go are mixed: the original is destroyed, the second clone merely
    // disposed, and neither may count as a holder afterwards.
    h.original.reset();
    h.second->dispose();
    ASSERT_FALSE(h.first->sharesPixels());
    cairo_surface_t* own = h.first->readSurface();
    GetParam().write(*h.first);
    EXPECT_EQ(h.first->readSurface(), own) << "nothing left to share with, so nothing copied";
    EXPECT_FALSE(allGrey(*h.first));
}

INSTANTIATE_TEST_SUITE_P(EveryWritePath, SharedPicturesWrite, ::testing::ValuesIn(writePaths()),
                         [](const auto& info) { return info.param.name; });

TEST(SharedPictures, ADisposedHolderLeavesTheOthersValid) {
    Holders h;
    h.first->dispose();
    EXPECT_TRUE(h.first->isEmpty());
    EXPECT_TRUE(allGrey(*h.original));
    EXPECT_TRUE(allGrey(*h.second));
    EXPECT_TRUE(h.original->sharesPixels());
    // Disposed and then destroyed: the buffer must be given up once, not twice, or the last holder
    // would lose its pixels.
    h.original->dispose();
    h.original.reset();
    EXPECT_TRUE(allGrey(*h.second));
    EXPECT_FALSE(h.second->sharesPixels());
    h.second->setPixel(0, 0, 0xFF000000);
    EXPECT_EQ(h.second->getPixel(0, 0), 0xFF000000u);
}

TEST(SharedPictures, ACloneOfAnEmptyPictureIsEmpty) {
    auto empty = PixelData::create(0, 0);
    auto copy = empty->clone();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEmpty());
    copy->setPixel(0, 0, GREY);
    EXPECT_TRUE(copy->isEmpty());
}

// Workers read and reduce clones while the owning thread writes into its own picture: each
// write must land in private pixels, never under a reader.
TEST(SharedPictures, WorkersReadClonesWhileTheOwnerWrites) {
    auto original = PixelData::create(64, 48, Transparency::Opaque, GREY);
    WorkerPool pool(3);
    std::atomic<int> wrongReads{0};
    constexpr int JOBS = 24;
    std::atomic<int> finished{0};
    for (int i = 0; i < JOBS; ++i) {
        // Cloned on the owning thread before the writes below; the job keeps the clone alive
        // through its captured pointer.
        std::shared_ptr<const PixelData> copy = original->clone();
        pool.post([copy, &wrongReads, &finished] {
            auto reduced = resample(*copy, 16, 12);
            if (reduced->getPixel(3, 3) != GREY) wrongReads.fetch_add(1);
            if (copy->getPixel(10, 10) != GREY) wrongReads.fetch_add(1);
            finished.fetch_add(1);
        });
        // The first fill uses a colour other than grey, 0xFF000001 to 0xFF000018 over the 24 jobs,
        // so a worker that sees it has read a buffer it should not share. The second restores grey
        // for the next clone.
        original->fillRect({0, 0, 64, 48}, 0xFF000000u | static_cast<std::uint32_t>(i + 1));
        original->fillRect({0, 0, 64, 48}, GREY);
    }
    ASSERT_TRUE(pool.waitIdle(20000));
    EXPECT_EQ(finished.load(), JOBS);
    EXPECT_EQ(wrongReads.load(), 0);
}

}  // namespace
