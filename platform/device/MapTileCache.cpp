/*
 * Looks for a map tile in memory, then on disk, then on the network, and answers a request at once
 * with a picture or null. A first request marks an entry Loading and posts a disk job; a miss
 * comes back through the shared inbox and starts a download, whose bytes go to another job for
 * decoding and storing. Entries, loaders and the memory sum belong to the UI thread, while jobs
 * work on the inbox and the values they captured. Each job is counted before it is posted, and the
 * generation number tells results of an earlier source from current ones.
 */
#include "platform/device/MapTileCache.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/net/HttpLoader.h"
#include "platform/pixels/ImageDecoder.h"
#include "platform/pixels/PixelData.h"
#include "platform/pixels/WorkerPool.h"

namespace platform {

// What the workers hand back to the UI thread, and the disk's bookkeeping. Shared with the jobs,
// so a job finishing after the cache went harms nothing.
struct MapTileInbox {
    // NotOnDisk also stands for a file that was unreadable, too large or undecodable, and leads to
    // a download; Broken comes from downloaded bytes and leaves the tile missing.
    enum class Kind { Decoded, NotOnDisk, Broken };
    struct Arrival {
        std::uint64_t generation;
        MapTileKey key;
        Kind kind;
        std::shared_ptr<PixelData> pixels;
    };

    std::mutex mutex;
    std::condition_variable settled;
    // Jobs posted but not yet answered; mutex guards this count and arrivals together.
    int outstanding = 0;
    std::deque<Arrival> arrivals;

    // Apart from mutex, so that slow file work in a writer doesn't hold up the UI thread taking
    // arrivals.
    std::mutex diskMutex;
    bool diskScanned = false;
    std::uint64_t diskBytes = 0;

    void post(Arrival arrival) {
        std::lock_guard lock(mutex);
        // Result and count change under one lock, so whoever sees outstanding at 0 also finds the
        // last result in arrivals.
        arrivals.push_back(std::move(arrival));
        --outstanding;
        settled.notify_all();
    }
};

namespace {

namespace fs = std::filesystem;

// Four bytes a pixel, widened before multiplying so that large sides can't overflow int: a 256 x
// 256 tile counts 262144 bytes, so the default memory cap holds 192 of them.
std::uint64_t pixelBytes(const PixelData& pixels) {
    return static_cast<std::uint64_t>(pixels.width()) *
           static_cast<std::uint64_t>(pixels.height()) * 4;
}

// Stable across runs and machines, unlike std::hash.
std::string folderNameOf(const std::string& text) {
    // These constants settle the folder names: with others, tiles already on disk would no longer
    // be found.
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string name(16, '0');
    // Fills from the last digit back and leaves leading zeros, so the name has 16 characters
    // whatever the hash.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        name[static_cast<std::size_t>(i)] = digits[hash & 15];
    return name;
}

std::optional<std::string> readSmallFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    const auto size = fs::file_size(path, error);
    if (error || size > MapTileCache::MAX_TILE_BYTES) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

std::shared_ptr<PixelData> decodeTile(const std::string& bytes, int tileSize) {
    auto pixels = ImageDecoder::decodeWithin(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, tileSize);
    return pixels && !pixels->isEmpty() ? pixels : nullptr;
}

// The oldest files of the folder go until what is left is under nine tenths of the cap.
void trimFolder(const fs::path& folder, std::uint64_t cap, MapTileInbox& inbox) {
    struct File {
        fs::file_time_type time;
        std::uint64_t size;
        fs::path path;
    };
    std::vector<File> files;
    std::uint64_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // An error here skips just this entry: increment overwrites error before the loop tests
        // it.
        if (!it->is_regular_file(error)) continue;
        const auto size = it->file_size(error);
        const auto time = it->last_write_time(error);
        if (error) continue;
        files.push_back({time, size, it->path()});
        total += size;
    }
    if (total > cap) {
        std::sort(files.begin(), files.end(),
                  [](const File& a, const File& b) { return a.time < b.time; });
        // Going below the cap leaves room for further writes before the next walk of the folder: a
        // cap of 100663296 gives a goal of 90596961.
        const std::uint64_t goal = cap / 10 * 9;
        for (const File& file : files) {
            if (total <= goal) break;
            if (fs::remove(file.path, error)) total -= file.size;
        }
    }
    inbox.diskScanned = true;
    inbox.diskBytes = total;
}

// Written under a temporary name and renamed, so a reader never meets half a tile.
void writeToDisk(const fs::path& path, const std::string& bytes, std::uint64_t cap,
                 MapTileInbox& inbox) {
    // Held for the whole write, since two jobs for the same tile would share one temporary file,
    // and writers share the byte count.
    std::lock_guard lock(inbox.diskMutex);
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) return;
    const fs::path temporary = path.string() + ".part";
    {
        // The block closes the stream, flushing its buffer, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            fs::remove(temporary, error);
            return;
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return;
    }
    // Up past the source's own folder, so the cap covers the tiles of all sources together.
    const fs::path root = path.parent_path().parent_path();
    // The first write has to count what earlier runs left; that walk already includes the new
    // file, so its size is added only on later writes.
    if (!inbox.diskScanned)
        trimFolder(root, cap, inbox);
    else
        inbox.diskBytes += bytes.size();
    if (inbox.diskBytes > cap) trimFolder(root, cap, inbox);
}

// True under any clock but RealClock; takeArrivals then blocks until the posted jobs are done.
bool framesWaitForTiles() {
    return dynamic_cast<RealClock*>(&FrameLoop::instance().clock()) == nullptr;
}

}  // namespace

MapTileCache::MapTileCache(Settings settings)
    : settings_(std::move(settings)), inbox_(std::make_shared<MapTileInbox>()) {}

// The frame listener and the loaders' handlers capture this, so both are let go here; worker jobs
// hold only the inbox.
MapTileCache::~MapTileCache() {
    if (taker_) FrameLoop::instance().removeEnterFrame(taker_);
    for (auto& [key, entry] : entries_)
        if (entry.loader) entry.loader->close();
}

// An empty variable counts as unset; with neither set the path is empty, which as Settings::folder
// means no disk cache.
fs::path MapTileCache::defaultFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return fs::path(cache) / "easelry" / "map-tiles";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "easelry" / "map-tiles";
    return {};
}

int MapTileCache::removeStaleParts(const fs::path& folder, std::chrono::seconds minimumAge) {
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // A separate error for the entry, so one unreadable file doesn't end the walk.
        std::error_code entryError;
        // is_regular_file follows links, so a link to a file has to be ruled out on its own.
        if (it->path().extension() != ".part" || it->is_symlink(entryError) ||
            !it->is_regular_file(entryError))
            continue;
        const auto modified = it->last_write_time(entryError);
        // With the default age a part changed 59 seconds ago stays and one of 60 seconds goes.
        if (entryError || now - modified < minimumAge) continue;
        if (fs::remove(it->path(), entryError)) ++removed;
    }
    return removed;
}

void MapTileCache::setSource(MapTileSource source) {
    if (source == source_) return;
    for (auto& [key, entry] : entries_)
        if (entry.loader) entry.loader->close();
    entries_.clear();
    memoryBytes_ = 0;
    // Makes takeArrivals drop the results of jobs still running for the old source.
    ++generation_;
    source_ = std::move(source);
}

// Only the URL template names the folder, so sources differing just in zoom levels or credit share
// their tiles.
fs::path MapTileCache::sourceFolder() const {
    if (settings_.folder.empty() || source_.empty()) return {};
    return settings_.folder / folderNameOf(source_.urlTemplate);
}

// The tile at z 3, x 5, y 2 is the file "3-5-2".
fs::path MapTileCache::diskPath(const MapTileKey& key) const {
    const fs::path folder = sourceFolder();
    if (folder.empty()) return {};
    return folder /
           (std::to_string(key.z) + "-" + std::to_string(key.x) + "-" + std::to_string(key.y));
}

MapTileCache::State MapTileCache::state(const MapTileKey& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? State::Absent : it->second.state;
}

std::size_t MapTileCache::heldCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](auto& e) { return e.second.state == State::Ready; }));
}

bool MapTileCache::busy() const {
    for (const auto& [key, entry] : entries_)
        if (entry.state == State::Loading) return true;
    // Entries alone are not enough: setSource clears them while jobs of the old source may still
    // be running.
    std::lock_guard lock(inbox_->mutex);
    return inbox_->outstanding > 0 || !inbox_->arrivals.empty();
}

std::shared_ptr<PixelData> MapTileCache::request(const MapTileKey& key) {
    // Checked before entries_[key], which would add an entry even for a tile the source can't
    // have.
    if (!source_.url(key)) return nullptr;
    Entry& entry = entries_[key];
    switch (entry.state) {
        case State::Ready:
            entry.lastUse = ++useCounter_;
            return entry.pixels;
        case State::Loading:
            return nullptr;
        case State::Missing:
            // A retry time of 0 means missing for good.
            if (entry.retryAtMs == 0 || FrameLoop::instance().nowMs() < entry.retryAtMs)
                return nullptr;
            break;
        case State::Absent:
            break;
    }
    entry.state = State::Loading;
    entry.retryAtMs = 0;
    if (!sourceFolder().empty())
        readFromDisk(key);
    else
        download(key);
    return nullptr;
}

void MapTileCache::readFromDisk(const MapTileKey& key) {
    {
        // Counted before posting: a job that finished first would bring the count below zero, and
        // takeArrivals could stop listening too early.
        std::lock_guard lock(inbox_->mutex);
        ++inbox_->outstanding;
    }
    ensureTaking();
    // Path, side and generation are captured as they are now, because the source may change before
    // the job runs.
    WorkerPool::pictures().post([inbox = inbox_, path = diskPath(key), key, gen = generation_,
                                 side = source_.tileSize] {
        std::shared_ptr<PixelData> pixels;
        if (auto bytes = readSmallFile(path)) {
            pixels = decodeTile(*bytes, side);
            std::error_code error;
            // A file that is no picture is of no use to anyone.
            if (!pixels) fs::remove(path, error);
        }
        inbox->post({gen, key, pixels ? MapTileInbox::Kind::Decoded : MapTileInbox::Kind::NotOnDisk,
                     pixels});
    });
}

void MapTileCache::download(const MapTileKey& key) {
    Entry& entry = entries_[key];
    entry.loader = HttpLoader::create();
    entry.loader->onComplete(
        [this, key](const HttpCompleteEvent& event) { downloaded(key, event.status()); });
    entry.loader->onError([this, key](const HttpErrorEvent&) { failed(key, false); });
    HttpRequest request;
    // url has a value here: request checked it, and takeArrivals passes on only keys of the
    // current generation.
    request.url = *source_.url(key);
    entry.loader->load(request);
}

void MapTileCache::downloaded(const MapTileKey& key, int status) {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.loader) return;
    // Taken out of the entry but kept alive here, as this runs from the loader's own callback and
    // its bytes are still needed.
    std::shared_ptr<HttpLoader> loader = std::move(it->second.loader);
    if (status < 200 || status >= 300 || loader->bytes().size() > MAX_TILE_BYTES) {
        failed(key, true);
        return;
    }
    std::string bytes = loader->text();
    {
        std::lock_guard lock(inbox_->mutex);
        ++inbox_->outstanding;
    }
    ensureTaking();
    WorkerPool::pictures().post([inbox = inbox_, bytes = std::move(bytes), path = diskPath(key),
                                 cap = settings_.diskCapBytes, key, gen = generation_,
                                 side = source_.tileSize] {
        // Only a tile that decoded is written, so a refused one never comes back from disk.
        auto pixels = decodeTile(bytes, side);
        if (pixels && !path.empty()) writeToDisk(path, bytes, cap, *inbox);
        inbox->post(
            {gen, key, pixels ? MapTileInbox::Kind::Decoded : MapTileInbox::Kind::Broken, pixels});
    });
}

void MapTileCache::failed(const MapTileKey& key, bool forGood) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (it->second.loader) it->second.loader->close();
    it->second.loader.reset();
    it->second.state = State::Missing;
    // A connection that failed at 12000 ms may be tried again from 42000 ms on; the next request
    // after that does it, no timer.
    it->second.retryAtMs = forGood ? 0 : FrameLoop::instance().nowMs() + RETRY_MS;
    if (onChange_) onChange_();
}

void MapTileCache::ensureTaking() {
    auto& loop = FrameLoop::instance();
    if (taker_ && loop.hasEnterFrame(taker_)) return;
    taker_ = loop.addEnterFrame([this] { takeArrivals(); }, FrameLoop::Phase::Pump);
}

void MapTileCache::takeArrivals() {
    std::deque<MapTileInbox::Arrival> arrived;
    {
        std::unique_lock lock(inbox_->mutex);
        if (framesWaitForTiles())
            inbox_->settled.wait(lock, [this] { return inbox_->outstanding == 0; });
        arrived.swap(inbox_->arrivals);
        // No job is left, so the listener goes. It goes before the results are handled, so that a
        // download started below can lead to a new one through ensureTaking.
        if (inbox_->outstanding == 0) {
            FrameLoop::instance().removeEnterFrame(taker_);
            taker_ = 0;
        }
    }
    bool changed = false;
    for (auto& arrival : arrived) {
        if (arrival.generation != generation_) continue;
        auto it = entries_.find(arrival.key);
        // insert may have filled the entry while the job ran; that picture stays.
        if (it == entries_.end() || it->second.state != State::Loading) continue;
        switch (arrival.kind) {
            case MapTileInbox::Kind::Decoded:
                hold(it->second, std::move(arrival.pixels));
                changed = true;
                break;
            case MapTileInbox::Kind::NotOnDisk:
                download(arrival.key);
                break;
            case MapTileInbox::Kind::Broken:
                it->second.state = State::Missing;
                it->second.retryAtMs = 0;
                changed = true;
                break;
        }
    }
    keepUnderCap();
    if (changed && onChange_) onChange_();
}

// Adds to memoryBytes_ without taking off an earlier picture's size, so the entry must not be
// counted already: takeArrivals passes Loading entries, and insert subtracts first.
void MapTileCache::hold(Entry& entry, std::shared_ptr<PixelData> pixels) {
    entry.state = State::Ready;
    entry.bytes = pixelBytes(*pixels);
    entry.pixels = std::move(pixels);
    entry.lastUse = ++useCounter_;
    memoryBytes_ += entry.bytes;
}

void MapTileCache::insert(const MapTileKey& key, std::shared_ptr<PixelData> pixels) {
    if (!pixels || pixels->isEmpty()) return;
    Entry& entry = entries_[key];
    if (entry.loader) entry.loader->close();
    entry.loader.reset();
    if (entry.state == State::Ready) memoryBytes_ -= entry.bytes;
    hold(entry, std::move(pixels));
    keepUnderCap();
}

// Scans the entries anew for each eviction. Only Ready ones go, so loads carry on and missing
// tiles stay remembered; a single picture over the cap goes too, after the older ones.
void MapTileCache::keepUnderCap() {
    while (memoryBytes_ > settings_.memoryCapBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.state == State::Ready &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == entries_.end()) return;
        memoryBytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
    }
}

}  // namespace platform
