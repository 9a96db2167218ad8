#include "ui/ImagesLoader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <functional>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/pixels/CoverFit.h"
#include "platform/pixels/ImageDecoder.h"
#include "platform/pixels/Resample.h"
#include "platform/pixels/WorkerPool.h"

using platform::HttpLoader;
using platform::PixelData;

namespace {

// A large phone screen, until the layout says what this one is.
constexpr int DEFAULT_LARGEST_WIDTH = 1080;
constexpr int DEFAULT_LARGEST_HEIGHT = 1920;

// A downloaded picture on its way through the pool. The worker reads the body and the sizes and
// writes pixels, then sets done; the UI thread reads pixels only after seeing done.
struct DecodeJob {
    std::weak_ptr<ImagesLoaderEntry> entry;
    std::shared_ptr<const std::string> body;
    int width = 0;
    int height = 0;
    std::vector<platform::CoverFit> fits;
    std::uint64_t postedInFrame = 0;
    // A picture already loaded, cut for one more fit: the entry stays loaded meanwhile.
    bool cutOnly = false;
    std::string path;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::shared_ptr<PixelData> pixels;
    std::vector<std::pair<platform::CoverFit, std::shared_ptr<PixelData>>> fitted;
};

struct CacheState {
    std::vector<std::shared_ptr<ImagesLoaderEntry>> entries;
    // In order of arrival, which is the order of the announcements.
    std::deque<std::shared_ptr<DecodeJob>> decoding;
    platform::FrameListenerId announcer = 0;
    std::shared_ptr<platform::EventDispatcher> channel =
        std::make_shared<platform::EventDispatcher>();
    int largestWidth = DEFAULT_LARGEST_WIDTH;
    int largestHeight = DEFAULT_LARGEST_HEIGHT;
    std::uint64_t capBytes = ImagesLoader::MAX_CACHE_BYTES;
};

CacheState& state() {
    static CacheState cache;
    return cache;
}

std::uint64_t pixelBytes(const PixelData& pixels) {
    return static_cast<std::uint64_t>(pixels.width()) *
           static_cast<std::uint64_t>(pixels.height()) * 4;
}

// The picture decoded and, when larger, reduced so that it just covers the largest size shown.
// A header claiming more than any screen shows is refused before decoding.
std::shared_ptr<PixelData> decodeForDisplay(std::span<const std::uint8_t> bytes, int width,
                                            int height) {
    auto pixels = platform::ImageDecoder::decodeWithin(
        bytes, platform::ImageDecoder::NETWORK_MAXIMUM_SIDE, width, height);
    if (!pixels || pixels->isEmpty()) return nullptr;
    double cover = std::max(static_cast<double>(width) / pixels->width(),
                            static_cast<double>(height) / pixels->height());
    if (!(cover < 1)) return pixels;
    int reducedWidth = std::max(1, static_cast<int>(std::ceil(pixels->width() * cover - 1e-9)));
    int reducedHeight = std::max(1, static_cast<int>(std::ceil(pixels->height() * cover - 1e-9)));
    // Box halving and one bilinear step: a convolution filter costs several times as much.
    auto reduced = platform::resample(*pixels, reducedWidth, reducedHeight);
    return reduced->isEmpty() ? pixels : reduced;
}

// Under a virtual clock (tests, headless runs) a frame waits for the pictures of earlier
// frames, so that runs repeat exactly; under the real clock a frame never waits.
bool framesWaitForPictures() {
    return dynamic_cast<platform::RealClock*>(&platform::FrameLoop::instance().clock()) == nullptr;
}

// The worker's part of a job: the decode (unless the picture is given), then the fits.
void work(DecodeJob& job) {
    if (!job.pixels && !job.cancelled.load(std::memory_order_acquire))
        job.pixels = decodeForDisplay(
            {reinterpret_cast<const std::uint8_t*>(job.body->data()), job.body->size()}, job.width,
            job.height);
    if (job.pixels) {
        for (const auto& fit : job.fits) {
            if (job.cancelled.load(std::memory_order_acquire)) break;
            if (auto made = platform::coverFit(*job.pixels, fit))
                job.fitted.emplace_back(fit, std::move(made));
        }
    }
    job.done.store(true, std::memory_order_release);
    job.done.notify_all();
}

// Queues the job for its announcement (`announce`, at the start of each frame while any job is
// out) and hands it to the pool.
void post(const std::shared_ptr<DecodeJob>& job, std::function<void()> announce) {
    state().decoding.push_back(job);
    auto& loop = platform::FrameLoop::instance();
    if (!loop.hasEnterFrame(state().announcer))
        state().announcer = loop.addEnterFrame(std::move(announce), platform::FrameLoop::Phase::Pump);
    platform::WorkerPool::pictures().post([job] { work(*job); });
}

std::shared_ptr<platform::Bitmap> whitePixel() {
    return std::make_shared<platform::Bitmap>(
        PixelData::create(1, 1, platform::Transparency::Opaque, 0xFFFFFFFF));
}

}  // namespace

ImagesLoader::EntryPointer ImagesLoader::find(const std::string& path) {
    for (const auto& entry : state().entries)
        if (entry->path == path) return entry;
    return nullptr;
}

ImagesLoader::EntryPointer ImagesLoader::findLoaded(const std::string& path) {
    for (const auto& entry : state().entries)
        if (entry->path == path && entry->loaded) return entry;
    return nullptr;
}

ImagesLoader::EntryPointer ImagesLoader::findByLoader(const HttpLoader* loader) {
    for (const auto& entry : state().entries)
        if (entry->loader.get() == loader) return entry;
    return nullptr;
}

void ImagesLoader::loadImage(const std::string& path, Pin pin, Keep keep) {
    if (EntryPointer found = find(path)) {
        if (found->loaded) announceLoaded(found);
        return;
    }
    auto entry = std::make_shared<ImagesLoaderEntry>();
    entry->path = path;
    entry->special = pin == Pin::Pinned;
    entry->outside = keep == Keep::Download;
    state().entries.push_back(entry);
    startDownload(entry);
}

void ImagesLoader::startDownload(const EntryPointer& entry) {
    entry->loader = HttpLoader::create();
    const HttpLoader* loader = entry->loader.get();
    // Reports name their download; the entry is looked up again each time, since it may have
    // gone (reset) while the report was on its way.
    entry->loader->onProgress([loader](const platform::HttpProgressEvent& event) {
        progress(loader, event.loaded(), event.total());
    });
    entry->loader->onComplete(
        [loader](const platform::HttpCompleteEvent& event) { complete(loader, event.status()); });
    entry->loader->onError([loader](const platform::HttpErrorEvent&) {
        if (EntryPointer found = findByLoader(loader)) fail(found);
    });

    long timeoutMs = platform::HttpClient::instance().settings().totalTimeoutMs;
    if (timeoutMs > 0) {
        auto& loop = platform::FrameLoop::instance();
        std::weak_ptr<ImagesLoaderEntry> weak = entry;
        entry->timeout = loop.schedule(loop.nowMs() + static_cast<double>(timeoutMs), [weak] {
            EntryPointer held = weak.lock();
            if (!held || held->loaded) return;
            held->timeout = 0;
            if (held->loader) held->loader->close();
            fail(held);
        });
    }

    platform::HttpRequest request;
    request.url = entry->path;
    entry->loader->load(request);
}

void ImagesLoader::progress(const HttpLoader* loader, std::uint64_t loaded, std::uint64_t total) {
    EntryPointer entry = findByLoader(loader);
    if (!entry || entry->loaded) return;
    entry->fileBytes = std::max(total, loaded);
    double status = total > 0 ? std::min(1.0, static_cast<double>(loaded) / total) : 0.0;
    auto event = ImagesLoaderEvent::loading(entry->path, status);
    dispatchEvent(event);
}

void ImagesLoader::complete(const HttpLoader* loader, int status) {
    EntryPointer entry = findByLoader(loader);
    if (!entry || entry->loaded) return;
    bool answered = status >= 200 && status < 300;
    if (!answered) {
        fail(entry);
        return;
    }
    entry->fileBytes = entry->loader->bytes().size();
    if (!entry->outside) {
        startDecoding(entry);
        return;
    }
    entry->size = entry->fileBytes;
    finish(entry);
    announceLoaded(entry);
    checkCap();
}

void ImagesLoader::startDecoding(const EntryPointer& entry) {
    // Downloaded, still loading: the time-out no longer applies, the pool has the bytes.
    if (entry->timeout) platform::FrameLoop::instance().cancel(entry->timeout);
    entry->timeout = 0;
    auto job = std::make_shared<DecodeJob>();
    job->entry = entry;
    // Shared, not copied: sixty answers in one frame would copy megabytes on the UI thread.
    job->body = entry->loader->sharedBody();
    job->width = state().largestWidth;
    job->height = state().largestHeight;
    auto& loop = platform::FrameLoop::instance();
    job->fits = std::move(entry->fits);
    entry->fits.clear();
    job->postedInFrame = loop.frameCount();
    // The picture is what the entry keeps; the download goes (the pool holds its body).
    entry->loader.reset();
    post(job, [] { announceDecoded(); });
}

void ImagesLoader::startCutting(const EntryPointer& entry, const platform::CoverFit& fit) {
    auto job = std::make_shared<DecodeJob>();
    job->entry = entry;
    job->cutOnly = true;
    job->path = entry->path;
    // A clone: the cache's picture may be taken and disposed while the pool reads.
    job->pixels = entry->bmp->clone();
    job->fits.push_back(fit);
    // Asked between frames, the next frame is the one after.
    auto& loop = platform::FrameLoop::instance();
    job->postedInFrame = loop.inFrame() ? loop.frameCount() : loop.frameCount() - 1;
    post(job, [] { announceDecoded(); });
}

void ImagesLoader::loadFitted(const std::string& path, const platform::CoverFit& fit) {
    EntryPointer entry = find(path);
    if (!entry || !entry->loaded || entry->outside || !entry->bmp || entry->bmp->isEmpty()) {
        loadImage(path);
        prepareFit(path, fit);
        return;
    }
    const bool made = std::any_of(entry->fitted.begin(), entry->fitted.end(),
                                  [&fit](const auto& prepared) { return prepared.first == fit; });
    // A picture that already fits is shown as it is: nothing to cut.
    if (made || !platform::coverFitScales(entry->bmp->width(), entry->bmp->height(), fit)) {
        announceLoaded(entry);
        return;
    }
    // One cut per fit: a second taker hears the same announcement.
    for (const auto& job : state().decoding)
        if (job->cutOnly && job->entry.lock() == entry && job->fits.front() == fit) return;
    startCutting(entry, fit);
}

void ImagesLoader::announceDecoded() {
    auto& loop = platform::FrameLoop::instance();
    auto& decoding = state().decoding;
    while (!decoding.empty()) {
        std::shared_ptr<DecodeJob> job = decoding.front();
        // Ready pictures are announced at the start of the frame after they were handed over.
        if (job->postedInFrame == loop.frameCount()) return;
        if (!job->done.load(std::memory_order_acquire)) {
            if (!framesWaitForPictures()) return;
            job->done.wait(false, std::memory_order_acquire);
        }
        decoding.pop_front();
        EntryPointer entry = job->entry.lock();
        if (job->cutOnly) {
            if (!job->cancelled.load()) takeCut(entry, job->path, job->fits.front(), std::move(job->fitted));
            continue;
        }
        if (!entry || job->cancelled.load() || find(entry->path) != entry || entry->loaded)
            continue;
        if (!job->pixels) {
            fail(entry);
            continue;
        }
        entry->bmp = std::move(job->pixels);
        entry->fitted = std::move(job->fitted);
        entry->size = entry->fileBytes + pixelBytes(*entry->bmp);
        for (const auto& made : entry->fitted)
            entry->size += pixelBytes(*made.second);
        finish(entry);
        announceLoaded(entry);
        checkCap();
    }
}

void ImagesLoader::takeCut(
    const EntryPointer& entry, const std::string& path, const platform::CoverFit& fit,
    std::vector<std::pair<platform::CoverFit, std::shared_ptr<PixelData>>> fitted) {
    if (!entry || find(path) != entry) {
        // Taken out while the pool cut it: the taker still hears of its picture, which the
        // cache gets again.
        loadFitted(path, fit);
        return;
    }
    for (auto& made : fitted) {
        entry->size += pixelBytes(*made.second);
        entry->fitted.push_back(std::move(made));
    }
    announceLoaded(entry);
    checkCap();
}

void ImagesLoader::fail(const EntryPointer& entry) {
    if (entry->loaded) return;
    entry->bmp = PixelData::create(0, 0);
    entry->size = entry->fileBytes;
    finish(entry);
    if (entry->loader) entry->loader->close();
    announceLoaded(entry);
    // Not kept: the next request of this URL downloads again.
    removeEntry(entry);
}

void ImagesLoader::finish(const EntryPointer& entry) {
    entry->loaded = true;
    if (entry->timeout) platform::FrameLoop::instance().cancel(entry->timeout);
    entry->timeout = 0;
}

void ImagesLoader::announceLoaded(const EntryPointer& entry) {
    EntryPointer held = entry;
    auto event = ImagesLoaderEvent::loaded(held->path, held->outside ? nullptr : held->bmp,
                                           held->outside ? held->loader : nullptr);
    dispatchEvent(event);
}

void ImagesLoader::removeEntry(const EntryPointer& entry) {
    // Its picture work, if any, is dropped.
    for (const auto& job : state().decoding)
        if (job->entry.lock() == entry && !job->cutOnly)
            job->cancelled.store(true, std::memory_order_release);
    auto& entries = state().entries;
    entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
}

void ImagesLoader::checkCap() {
    if (totalBytes() <= state().capBytes) return;
    // Over a snapshot: the oldest request first, the newest arrival among them.
    auto candidates = state().entries;
    for (const auto& entry : candidates) {
        if (!entry->loaded || entry->special) continue;
        removeEntry(entry);
        if (totalBytes() <= state().capBytes) return;
    }
}

std::shared_ptr<platform::Bitmap> ImagesLoader::getImage(const std::string& path, Take take) {
    EntryPointer entry = findLoaded(path);
    if (!entry || entry->outside || !entry->bmp) return nullptr;
    std::shared_ptr<platform::Bitmap> result;
    if (entry->bmp->isEmpty()) {
        result = whitePixel();
    } else {
        result = std::make_shared<platform::Bitmap>(entry->bmp->clone());
    }
    if (take == Take::Remove) {
        if (!entry->bmp->isEmpty()) entry->bmp->dispose();
        removeEntry(entry);
    }
    return result;
}

void ImagesLoader::prepareFit(const std::string& path, const platform::CoverFit& fit) {
    EntryPointer entry = find(path);
    if (!entry || entry->loaded || entry->outside || !entry->loader) return;
    if (std::find(entry->fits.begin(), entry->fits.end(), fit) == entry->fits.end())
        entry->fits.push_back(fit);
}

std::shared_ptr<platform::Bitmap> ImagesLoader::getFitted(const std::string& path,
                                                          const platform::CoverFit& fit,
                                                          Take take) {
    EntryPointer entry = findLoaded(path);
    if (!entry || entry->outside) return nullptr;
    auto made = std::find_if(entry->fitted.begin(), entry->fitted.end(),
                             [&fit](const auto& prepared) { return prepared.first == fit; });
    if (made == entry->fitted.end()) return nullptr;
    auto result =
        std::make_shared<platform::Bitmap>(made->second->clone(), platform::Smoothing::On);
    if (take == Take::Remove) removeEntry(entry);
    return result;
}

std::shared_ptr<HttpLoader> ImagesLoader::getDownload(const std::string& path, Take take) {
    EntryPointer entry = findLoaded(path);
    if (!entry || !entry->outside) return nullptr;
    std::shared_ptr<HttpLoader> result = entry->loader;
    if (take == Take::Remove) removeEntry(entry);
    return result;
}

platform::ListenerId ImagesLoader::addEventListener(const std::string& type,
                                                    platform::EventDispatcher::Listener listener) {
    return state().channel->addEventListener(type, std::move(listener));
}

void ImagesLoader::removeEventListener(const std::string& type, platform::ListenerId id) {
    state().channel->removeEventListener(type, id);
}

void ImagesLoader::dispatchEvent(platform::Event& event) {
    // Held for the dispatch: a listener may reset the cache.
    auto channel = state().channel;
    channel->dispatchEvent(event);
}

bool ImagesLoader::hasEventListener(const std::string& type) {
    return state().channel->hasEventListener(type);
}

void ImagesLoader::setLargestPictureSize(int width, int height) {
    state().largestWidth = std::max(1, width);
    state().largestHeight = std::max(1, height);
}

int ImagesLoader::largestPictureWidth() {
    return state().largestWidth;
}
int ImagesLoader::largestPictureHeight() {
    return state().largestHeight;
}

std::size_t ImagesLoader::entryCount() {
    return state().entries.size();
}

bool ImagesLoader::isLoading(const std::string& path) {
    EntryPointer entry = find(path);
    return entry && !entry->loaded;
}

bool ImagesLoader::isLoaded(const std::string& path) {
    return findLoaded(path) != nullptr;
}

std::uint64_t ImagesLoader::totalBytes() {
    std::uint64_t total = 0;
    for (const auto& entry : state().entries)
        if (entry->loaded) total += entry->size;
    return total;
}

std::uint64_t ImagesLoader::entrySize(const std::string& path) {
    EntryPointer entry = findLoaded(path);
    return entry ? entry->size : 0;
}

void ImagesLoader::setCapBytes(std::uint64_t bytes) {
    state().capBytes = bytes;
}
std::uint64_t ImagesLoader::capBytes() {
    return state().capBytes;
}

void ImagesLoader::reset() {
    CacheState& cache = state();
    auto entries = std::move(cache.entries);
    cache.entries.clear();
    for (const auto& job : cache.decoding)
        job->cancelled.store(true, std::memory_order_release);
    cache.decoding.clear();
    platform::FrameLoop::instance().removeEnterFrame(cache.announcer);
    cache.announcer = 0;
    for (const auto& entry : entries) {
        if (entry->timeout) platform::FrameLoop::instance().cancel(entry->timeout);
        if (entry->loader) entry->loader->close();
    }
    cache.channel = std::make_shared<platform::EventDispatcher>();
    cache.largestWidth = DEFAULT_LARGEST_WIDTH;
    cache.largestHeight = DEFAULT_LARGEST_HEIGHT;
    cache.capBytes = MAX_CACHE_BYTES;
}
