#include "platform/device/PhotoSource.h"

#include <atomic>

#include "platform/pixels/ImageDecoder.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/storage/AtomicFile.h"

namespace platform {

// A chosen file on its way through the pool. The worker fills the event and sets done; the UI
// thread reads the event only after seeing done.
struct PhotoSource::Reading {
    Needed needed;
    std::unique_ptr<PhotoEvent> event;
    std::string failure;
    std::atomic<bool> done{false};

    void run() {
        auto text = AtomicFile::read(event->path, MAX_FILE_BYTES);
        if (!text) {
            failure = "the file could not be read";
            return;
        }
        event->bytes.assign(text->begin(), text->end());
        text.reset();
        Size size;
        if (!ImageDecoder::readUprightSize(event->bytes, size.width, size.height)) {
            failure = "the file is not a picture";
            return;
        }
        const Size wanted = needed ? needed(size.width, size.height) : Size{};
        event->pixels = ImageDecoder::decodeUpright(event->bytes, wanted.width, wanted.height);
        if (!event->pixels || event->pixels->isEmpty()) {
            failure = "the file is not a picture";
            return;
        }
        event->width = size.width;
        event->height = size.height;
    }
};

namespace {

// Under a virtual clock (tests, headless runs) a frame waits for the file, so that runs repeat
// exactly; under the real clock a frame never waits.
bool framesWaitForPictures() {
    return dynamic_cast<RealClock*>(&FrameLoop::instance().clock()) == nullptr;
}

}  // namespace

PhotoSource::~PhotoSource() {
    stopReading();
    FrameLoop::instance().cancelOwnedBy(this);
}

PhotoSource::LaunchResult PhotoSource::launch(std::vector<FileFilter> filters, Needed needed) {
    if (!isSupported()) return LaunchResult::Unsupported;
    if (open_) return LaunchResult::AlreadyOpen;
    if (filters.empty()) filters.push_back(FileFilter::images());
    open_ = true;
    needed_ = std::move(needed);
    launching_ = true;
    open(filters);
    launching_ = false;
    return LaunchResult::Opened;
}

void PhotoSource::deliverFile(const std::filesystem::path& path) {
    if (!open_ || reading_) return;
    auto reading = std::make_shared<Reading>();
    reading->needed = needed_;
    reading->event = std::make_unique<PhotoEvent>(SELECT);
    reading->event->path = path;
    reading_ = reading;
    // Reading and decoding a camera photo takes many frames' time: never on the UI thread.
    WorkerPool::pictures().post([reading] {
        reading->run();
        reading->done.store(true, std::memory_order_release);
        reading->done.notify_all();
    });
    poll_ = FrameLoop::instance().addEnterFrame([this] { takeReading(); }, FrameLoop::Phase::Pump);
}

void PhotoSource::takeReading() {
    if (!reading_) return;
    if (!reading_->done.load(std::memory_order_acquire)) {
        if (!framesWaitForPictures()) return;
        reading_->done.wait(false, std::memory_order_acquire);
    }
    std::shared_ptr<Reading> reading = std::move(reading_);
    stopReading();
    if (!reading->failure.empty()) {
        deliverFailure(std::move(reading->failure));
        return;
    }
    finish(std::move(reading->event));
}

void PhotoSource::stopReading() {
    // A read still on the pool keeps its own data; its result is dropped.
    reading_.reset();
    if (poll_) FrameLoop::instance().removeEnterFrame(poll_);
    poll_ = 0;
}

void PhotoSource::deliverPicture(std::shared_ptr<PixelData> pixels) {
    if (!open_ || reading_) return;
    if (!pixels || pixels->isEmpty()) {
        deliverFailure("no picture");
        return;
    }
    auto event = std::make_unique<PhotoEvent>(SELECT);
    event->width = pixels->width();
    event->height = pixels->height();
    event->pixels = std::move(pixels);
    finish(std::move(event));
}

void PhotoSource::deliverCancel() {
    if (!open_ || reading_) return;
    finish(std::make_unique<PhotoEvent>(CANCEL));
}

void PhotoSource::deliverFailure(std::string message) {
    if (!open_ || reading_) return;
    auto event = std::make_unique<PhotoEvent>(FAILURE);
    event->message = std::move(message);
    finish(std::move(event));
}

void PhotoSource::finish(std::unique_ptr<PhotoEvent> event) {
    open_ = false;
    needed_ = nullptr;
    if (!launching_) {
        dispatchEvent(*event);
        return;
    }
    // Answered from inside launch(): the caller has not even seen the result yet.
    auto& loop = FrameLoop::instance();
    std::shared_ptr<PhotoEvent> pending(std::move(event));
    loop.schedule(
        loop.nowMs(), [this, pending] { dispatchEvent(*pending); }, this);
}

}  // namespace platform
