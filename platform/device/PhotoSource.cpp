#include "platform/device/PhotoSource.h"

#include "platform/pixels/ImageDecoder.h"
#include "platform/storage/AtomicFile.h"
#include "platform/time/FrameLoop.h"

namespace platform {

PhotoSource::~PhotoSource() {
    FrameLoop::instance().cancelOwnedBy(this);
}

PhotoSource::LaunchResult PhotoSource::launch(std::vector<FileFilter> filters) {
    if (!isSupported()) return LaunchResult::Unsupported;
    if (open_) return LaunchResult::AlreadyOpen;
    if (filters.empty()) filters.push_back(FileFilter::images());
    open_ = true;
    launching_ = true;
    open(filters);
    launching_ = false;
    return LaunchResult::Opened;
}

void PhotoSource::deliverFile(const std::filesystem::path& path) {
    if (!open_) return;
    auto text = AtomicFile::read(path, MAX_FILE_BYTES);
    if (!text) {
        deliverFailure("the file could not be read");
        return;
    }
    auto event = std::make_unique<PhotoEvent>(SELECT);
    event->path = path;
    event->bytes.assign(text->begin(), text->end());
    event->pixels = ImageDecoder::decodeUpright(event->bytes);
    if (!event->pixels) {
        deliverFailure("the file is not a picture");
        return;
    }
    finish(std::move(event));
}

void PhotoSource::deliverPicture(std::shared_ptr<PixelData> pixels) {
    if (!open_) return;
    if (!pixels || pixels->isEmpty()) {
        deliverFailure("no picture");
        return;
    }
    auto event = std::make_unique<PhotoEvent>(SELECT);
    event->pixels = std::move(pixels);
    finish(std::move(event));
}

void PhotoSource::deliverCancel() {
    if (!open_) return;
    finish(std::make_unique<PhotoEvent>(CANCEL));
}

void PhotoSource::deliverFailure(std::string message) {
    if (!open_) return;
    auto event = std::make_unique<PhotoEvent>(FAILURE);
    event->message = std::move(message);
    finish(std::move(event));
}

void PhotoSource::finish(std::unique_ptr<PhotoEvent> event) {
    open_ = false;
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
