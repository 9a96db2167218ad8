#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "platform/device/MapTileSource.h"
#include "platform/time/FrameLoop.h"

namespace platform {

class HttpLoader;
class PixelData;
struct MapTileInbox;

// The map view's tiles: held decoded in memory under a byte cap (the least recently drawn go
// first), kept as downloaded on disk under a second cap (the oldest files go first), fetched
// through the HTTP client when neither has them. Reading, decoding and writing run on the
// picture worker pool; arrivals are taken in on the UI thread at the start of a frame, and
// under a virtual clock a frame waits for the work of earlier frames, so runs repeat exactly.
//
// A tile the server answers with another status than 2xx, or with bytes that are no picture or
// a picture larger than the source's tile size (refused from its header, never decoded), is
// missing for as long as the source stays; a failed connection is tried again after
// RETRY_MS. Missing tiles are drawn as the plain grid.
class MapTileCache {
public:
    static constexpr std::uint64_t DEFAULT_MEMORY_CAP = 48ull << 20;
    static constexpr std::uint64_t DEFAULT_DISK_CAP = 96ull << 20;
    static constexpr double RETRY_MS = 30000;
    // A downloaded tile larger than this is refused (a tile is a few tens of kilobytes).
    static constexpr std::size_t MAX_TILE_BYTES = 2u << 20;

    struct Settings {
        // Empty: no disk cache.
        std::filesystem::path folder;
        std::uint64_t memoryCapBytes = DEFAULT_MEMORY_CAP;
        std::uint64_t diskCapBytes = DEFAULT_DISK_CAP;
    };

    enum class State { Absent, Loading, Ready, Missing };

    explicit MapTileCache(Settings settings);
    ~MapTileCache();
    MapTileCache(const MapTileCache&) = delete;
    MapTileCache& operator=(const MapTileCache&) = delete;

    // "map-tiles" under the XDG cache home ($HOME/.cache without one).
    static std::filesystem::path defaultFolder();
    // Deletes the half-written tiles ("NAME.part") that writers killed before their rename left
    // anywhere under folder, once older than minimumAge (a younger one may be a writer's still).
    // Never a link. Returns how many went.
    static int removeStaleParts(const std::filesystem::path& folder,
                                std::chrono::seconds minimumAge = std::chrono::seconds(60));

    // A new source forgets every tile in memory; its disk tiles are kept apart from others'.
    void setSource(MapTileSource source);
    const MapTileSource& source() const { return source_; }

    // The tile's picture when held (it counts as drawn now); otherwise starts its load once and
    // answers null.
    std::shared_ptr<PixelData> request(const MapTileKey& key);
    State state(const MapTileKey& key) const;
    // Any tile on its way (disk, wire or decoding).
    bool busy() const;
    // Called on the UI thread when tiles arrived or went missing.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    // Puts a decoded tile in memory as if it had arrived (tests and benchmarks).
    void insert(const MapTileKey& key, std::shared_ptr<PixelData> pixels);
    std::size_t heldCount() const;
    std::uint64_t memoryBytes() const { return memoryBytes_; }
    const Settings& settings() const { return settings_; }
    // Where a tile of the current source is kept on disk (empty without a disk cache).
    std::filesystem::path diskPath(const MapTileKey& key) const;

private:
    struct Entry {
        State state = State::Absent;
        std::shared_ptr<PixelData> pixels;
        std::uint64_t bytes = 0;
        std::uint64_t lastUse = 0;
        std::shared_ptr<HttpLoader> loader;
        double retryAtMs = 0;
    };

    void readFromDisk(const MapTileKey& key);
    void download(const MapTileKey& key);
    void downloaded(const MapTileKey& key, int status);
    void failed(const MapTileKey& key, bool forGood);
    void takeArrivals();
    void ensureTaking();
    void hold(Entry& entry, std::shared_ptr<PixelData> pixels);
    void keepUnderCap();
    std::filesystem::path sourceFolder() const;

    Settings settings_;
    MapTileSource source_;
    std::map<MapTileKey, Entry> entries_;
    std::uint64_t memoryBytes_ = 0;
    std::uint64_t useCounter_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<MapTileInbox> inbox_;
    FrameListenerId taker_ = 0;
    std::function<void()> onChange_;
};

}  // namespace platform
