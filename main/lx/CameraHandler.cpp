/*
 * Takes a photo from the camera or file browser to the server, and loads a picture from an address
 * as a bitmap. browse leads to photoArrived, which posts a PhotoJob to the picture pool;
 * checkEncoding takes up the JPEG on the UI thread and passes it to upload, whose answer becomes a
 * completed or an error event. loadAvatar is a separate entry with its own loader and a DecodeJob,
 * taken up by checkDecoding. The handler holds at most one of each job, loader and temporary
 * directory, and a new one replaces the old. Failures after a photo is chosen are reported as
 * UPLOAD_ERROR.
 */
#include "main/lx/CameraHandler.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <system_error>

#include "main/BMEvent.h"
#include "main/Gallery.h"
#include "main/Index.h"
#include "main/lx/IndexLX.h"
#include "platform/core/Log.h"
#include "platform/data/JsonValue.h"
#include "platform/device/FileFilter.h"
#include "platform/device/PhotoEvent.h"
#include "platform/device/PhotoSource.h"
#include "platform/device/Services.h"
#include "platform/display/Bitmap.h"
#include "platform/net/HttpCompleteEvent.h"
#include "platform/net/HttpErrorEvent.h"
#include "platform/net/Url.h"
#include "platform/pixels/ImageDecoder.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/pixels/Resample.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/Clock.h"
#include "ui/FormData.h"

using platform::JsonValue;
using platform::PixelData;

// Picture work (scaling, turning, encoding, decoding) runs on the picture pool; its result is
// taken up on the UI thread by a per-frame check. Under a virtual clock the check waits for the
// job, so that runs repeat exactly.
struct CameraHandler::PhotoJob {
    // Filled by photoArrived when the source delivers pixels; otherwise the worker decodes it from
    // bytes.
    std::shared_ptr<PixelData> photo;
    // The size of the picture the photo was decoded from.
    Size original;
    // A picked file still to be decoded (the local test mode's file browser).
    std::vector<std::uint8_t> bytes;
    // Copied from the global setting on the UI thread, so the worker need not read it.
    bool turn = false;
    // Still empty when the job is done if decoding, scaling or encoding failed.
    std::vector<std::uint8_t> jpeg;
    // Until this is set the other fields belong to the worker; the UI thread reads them
    // afterwards.
    std::atomic<bool> done{false};
};

// Once done is set, null or empty pixels mean that the picture could not be decoded.
struct CameraHandler::DecodeJob {
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<PixelData> pixels;
    std::atomic<bool> done{false};
};

namespace {

// A clock of any type other than RealClock counts as virtual.
bool waitsForWork() {
    return dynamic_cast<platform::RealClock*>(&platform::FrameLoop::instance().clock()) == nullptr;
}

// With the real clock an unfinished job gives false and is asked again next frame, so the UI
// thread does not block. The acquire load pairs with the release store in finishJob, which makes
// the worker's results visible here.
template <typename Job>
bool jobReady(Job& job) {
    if (job.done.load(std::memory_order_acquire)) return true;
    if (!waitsForWork()) return false;
    job.done.wait(false, std::memory_order_acquire);
    return true;
}

// Must be the worker's last step, after all results are written: from the store on, the UI thread
// may read the job. The notification wakes a jobReady that is blocked in wait.
template <typename Job>
void finishJob(Job& job) {
    job.done.store(true, std::memory_order_release);
    job.done.notify_all();
}

}  // namespace

CameraHandler::CameraHandler() = default;

CameraHandler::~CameraHandler() {
    // The listeners and the frame callback capture this, so they are removed before the members
    // go.
    stopListening();
    stopLoader();
    stopAvatarLoad();
    if (poll_) platform::FrameLoop::instance().removeEnterFrame(poll_);
    // A job still on the pool keeps its own data alive; its result is dropped.
    photoJob_.reset();
    decodeJob_.reset();
    removeDirectory();
}

// An empty text keeps the one set before, so either can be changed alone.
void CameraHandler::setErrorTexts(std::string title, std::string message) {
    if (!title.empty()) errorTitle_ = std::move(title);
    if (!message.empty()) errorMessage_ = std::move(message);
}

// Limits the longer side to MAX_SIDE and cuts fractions off. Were MAX_SIDE 100, 400 by 300 would
// give 100 by 75, and 333 by 1000 would give 33 by 99. A very thin picture can end with a side of
// 0, which preparePhoto turns away.
CameraHandler::Size CameraHandler::scaledSize(int width, int height) {
    if (width <= 0 || height <= 0) return {0, 0};
    if (width >= height && width > MAX_SIDE) {
        return {MAX_SIDE, static_cast<int>(static_cast<double>(height) * MAX_SIDE / width)};
    }
    if (height > width && height > MAX_SIDE) {
        const int target = static_cast<int>(static_cast<double>(width) * MAX_SIDE / height);
        // The height follows the cut width, so it may fall a pixel short.
        return {target, static_cast<int>(static_cast<double>(height) * target / width)};
    }
    return {width, height};
}

// The photo may already have been decoded smaller than its source, so the target size is worked
// out from the original's sides. Gives null when there is nothing to encode.
std::shared_ptr<PixelData> CameraHandler::preparePhoto(const PixelData& photo, bool turn,
                                                       Size original) {
    // Without a usable original size the photo's own size stands in.
    if (original.width <= 0 || original.height <= 0) original = {photo.width(), photo.height()};
    const Size size = scaledSize(original.width, original.height);
    if (size.width <= 0 || size.height <= 0) return nullptr;
    std::shared_ptr<PixelData> scaled = size.width == photo.width() && size.height == photo.height()
                                            ? photo.clone()
                                            : platform::resample(photo, size.width, size.height);
    if (!scaled || scaled->isEmpty()) return nullptr;
    // Turning comes last because the target size was computed for the unturned sides.
    if (turn) return Gallery::rotateBitmapData(*scaled, 90);
    return scaled;
}

// Numbers are not padded, so the time 09:05:03 appears as 9-5-3.
std::string CameraHandler::fileName(const platform::WallTime& local) {
    return "cam-img-" + std::to_string(local.year) + "-" + std::to_string(local.month) + "-" +
           std::to_string(local.day) + "-" + std::to_string(local.hour) + "-" +
           std::to_string(local.minute) + "-" + std::to_string(local.second) + ".jpg";
}

CameraHandler::Target CameraHandler::uploadTarget(std::string_view urlTemplate,
                                                  std::string_view token) {
    // The token travels in one place: in the address if the template has room for it, otherwise as
    // a form field, which the flag asks upload to add.
    if (urlTemplate.find("[token]") != std::string_view::npos)
        return {platform::Url::fill(urlTemplate, "[token]", token), false};
    return {std::string(urlTemplate), true};
}

// A message outranks data, so an answer holding both is an error. The message "Invalid" with "Too
// large" as the first avatar error gives the title "Invalid" and the text "Too large"; without
// that list the title is empty and the text is "Invalid". Success needs an http(s) address in
// data; anything else gives the fallback texts.
CameraHandler::Outcome CameraHandler::readAnswer(std::string_view body,
                                                 const std::string& fallbackTitle,
                                                 const std::string& fallbackMessage) {
    const Outcome fallback{true, fallbackTitle, fallbackMessage, {}};
    const std::optional<JsonValue> answer = JsonValue::parse(body);
    if (!answer || !answer->isObject()) return fallback;
    if (answer->has("message") && !(*answer)["message"].isNull()) {
        const std::string message = (*answer)["message"].asString();
        const JsonValue texts = (*answer)["errors"]["avatar"];
        if (texts.isArray() && !texts.empty())
            return {true, message, texts[std::size_t{0}].asString(), {}};
        return {true, "", message, {}};
    }
    const JsonValue data = (*answer)["data"];
    if (data.isString() && platform::Url::isHttp(data.asString()))
        return {false, {}, {}, data.asString()};
    return fallback;
}

void CameraHandler::browse() {
    const bool local = IndexLX::LOCAL_MODE || Index::LOCAL_MODE;
    auto source = local ? platform::Services::fileBrowser() : platform::Services::camera();
    if (!source || !source->isSupported()) return;
    // A second call while the same chooser is open changes nothing, so its answer still finds the
    // listeners.
    if (source_ == source && source->isOpen()) return;
    stopListening();
    source_ = source;
    auto answer = [this](platform::Event& event) { photoArrived(event); };
    // The listeners are stored in the order of these types; stopListening pairs them by position
    // and must use the same order. They are added before launch, so that an answer given during
    // launch is not missed.
    for (const char* type : {platform::PhotoSource::SELECT, platform::PhotoSource::CANCEL,
                             platform::PhotoSource::FAILURE})
        sourceListeners_.push_back(source->addEventListener(type, answer));
    std::vector<platform::FileFilter> filters;
    if (local) filters.push_back(platform::FileFilter::images());
    // The photo is only ever uploaded at scaledSize: a JPEG is decoded no larger.
    auto needed = [](int width, int height) {
        const Size size = scaledSize(width, height);
        return platform::PhotoSource::Size{size.width, size.height};
    };
    if (source->launch(filters, needed) == platform::PhotoSource::LaunchResult::Unsupported)
        stopListening();
}

// Also forgets the source, so the next browse starts afresh. Calling it with no source is
// harmless.
void CameraHandler::stopListening() {
    if (source_) {
        const char* types[] = {platform::PhotoSource::SELECT, platform::PhotoSource::CANCEL,
                               platform::PhotoSource::FAILURE};
        for (std::size_t i = 0; i < sourceListeners_.size() && i < 3; ++i)
            source_->removeEventListener(types[i], sourceListeners_[i]);
    }
    sourceListeners_.clear();
    source_.reset();
}

void CameraHandler::photoArrived(const platform::Event& event) {
    // One answer ends the listening, whatever its type.
    stopListening();
    // A cancelled or failed chooser: the owner has shown nothing yet.
    if (event.type() != platform::PhotoSource::SELECT) return;
    const auto* photo = dynamic_cast<const platform::PhotoEvent*>(&event);
    report(BMEvent::UPLOAD_PROGRESS, "phase", "encoding");
    auto job = std::make_shared<PhotoJob>();
    // Ready pixels are preferred to bytes, as they spare the worker the decoding. An event with
    // neither ends in the error report, after the encoding phase has been announced.
    if (photo && photo->pixels && !photo->pixels->isEmpty()) {
        job->photo = photo->pixels;
        job->original = {photo->width, photo->height};
    } else if (photo && !photo->bytes.empty()) {
        job->bytes = photo->bytes;
    } else {
        fail("no picture in the chosen photo");
        return;
    }
    startEncoding(std::move(job));
}

void CameraHandler::startEncoding(std::shared_ptr<PhotoJob> job) {
    job->turn = Index::IOS_VERSION;
    // Replaces a job still running: the pool finishes the older one, but its result is not taken
    // up.
    photoJob_ = job;
    encoding_ = true;
    // The task captures the job and not this, so the handler may be destroyed while it runs.
    platform::WorkerPool::pictures().post([job] {
        if (!job->photo && !job->bytes.empty())
            job->photo = platform::ImageDecoder::decodeUpright(job->bytes);
        job->bytes.clear();
        if (job->photo && !job->photo->isEmpty())
            if (auto prepared = preparePhoto(*job->photo, job->turn, job->original))
                job->jpeg = platform::JpegEncoder::encode(*prepared, QUALITY);
        // The pixels are released before the job is marked done, leaving just the JPEG for the UI
        // thread.
        job->photo.reset();
        finishJob(*job);
    });
    // One frame callback checks both kinds of job. It is added by whichever starts first and stays
    // until the destructor.
    if (!poll_)
        poll_ = platform::FrameLoop::instance().addEnterFrame([this] {
            checkEncoding();
            checkDecoding();
        });
}

void CameraHandler::checkEncoding() {
    if (!encoding_ || !photoJob_ || !jobReady(*photoJob_)) return;
    // The job is moved out before anything is reported, so a listener that starts another photo
    // does not have its job cleared here.
    std::shared_ptr<PhotoJob> job = std::move(photoJob_);
    encoding_ = false;
    if (job->jpeg.empty()) {
        fail("the photo could not be read or encoded");
        return;
    }
    upload(job->jpeg);
}

void CameraHandler::upload(const std::vector<std::uint8_t>& jpeg) {
    report(BMEvent::UPLOAD_PROGRESS, "phase", "uploading");
    // An upload still running is dropped with its directory before the new one is made; its answer
    // can no longer arrive.
    stopLoader();
    removeDirectory();
    directory_ = platform::AppStorage::createTemporaryDirectory(UPLOAD_FOLDER);
    const std::string name = fileName(platform::WallClock::now());
    bool written = false;
    // Without a directory written stays false and the upload ends in fail(). The form below takes
    // the JPEG from memory, not from this file.
    if (directory_) {
        std::ofstream file(*directory_ / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(jpeg.data()),
                   static_cast<std::streamsize>(jpeg.size()));
        written = static_cast<bool>(file);
    }
    const Target target = uploadTarget(uploadPath_, IndexLX::TOKEN);
    // Both conditions are checked before a loader is created, so fail() has just the directory to
    // clear.
    if (!written || !platform::Url::isHttp(target.url)) {
        fail(written ? "no http(s) upload address" : "the photo could not be written");
        return;
    }
    FormData form;
    form.append(FILE_FIELD, jpeg, name);
    // Added only when the address had no place for the token.
    if (target.tokenVariable)
        form.append("token", std::string_view(IndexLX::TOKEN), std::nullopt,
                    "text/plain;charset=UTF-8");
    platform::HttpRequest request;
    request.url = target.url;
    form.apply(request, jpeg);
    if (!IndexLX::TOKEN.empty()) request.secrets.push_back(IndexLX::TOKEN);
    loader_ = platform::HttpLoader::create();
    loader_->onComplete(
        [this](const platform::HttpCompleteEvent& event) { uploadAnswered(event.text()); });
    loader_->onError([this](const platform::HttpErrorEvent&) { uploadFailed(); });
    loader_->load(request);
}

// Takes the body by value because stopLoader releases the loader it came from before readAnswer
// reads it. The directory goes whatever the answer says.
void CameraHandler::uploadAnswered(std::string body) {
    stopLoader();
    removeDirectory();
    const Outcome outcome = readAnswer(body, errorTitle_, errorMessage_);
    // Does not go through fail(), since the texts may be the server's own and not the fallback
    // ones.
    if (outcome.error) {
        BMParams params;
        params.set("title", outcome.title);
        params.set("message", outcome.message);
        BMEvent event(BMEvent::UPLOAD_ERROR, params);
        dispatchEvent(event);
        return;
    }
    report(BMEvent::UPLOAD_COMPLETED, "path", outcome.path);
}

void CameraHandler::uploadFailed() {
    stopLoader();
    fail("the upload failed in transport");
}

// Drops a picture load still running but leaves an upload alone, as the two have separate loaders.
void CameraHandler::loadAvatar(const std::string& url) {
    stopAvatarLoad();
    if (!platform::Url::isHttp(url)) {
        fail("no http(s) picture address");
        return;
    }
    platform::HttpRequest request;
    request.url = url;
    avatarLoader_ = platform::HttpLoader::create();
    avatarLoader_->onComplete([this](const platform::HttpCompleteEvent&) { avatarArrived(); });
    avatarLoader_->onError([this](const platform::HttpErrorEvent&) {
        stopAvatarLoad();
        fail("the new picture failed in transport");
    });
    avatarLoader_->load(request);
}

void CameraHandler::avatarArrived() {
    // Status and bytes are copied out first, because stopAvatarLoad releases the loader that holds
    // them.
    const int status = avatarLoader_->status();
    auto job = std::make_shared<DecodeJob>();
    auto bytes = avatarLoader_->bytes();
    job->bytes.assign(bytes.begin(), bytes.end());
    stopAvatarLoad();
    // A completed request may still carry an error status, so anything outside 200 to 299 is
    // refused, as is an empty body.
    if (status < 200 || status > 299 || job->bytes.empty()) {
        fail("the new picture was not served");
        return;
    }
    decodeJob_ = job;
    decoding_ = true;
    platform::WorkerPool::pictures().post([job] {
        job->pixels = platform::ImageDecoder::decodeUpright(job->bytes);
        job->bytes.clear();
        finishJob(*job);
    });
    // Needed here too: a picture can be loaded before any photo was encoded, when no callback
    // exists yet.
    if (!poll_)
        poll_ = platform::FrameLoop::instance().addEnterFrame([this] {
            checkEncoding();
            checkDecoding();
        });
}

void CameraHandler::checkDecoding() {
    if (!decoding_ || !decodeJob_ || !jobReady(*decodeJob_)) return;
    // Moved out first, as in checkEncoding, so that a listener may start the next load from within
    // the event.
    std::shared_ptr<DecodeJob> job = std::move(decodeJob_);
    decoding_ = false;
    if (!job->pixels || job->pixels->isEmpty()) {
        fail("the new picture could not be decoded");
        return;
    }
    BMParams params;
    params.setAny("image", std::make_shared<platform::Bitmap>(std::move(job->pixels)));
    BMEvent event(BMEvent::IMAGE_LOADED, params);
    dispatchEvent(event);
}

// Shared by the photo and the picture load. The reason goes to the log alone; the event carries
// the general texts.
void CameraHandler::fail(const char* reason) {
    platform::Log::warning(std::string("avatar upload: ") + reason);
    removeDirectory();
    BMParams params;
    params.set("title", errorTitle_);
    params.set("message", errorMessage_);
    BMEvent event(BMEvent::UPLOAD_ERROR, params);
    dispatchEvent(event);
}

void CameraHandler::removeDirectory() {
    if (!directory_) return;
    std::error_code ignored;
    // The overload with an error code does not throw, which matters because the destructor calls
    // this too. The directory is forgotten even if it could not be deleted.
    std::filesystem::remove_all(*directory_, ignored);
    directory_.reset();
}

void CameraHandler::stopLoader() {
    if (!loader_) return;
    // Listeners go before close(), so that closing cannot call back into the handler.
    loader_->removeAllEventListeners();
    loader_->close();
    loader_.reset();
}

void CameraHandler::stopAvatarLoad() {
    if (!avatarLoader_) return;
    // Same order as in stopLoader, for the same reason.
    avatarLoader_->removeAllEventListeners();
    avatarLoader_->close();
    avatarLoader_.reset();
}

void CameraHandler::report(const char* type, const char* key, const std::string& value) {
    BMParams params;
    params.set(key, value);
    BMEvent event(type, params);
    dispatchEvent(event);
}
