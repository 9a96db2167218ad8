#include <atomic>
#include <cmath>

#include "main/Gallery.h"
#include "platform/pixels/ImageDecoder.h"
#include "platform/pixels/Resample.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/time/Clock.h"
#include "ui/BMUtils.h"
#include "ui/ImagesLoader.h"

using platform::Bitmap;
using platform::PixelData;

// Stored JPEG bytes on their way through the picture workers. The worker reads the bytes and
// the width and writes the pixels, then sets done; the UI thread reads the pixels only after
// seeing done.
struct GalleryDecode {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    std::atomic<bool> done{false};
    std::shared_ptr<PixelData> pixels;
};

namespace {

// Under a virtual clock (tests, headless runs) a frame waits for the workers, so that runs
// repeat exactly; under the real clock it never waits.
bool waitsForWork() {
    return dynamic_cast<platform::RealClock*>(&platform::FrameLoop::instance().clock()) == nullptr;
}

bool decodeReady(GalleryDecode& job) {
    if (job.done.load(std::memory_order_acquire)) return true;
    if (!waitsForWork()) return false;
    job.done.wait(false, std::memory_order_acquire);
    return true;
}

// The picture of the bytes at the given width, height in proportion (whole pixels).
std::shared_ptr<PixelData> decodeToWidth(const std::vector<std::uint8_t>& bytes, int width) {
    auto pixels = platform::ImageDecoder::decode(bytes, width, 0);
    if (!pixels || pixels->isEmpty() || width <= 0 || pixels->width() == width) return pixels;
    const int height =
        std::max(1, static_cast<int>(std::floor(static_cast<double>(pixels->height()) * width /
                                                pixels->width())));
    auto scaled = platform::resample(*pixels, width, height);
    return scaled && !scaled->isEmpty() ? scaled : pixels;
}

}  // namespace

void Gallery::imgLoaded(platform::Event& event) {
    const std::string path = ImagesLoaderEvent::path(event);
    if (path.empty()) return;
    std::shared_ptr<PhotoRecord> taker;
    for (const auto& record : points) {
        if (record->imagePath == path) {
            taker = record;
            break;
        }
    }
    if (!taker) return;
    // A failed download leaves the record listed without a row.
    auto delivered = ImagesLoaderEvent::bmp(event);
    if (!delivered || delivered->isEmpty()) return;
    auto copy = ImagesLoader::getImage(path);
    if (!copy) return;
    taker->image = resizeImage(nullptr, touchWidth(), copy.get());
    taker->imagePath.clear();
    if (taker->image) launchEncoding(taker);
}

void Gallery::launchEncoding(const std::shared_ptr<PhotoRecord>& record) {
    std::shared_ptr<const PixelData> pixels = record->image->pixelData();
    record->enc = platform::JpegEncoder::create(pixels, JPEG_QUALITY);
    record->enc->setSliceBudgetMs(ENCODE_SLICE_MS);
    if (ENCODE_CLOCK) record->enc->setWorkClock(ENCODE_CLOCK);
    std::weak_ptr<PhotoRecord> weak = record;
    platform::JpegEncoder::Callbacks callbacks;
    callbacks.complete = [this, weak](const std::vector<std::uint8_t>& jpeg) {
        if (auto held = weak.lock()) encodeDone(held, jpeg);
    };
    // A picture that cannot be encoded gets no row, as one that never came.
    callbacks.error = [weak](const std::string&) {
        if (auto held = weak.lock()) held->enc.reset();
    };
    record->enc->start(std::move(callbacks));
}

void Gallery::encodeDone(const std::shared_ptr<PhotoRecord>& record,
                         std::vector<std::uint8_t> jpeg) {
    // The frame's step holds the encoder while it calls back.
    record->enc.reset();
    record->bytes = std::move(jpeg);
    _addPoint(record);
}

void Gallery::startDecoding(const std::shared_ptr<PhotoRecord>& record) {
    // A record with no picture source at all stays listed without a row.
    if (record->bytes.empty()) return;
    auto job = std::make_shared<GalleryDecode>();
    job->bytes = record->bytes;
    job->width = static_cast<int>(touchWidth());
    record->ldr = job;
    decoding_.push_back(record);
    platform::WorkerPool::pictures().post([job] {
        job->pixels = decodeToWidth(job->bytes, job->width);
        job->bytes.clear();
        job->done.store(true, std::memory_order_release);
        job->done.notify_all();
    });
    if (!decodePoll_)
        decodePoll_ = platform::FrameLoop::instance().addEnterFrame([this] { checkDecoding(); });
}

void Gallery::checkDecoding() {
    // In the order given, so stored photos keep their order however the workers finish.
    while (!decoding_.empty()) {
        std::shared_ptr<PhotoRecord> record = decoding_.front();
        if (!record->ldr || !decodeReady(*record->ldr)) return;
        decoding_.erase(decoding_.begin());
        auto pixels = std::move(record->ldr->pixels);
        record->ldr.reset();
        if (pixels && !pixels->isEmpty()) picLoaded(record, pixels);
    }
    platform::FrameLoop::instance().removeEnterFrame(decodePoll_);
    decodePoll_ = 0;
}

void Gallery::picLoaded(const std::shared_ptr<PhotoRecord>& record,
                        const std::shared_ptr<PixelData>& pixels) {
    record->image = std::make_shared<Bitmap>(pixels, platform::Smoothing::On);
    _addPoint(record);
}
std::shared_ptr<Bitmap> Gallery::cloneBitmap(const Bitmap& bitmap,
                                             const std::optional<platform::BlurFilter>& filter) {
    return BMUtils::cloneBitmap(bitmap, filter);
}

std::shared_ptr<Bitmap> Gallery::cutBitmap(const Bitmap& bitmap, double width, double height,
                                           const platform::Rect& rect,
                                           const platform::Point& dest) {
    return BMUtils::cutBitmap(bitmap, width, height, rect, dest);
}

std::shared_ptr<Bitmap> Gallery::resizeImage(platform::Container* loader, double width,
                                             Bitmap* bitmap) {
    if (loader) return BMUtils::resizeImage(*loader, width);
    if (bitmap) return BMUtils::resizeImage(*bitmap, width);
    return nullptr;
}

std::shared_ptr<PixelData> Gallery::rotateBitmapData(const PixelData& pixels, int degrees) {
    // Whole quarter turns clockwise, 0 to 3.
    int quarters = ((static_cast<int>(std::lround(degrees / 90.0)) % 4) + 4) % 4;
    bool swapped = quarters % 2 == 1;
    int width = swapped ? pixels.height() : pixels.width();
    int height = swapped ? pixels.width() : pixels.height();
    std::shared_ptr<PixelData> turned =
        PixelData::create(width, height, pixels.transparency(), 0xFFFFFFFF);

    // Turned about the origin (y points down, so positive turns are clockwise), then shifted
    // back into the picture. Exact quarter-turn values keep the nearest-pixel sampling exact.
    PixelData::DrawOptions options;
    switch (quarters) {
        case 1:
            cairo_matrix_init(&options.matrix, 0, 1, -1, 0, width, 0);
            break;
        case 2:
            cairo_matrix_init(&options.matrix, -1, 0, 0, -1, width, height);
            break;
        case 3:
            cairo_matrix_init(&options.matrix, 0, -1, 1, 0, 0, height);
            break;
        default:
            cairo_matrix_init_identity(&options.matrix);
            break;
    }
    options.smoothing = platform::Smoothing::Off;
    turned->draw(pixels, options);
    return turned;
}
