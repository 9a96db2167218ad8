/*
 * Pins down which pictures ImagesLoader drops when its total passes the cap, and what a listener
 * may do while an arrival is being announced. The loader's state is static, so tests set up their
 * routes first, request pictures, and run frames() to let downloads arrive before looking at what
 * is left. Eviction goes by the order of first request, passes over pinned and still loading
 * entries, and comes after the listeners have heard of the picture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/ImagesLoaderTestSupport.h"
#include "ui/ImagesLoader.h"

using imagesloadertest::Heard;
using imagesloadertest::ImagesLoaderFixture;
using imagesloadertest::pngOf;
using platform::FakeHttpResponse;
using ::testing::ElementsAre;

namespace {

constexpr const char* A = "http://pictures.test/a.png";
constexpr const char* B = "http://pictures.test/b.png";
constexpr const char* C = "http://pictures.test/c.png";
constexpr const char* PINNED = "http://pictures.test/pinned.png";
constexpr const char* SLOW = "http://pictures.test/slow.png";

// Three pictures of one size, requested A, B, C; what is left once all have arrived.
struct CapCase {
    const char* name;
    // The cap as the three pictures' total plus this many bytes (negative: below it).
    long long capOffset;
    std::vector<std::string> kept;
};

// gtest finds this by argument-dependent lookup, so it has to stay in CapCase's namespace; a
// failure then shows the case name instead of raw bytes.
void PrintTo(const CapCase& cap, std::ostream* out) {
    *out << cap.name;
}

class ImagesLoaderCapTest : public ImagesLoaderFixture,
                            public ::testing::WithParamInterface<CapCase> {};

TEST_P(ImagesLoaderCapTest, EvictsLoadedEntriesInOrderOfFirstRequestUntilUnderTheCap) {
    std::string picture = pngOf(10, 10);
    // An entry counts its file bytes plus four bytes per decoded pixel, here 400.
    std::uint64_t each = picture.size() + 10 * 10 * 4;
    for (const char* url : {A, B, C})
        serve(url, picture);
    // A negative offset wraps when added to the unsigned total and still lands on the right value,
    // as long as it takes away no more than the total.
    ImagesLoader::setCapBytes(static_cast<std::uint64_t>(3 * each + GetParam().capOffset));

    ImagesLoader::loadImage(A);
    ImagesLoader::loadImage(B);
    ImagesLoader::loadImage(C);
    frames();

    std::vector<std::string> kept;
    for (const char* url : {A, B, C})
        if (ImagesLoader::isLoaded(url)) kept.push_back(url);
    EXPECT_EQ(kept, GetParam().kept);
    EXPECT_LE(ImagesLoader::totalBytes(), ImagesLoader::capBytes());
}

// In the last case the offset takes away two pictures of file size plus 400 bytes, which leaves a
// cap of exactly one. The cast to a signed type precedes the minus, since negating the unsigned
// size would wrap.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ImagesLoaderCapTest,
    ::testing::Values(CapCase{"ExactlyTheCapEvictsNothing", 0, {A, B, C}},
                      CapCase{"OneByteOverEvictsTheOldest", -1, {B, C}},
                      CapCase{"RoomForOneKeepsTheNewest",
                              -static_cast<long long>(2 * (pngOf(10, 10).size() + 400)),
                              {C}}),
    [](const auto& info) { return std::string(info.param.name); });

class ImagesLoaderCapOrderTest : public ImagesLoaderFixture {};

// The shipped cap, through downloads kept as they came (their file bytes are all they count): a
// total of exactly 73,400,320 bytes evicts nothing, one byte more evicts the oldest.
TEST_F(ImagesLoaderCapOrderTest, TheShippedCapKeeps73400320BytesAndNotOneMore) {
    // The text is no picture, but Keep::Download keeps it undecoded. Each half is 36,700,160
    // bytes.
    const std::string half(73400320 / 2, 'x');
    serve(A, half);
    serve(B, half);
    serve(C, "y");
    ImagesLoader::loadImage(A, ImagesLoader::Pin::Evictable, ImagesLoader::Keep::Download);
    ImagesLoader::loadImage(B, ImagesLoader::Pin::Evictable, ImagesLoader::Keep::Download);
    frames();
    EXPECT_EQ(ImagesLoader::totalBytes(), 73400320u);
    EXPECT_TRUE(ImagesLoader::isLoaded(A));
    EXPECT_TRUE(ImagesLoader::isLoaded(B));

    ImagesLoader::loadImage(C, ImagesLoader::Pin::Evictable, ImagesLoader::Keep::Download);
    frames();
    EXPECT_FALSE(ImagesLoader::isLoaded(A)) << "the oldest request goes first";
    EXPECT_TRUE(ImagesLoader::isLoaded(B));
    EXPECT_TRUE(ImagesLoader::isLoaded(C));
    EXPECT_EQ(ImagesLoader::totalBytes(), 73400320u / 2 + 1);
}

TEST_F(ImagesLoaderCapOrderTest, TakingDoesNotRenewAnEntrysPlace) {
    std::string picture = pngOf(10, 10);
    std::uint64_t each = picture.size() + 400;
    for (const char* url : {A, B, C})
        serve(url, picture);
    ImagesLoader::setCapBytes(2 * each);
    ImagesLoader::loadImage(A);
    ImagesLoader::loadImage(B);
    frames();
    // Neither taking A nor requesting it again may move it behind B. C then brings the total to
    // three pictures against a cap of two, and A goes.
    ImagesLoader::getImage(A);
    ImagesLoader::loadImage(A);

    ImagesLoader::loadImage(C);
    frames();

    EXPECT_FALSE(ImagesLoader::isLoaded(A)) << "A was first requested first, whatever came after";
    EXPECT_TRUE(ImagesLoader::isLoaded(B));
    EXPECT_TRUE(ImagesLoader::isLoaded(C));
}

TEST_F(ImagesLoaderCapOrderTest, PinnedPicturesAboveTheCapLeaveOnlyThemselvesAndDownloads) {
    std::string big = pngOf(40, 40);
    std::string picture = pngOf(10, 10);
    serve(PINNED, big);
    serve(A, picture);
    serve(B, picture);
    fake.on(SLOW, FakeHttpResponse::hang());
    // The pinned picture alone decodes to 40 * 40 * 4 = 6,400 bytes, so the total stays over the
    // cap from its arrival on, and A and B each go once they have been announced.
    ImagesLoader::setCapBytes(100);
    Heard heard;
    listen(heard, A);

    ImagesLoader::loadImage(PINNED, ImagesLoader::Pin::Pinned);
    ImagesLoader::loadImage(SLOW);
    frames();
    ImagesLoader::loadImage(A);
    frames();
    ImagesLoader::loadImage(B);
    frames();

    EXPECT_TRUE(ImagesLoader::isLoaded(PINNED));
    EXPECT_TRUE(ImagesLoader::isLoading(SLOW));
    EXPECT_FALSE(ImagesLoader::isLoaded(A));
    EXPECT_FALSE(ImagesLoader::isLoaded(B));
    EXPECT_THAT(heard.takenWidths, ElementsAre(10)) << "the taker copied A before it went";
    EXPECT_EQ(ImagesLoader::entryCount(), 2u);
}

class ImagesLoaderReentryTest : public ImagesLoaderFixture {};

// Expected path: busy hears A, removes itself and requests B, which is loaded and so is announced
// at once, inside the call, to late alone. busy then takes C out and starts a new download, after
// which the outer announcement goes on to late with A. Leaving the list in mid-announcement must
// not make the next listener miss its turn.
TEST_F(ImagesLoaderReentryTest, AListenerMayRequestTakeAndLeaveDuringAnAnnouncement) {
    for (const char* url : {A, B, C})
        serve(url, pngOf(5, 5));
    fake.on("http://pictures.test/new.png", FakeHttpResponse::hang());
    // Loaded before the listeners are added, so these two arrivals do not appear in order.
    ImagesLoader::loadImage(B);
    ImagesLoader::loadImage(C);
    frames();

    std::vector<std::string> order;
    // Declared ahead of the call so that the lambda can capture it by reference; the id is in
    // place by the time A is announced.
    platform::ListenerId busy = 0;
    busy = ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADED, [&](platform::Event& e) {
        const std::string path = dynamic_cast<BMEvent&>(e).params.string("path").value_or("?");
        order.push_back("busy:" + path);
        if (path != A) return;
        ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADED, busy);
        ImagesLoader::loadImage(B);
        auto taken = ImagesLoader::getImage(C, ImagesLoader::Take::Remove);
        order.push_back(taken ? "took:C" : "no:C");
        ImagesLoader::loadImage("http://pictures.test/new.png");
    });
    std::shared_ptr<platform::Bitmap> latecomersCopy;
    ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADED, [&](platform::Event& e) {
        const std::string path = dynamic_cast<BMEvent&>(e).params.string("path").value_or("?");
        order.push_back("late:" + path);
        if (path == A) latecomersCopy = ImagesLoader::getImage(A);
    });

    ImagesLoader::loadImage(A);
    frames();

    EXPECT_THAT(order, ElementsAre(std::string("busy:") + A, std::string("late:") + B, "took:C",
                                   std::string("late:") + A));
    ASSERT_TRUE(latecomersCopy);
    EXPECT_EQ(latecomersCopy->pixelData()->width(), 5);
    EXPECT_TRUE(ImagesLoader::isLoading("http://pictures.test/new.png"));
    EXPECT_FALSE(ImagesLoader::isLoaded(C));
}

}  // namespace
