/*
 * Tests a map tile cache that looks in memory, then on disk, then asks the server. A request for a
 * tile not yet in memory returns null and starts the work; frames of the loop carry it on, after
 * which the state is Ready or Missing. A fake transport supplies the answers and counts the
 * requests, a virtual clock controls delays and retries, and a temporary folder serves as the
 * disk. Both memory and disk have caps that push out old tiles.
 */
#include "platform/device/MapTileCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/PngEncoder.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// urlOf must build the same addresses as this template, because the fake transport finds its
// answers by URL.
constexpr const char* TEMPLATE = "https://tiles.example/{z}/{x}/{y}.png";
// Four bytes for each pixel: 256 * 256 * 4 = 262,144 bytes decoded, however small the PNG is. The
// memory cap is measured in this size.
constexpr std::uint64_t TILE_BYTES = 256 * 256 * 4;

// The size can be chosen so that tests can make valid pictures that are too large for a tile. The
// bytes are copied into a string because response bodies are passed as one.
std::string tilePng(std::uint32_t colour, int width = 256, int height = 256) {
    auto pixels = PixelData::create(width, height, Transparency::Opaque, colour);
    auto bytes = PngEncoder::encode(*pixels);
    return {bytes.begin(), bytes.end()};
}

std::string urlOf(int z, int x, int y) {
    return "https://tiles.example/" + std::to_string(z) + "/" + std::to_string(x) + "/" +
           std::to_string(y) + ".png";
}

class MapTileCacheTest : public ::testing::Test {
protected:
    // The loop and the HTTP client are shared by the whole process, so each test starts from a
    // reset loop and puts in its own clock and transport.
    void SetUp() override {
        loop().reset();
        loop().setClock(&clock);
        HttpClient::instance().setTransport(&fake);
        folder = *AppStorage::createTemporaryDirectory();
    }
    // The client and the loop must let go of the fake transport and the clock here, since both are
    // members that are destroyed right after. The error_code form of remove_all keeps a failed
    // cleanup from throwing.
    void TearDown() override {
        HttpClient::instance().reset();
        loop().reset();
        loop().setClock(nullptr);
        std::error_code error;
        fs::remove_all(folder, error);
    }
    static FrameLoop& loop() { return FrameLoop::instance(); }
    // Runs frames without advancing the virtual clock itself, so an answer with a delay also needs
    // clock.advance. Four frames are enough for these tests to take a tile from request to its
    // final state.
    void frames(int count = 4) {
        for (int i = 0; i < count; ++i)
            loop().frame();
    }
    // Caches made in one test share the folder, so a second one finds the files of the first but
    // starts with empty memory. The source covers zooms 10 to 18 and keeps the default tile size.
    // The change callback counts into the fixture, which must outlive the cache.
    std::unique_ptr<MapTileCache> makeCache(
        std::uint64_t memoryCap = MapTileCache::DEFAULT_MEMORY_CAP,
        std::uint64_t diskCap = MapTileCache::DEFAULT_DISK_CAP) {
        auto cache =
            std::make_unique<MapTileCache>(MapTileCache::Settings{folder, memoryCap, diskCap});
        cache->setSource({TEMPLATE, 10, 18, "Tiles: example"});
        cache->setOnChange([this] { ++changes; });
        return cache;
    }
    // Counts every regular file below the folder, whatever its name, so unfinished files would
    // show up in the total too.
    std::uint64_t diskBytes() const {
        std::uint64_t total = 0;
        for (const auto& file : fs::recursive_directory_iterator(folder))
            if (file.is_regular_file()) total += file.file_size();
        return total;
    }

    VirtualClock clock;
    FakeHttpTransport fake;
    fs::path folder;
    int changes = 0;
};

TEST_F(MapTileCacheTest, FetchesATileOnceDecodesItAndKeepsItOnDisk) {
    fake.on(urlOf(12, 1205, 1539), FakeHttpResponse::answer(200, tilePng(0xFF336699)));
    auto cache = makeCache();
    EXPECT_EQ(cache->request({12, 1205, 1539}), nullptr);
    // The second request joins the one under way: only one reaches the transport, and only one
    // change is reported.
    EXPECT_EQ(cache->request({12, 1205, 1539}), nullptr);
    EXPECT_TRUE(cache->busy());
    frames();
    ASSERT_EQ(cache->state({12, 1205, 1539}), MapTileCache::State::Ready);
    auto pixels = cache->request({12, 1205, 1539});
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->getPixel(10, 10), 0xFF336699u);
    EXPECT_EQ(fake.requests().size(), 1u);
    EXPECT_FALSE(cache->busy());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(fs::exists(cache->diskPath({12, 1205, 1539})));
}

TEST_F(MapTileCacheTest, ALaterRunTakesTheTileFromDiskWithoutTheWire) {
    fake.on(urlOf(12, 1, 2), FakeHttpResponse::answer(200, tilePng(0xFF00AA00)));
    auto first = makeCache();
    first->request({12, 1, 2});
    frames();
    ASSERT_EQ(fake.requests().size(), 1u);
    // Forgets the first cache's request, so that any entry left at the end must come from the
    // later cache.
    fake.clearRequests();
    auto later = makeCache();
    later->request({12, 1, 2});
    frames();
    EXPECT_EQ(later->state({12, 1, 2}), MapTileCache::State::Ready);
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(MapTileCacheTest, AFileOnDiskThatIsNoPictureGoesAndTheTileIsFetched) {
    auto cache = makeCache();
    // The cache already has its source here, as diskPath is asked for the place where this
    // source's tile is stored. The folder is made by hand because no tile has been saved yet.
    fs::create_directories(cache->diskPath({12, 1, 2}).parent_path());
    { std::ofstream(cache->diskPath({12, 1, 2})) << "not a picture"; }
    fake.on(urlOf(12, 1, 2), FakeHttpResponse::answer(200, tilePng(0xFF00AA00)));
    cache->request({12, 1, 2});
    frames();
    EXPECT_EQ(cache->state({12, 1, 2}), MapTileCache::State::Ready);
    EXPECT_EQ(fake.requests().size(), 1u);
}

TEST_F(MapTileCacheTest, ATileOnDiskLargerThanTheSourcesTilesGoesAndTheTileIsFetched) {
    auto cache = makeCache();
    fs::create_directories(cache->diskPath({12, 1, 2}).parent_path());
    {
        // A valid PNG that would decode without error, so only its size of 1024 by 1024 against
        // the source's 256 tells that it is no tile.
        std::ofstream(cache->diskPath({12, 1, 2}), std::ios::binary)
            << tilePng(0xFF884422, 1024, 1024);
    }
    fake.on(urlOf(12, 1, 2), FakeHttpResponse::answer(200, tilePng(0xFF00AA00)));
    cache->request({12, 1, 2});
    frames();
    ASSERT_EQ(cache->state({12, 1, 2}), MapTileCache::State::Ready);
    // A width of 256 shows that the fetched picture replaced the one on disk.
    EXPECT_EQ(cache->request({12, 1, 2})->width(), 256);
    EXPECT_EQ(fake.requests().size(), 1u);
}

TEST_F(MapTileCacheTest, ASourceOfLargeTilesTakesThemAndNothingLarger) {
    fake.on(urlOf(12, 1, 2), FakeHttpResponse::answer(200, tilePng(0xFF00AA00, 512, 512)));
    // One pixel wider than the 512 by 512 tile that is accepted, so this row marks the exact
    // limit. The refused picture must not reach the disk either.
    fake.on(urlOf(12, 1, 3), FakeHttpResponse::answer(200, tilePng(0xFF00AA00, 513, 512)));
    auto cache = makeCache();
    cache->setSource({TEMPLATE, 10, 18, "", MapTileSource::LARGE_TILE_SIZE});
    cache->request({12, 1, 2});
    cache->request({12, 1, 3});
    frames();
    EXPECT_EQ(cache->state({12, 1, 2}), MapTileCache::State::Ready);
    EXPECT_EQ(cache->state({12, 1, 3}), MapTileCache::State::Missing);
    EXPECT_FALSE(fs::exists(cache->diskPath({12, 1, 3})));
}

// A writer killed before its rename leaves "TILE.part"; the next start deletes the old ones, so
// they stop counting against the disk cap.
TEST_F(MapTileCacheTest, OldHalfWrittenTilesGoAndEverythingElseStays) {
    // Taken once, so all ages are measured from the same moment.
    const auto now = fs::file_time_type::clock::now();
    auto write = [&](const fs::path& path, std::chrono::seconds age) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << tilePng(0xFF884422);
        fs::last_write_time(path, now - age);
    };
    const fs::path source = folder / "0123456789abcdef";
    write(source / "12-1-2.part", std::chrono::seconds(120));
    write(source / "12-1-3.part", std::chrono::seconds(5));
    write(source / "12-1-4", std::chrono::seconds(120));
    // Lies beside the cache folder, so TearDown does not remove it and the test has to do so
    // itself.
    const fs::path outside = folder.parent_path() / (folder.filename().string() + "-outside.part");
    write(outside, std::chrono::seconds(120));
    // The link has a matching name and leads to an old file, so name and age alone would select
    // it. Neither the link nor its target may be deleted.
    fs::create_symlink(outside, source / "12-1-5.part");

    // Of the five entries just one qualifies: a regular file ending in ".part" and 120 seconds
    // old. The one of 5 seconds is too fresh, and "12-1-4" is a finished tile.
    EXPECT_EQ(MapTileCache::removeStaleParts(folder), 1);
    EXPECT_FALSE(fs::exists(source / "12-1-2.part"));
    EXPECT_TRUE(fs::exists(source / "12-1-3.part")) << "a writer may still be at work";
    EXPECT_TRUE(fs::exists(source / "12-1-4"));
    EXPECT_TRUE(fs::is_symlink(source / "12-1-5.part"));
    EXPECT_TRUE(fs::exists(outside));
    fs::remove(outside);
}

struct MissingCase {
    const char* name;
    // Made when the row runs: the pictures would otherwise be encoded at every start of the
    // program, listing included.
    FakeHttpResponse (*response)();
    // Whether a request made after RETRY_MS goes to the server again.
    bool triedAgain;
    // Without this, the test library would print the raw bytes of the row, including pointers that
    // can differ from run to run. It is found by argument-dependent lookup.
    friend void PrintTo(const MissingCase& row, std::ostream* out) { *out << row.name; }
};

// Fails before any status arrives, so the cache learns nothing about the tile itself, unlike with
// a 404 or a bad picture.
FakeHttpResponse dropped() {
    FakeHttpResponse response;
    response.ending = FakeHttpResponse::Ending::FailBeforeStatus;
    return response;
}

class MapTileMissingTest : public MapTileCacheTest,
                           public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MapTileMissingTest, LeavesTheTileMissingAndAsksAgainOnlyAfterAFailedConnection) {
    fake.on(urlOf(12, 3, 4), GetParam().response());
    auto cache = makeCache();
    cache->request({12, 3, 4});
    frames();
    EXPECT_EQ(cache->state({12, 3, 4}), MapTileCache::State::Missing);
    // Asking again before the retry time returns null and starts no work, so a map that redraws
    // often does not flood the server.
    EXPECT_EQ(cache->request({12, 3, 4}), nullptr);
    EXPECT_FALSE(cache->busy());
    EXPECT_EQ(fake.requests().size(), 1u);
    EXPECT_FALSE(fs::exists(cache->diskPath({12, 3, 4})));

    // One millisecond past the retry time. Only the dropped connection leads to a second request;
    // any answer from the server, even a 500, is final for this cache.
    clock.advance(MapTileCache::RETRY_MS + 1);
    cache->request({12, 3, 4});
    frames();
    EXPECT_EQ(fake.requests().size(), GetParam().triedAgain ? 2u : 1u);
}

// The sizes go from one pixel too wide, 257 by 256, to far too large in both directions. An error
// status and a body that is no picture end the same way as these.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapTileMissingTest,
    ::testing::Values(
        MissingCase{"not_found", [] { return FakeHttpResponse::answer(404, "no tile"); }, false},
        MissingCase{"server_error", [] { return FakeHttpResponse::answer(500, ""); }, false},
        MissingCase{"no_picture", [] { return FakeHttpResponse::answer(200, "<html>"); }, false},
        // A plain picture packs small: its header alone tells it is no tile.
        MissingCase{"wider_than_a_tile",
                    [] { return FakeHttpResponse::answer(200, tilePng(0xFF00AA00, 257, 256)); },
                    false},
        MissingCase{"far_larger_than_a_tile",
                    [] { return FakeHttpResponse::answer(200, tilePng(0xFF00AA00, 600, 3000)); },
                    false},
        MissingCase{"dropped", dropped, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapTileCacheTest, TilesOutsideTheSourceAreNeverAsked) {
    auto cache = makeCache();
    // Zoom 9 is below the source's minimum of 10 and 19 is above its maximum of 18. Zoom 12 has
    // 2^12 = 4096 rows, numbered 0 to 4095, so row 4096 does not exist.
    EXPECT_EQ(cache->request({9, 0, 0}), nullptr);
    EXPECT_EQ(cache->request({19, 0, 0}), nullptr);
    EXPECT_EQ(cache->request({12, 0, 4096}), nullptr);
    frames();
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(MapTileCacheTest, OverTheMemoryCapTheLeastRecentlyDrawnTileGoes) {
    // The cap is exactly three tiles, 786,432 bytes. After 0, 1 and 2 are inserted, the request
    // for 0 makes the order from oldest to newest 1, 2, 0. Inserting 3 goes over the cap and
    // pushes out 1.
    auto cache = makeCache(3 * TILE_BYTES);
    for (int x = 0; x < 3; ++x)
        cache->insert({12, x, 0}, PixelData::create(256, 256, Transparency::Opaque, 0xFFFFFFFF));
    EXPECT_EQ(cache->memoryBytes(), 3 * TILE_BYTES);
    ASSERT_NE(cache->request({12, 0, 0}), nullptr);  // drawn again: now the newest
    cache->insert({12, 3, 0}, PixelData::create(256, 256, Transparency::Opaque, 0xFFFFFFFF));
    EXPECT_EQ(cache->heldCount(), 3u);
    EXPECT_EQ(cache->memoryBytes(), 3 * TILE_BYTES);
    EXPECT_EQ(cache->state({12, 0, 0}), MapTileCache::State::Ready);
    EXPECT_EQ(cache->state({12, 1, 0}), MapTileCache::State::Absent);
    EXPECT_EQ(cache->state({12, 2, 0}), MapTileCache::State::Ready);
    EXPECT_EQ(cache->state({12, 3, 0}), MapTileCache::State::Ready);
}

TEST_F(MapTileCacheTest, OverTheDiskCapTheOldestFilesGo) {
    const std::string png = tilePng(0xFF884422);
    for (int x = 0; x < 6; ++x)
        fake.on(urlOf(12, x, 0), FakeHttpResponse::answer(200, png));
    // All files have the same size because they hold the same PNG, so the cap has room for exactly
    // three of them.
    auto cache = makeCache(MapTileCache::DEFAULT_MEMORY_CAP, 3 * png.size());
    for (int x = 0; x < 6; ++x) {
        cache->request({12, x, 0});
        // Each tile is finished before the next is requested, which makes 0 the oldest file and 5
        // the newest.
        frames();
    }
    EXPECT_LE(diskBytes(), 3 * png.size());
    EXPECT_TRUE(fs::exists(cache->diskPath({12, 5, 0})));
    EXPECT_FALSE(fs::exists(cache->diskPath({12, 0, 0})));
}

TEST_F(MapTileCacheTest, ANewSourceForgetsTheTilesAndDropsAnswersOnTheirWay) {
    FakeHttpResponse slow = FakeHttpResponse::answer(200, tilePng(0xFF000000));
    // The delay keeps the answer on its way while the source changes; without it the tile could
    // arrive first.
    slow.delayMs = 100;
    fake.on(urlOf(12, 1, 1), slow);
    auto cache = makeCache();
    cache->insert({12, 0, 0}, PixelData::create(256, 256, Transparency::Opaque, 0xFFFFFFFF));
    cache->request({12, 1, 1});
    cache->setSource({"https://other.example/{z}/{x}/{y}.png", 10, 18, ""});
    // Moves past the 100 ms delay, so the old answer would be due now. It must neither fill a tile
    // under the new source nor report a change.
    clock.advance(200);
    frames();
    EXPECT_EQ(cache->heldCount(), 0u);
    EXPECT_EQ(cache->memoryBytes(), 0u);
    EXPECT_EQ(cache->state({12, 1, 1}), MapTileCache::State::Absent);
    // Zero also shows that insert and setSource do not call the change callback themselves.
    EXPECT_EQ(changes, 0);
}

}  // namespace
