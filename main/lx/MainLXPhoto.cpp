#include <optional>

#include "main/FlurryAnalytics.h"
#include "main/Index.h"
#include "main/PhotoPreparation.h"
#include "main/PhotoSearchAnswer.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/MainLX.h"
#include "platform/device/DialogService.h"
#include "platform/device/PhotoSource.h"
#include "platform/device/Services.h"
#include "platform/net/HttpLoader.h"
#include "platform/net/Url.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/time/FrameLoop.h"
#include "ui/FormData.h"

using platform::JsonValue;

// The photo road from the gallery home's camera button: the photo is scaled and turned, a
// progress dialog goes up, the photo is encoded in slices half a second later (so the dialog is
// drawn first), sent to the image search as a multipart upload, and the answer is shown in the
// message bubble; tapping the "found" bubble opens the recognised artwork. Only the latest
// photo counts: a new one stops whatever an earlier one still has running.

struct MainLX::PhotoRoad {
    struct Listening {
        std::shared_ptr<platform::PhotoSource> source;
        platform::ListenerId select = 0;
        platform::ListenerId cancel = 0;
        platform::ListenerId failure = 0;
    };

    JsonValue lastAddedImageObj;
    // Keys of the delayed encoding and of the "not-found" bubble's closing.
    char encoderHandler = 0;
    char bubbleCloser = 0;
    std::shared_ptr<platform::JpegEncoder> encoder;
    std::shared_ptr<platform::HttpLoader> searchLoader;
    std::optional<Listening> listening;
    bool bubbleListened = false;
    // The photo came from the camera rather than a picker.
    bool camUIUsed = false;

    void stopListening() {
        if (!listening) return;
        listening->source->removeEventListener(platform::PhotoSource::SELECT, listening->select);
        listening->source->removeEventListener(platform::PhotoSource::CANCEL, listening->cancel);
        listening->source->removeEventListener(platform::PhotoSource::FAILURE, listening->failure);
        listening.reset();
    }

    ~PhotoRoad() {
        platform::DelayedCall::killOf(&encoderHandler);
        platform::DelayedCall::killOf(&bubbleCloser);
        if (encoder) encoder->cancel();
        if (searchLoader) searchLoader->close();
        stopListening();
    }
};

MainLX::PhotoRoad& MainLX::photoRoad() {
    if (!photoRoad_) photoRoad_ = std::make_shared<PhotoRoad>();
    return *photoRoad_;
}

const JsonValue& MainLX::lastAddedImageObj() const {
    static const JsonValue none;
    return photoRoad_ ? photoRoad_->lastAddedImageObj : none;
}

bool MainLX::photoEncoding() const {
    return photoRoad_ && photoRoad_->encoder &&
           photoRoad_->encoder->state() == platform::JpegEncoder::State::Running;
}

bool MainLX::photoSearching() const {
    return photoRoad_ && photoRoad_->searchLoader && photoRoad_->searchLoader->isLoading();
}

void MainLX::listenToBubble() {
    PhotoRoad& road = photoRoad();
    if (road.bubbleListened) return;
    road.bubbleListened = true;
    // The bubble is the controller's own child, so the listener never outlives the controller.
    welcome_mc->addEventListener(BMEvent::BUBBLE_CLOSE,
                                 [this](platform::Event&) { bubbleClose(); });
}

void MainLX::cameraClick() {
    listenToBubble();
    PhotoRoad& road = photoRoad();
    platform::DelayedCall::killOf(&road.bubbleCloser);
    welcome_mc->hideMe();
    road.camUIUsed = false;
    // The photo menu (camera or roll) is switched off in this app: the camera opens at once.
    menuCamSelect();
}

void MainLX::menuCamSelect() {
    const PhotoOrigin origin = Index::LOCAL_MODE ? PhotoOrigin::FileBrowser : PhotoOrigin::Camera;
    if (!launchPhotoSource(origin)) showBubble("deviceError");
}

void MainLX::menuRollSelect() {
    if (!launchPhotoSource(PhotoOrigin::PhotoRoll)) showBubble("deviceError");
}

bool MainLX::launchPhotoSource(PhotoOrigin origin) {
    std::shared_ptr<platform::PhotoSource> source;
    std::vector<platform::FileFilter> filters;
    switch (origin) {
        case PhotoOrigin::Camera:
            source = platform::Services::camera();
            break;
        case PhotoOrigin::PhotoRoll:
            source = platform::Services::photoRoll();
            break;
        case PhotoOrigin::FileBrowser:
            source = platform::Services::fileBrowser();
            filters.push_back(platform::FileFilter::images());
            break;
    }
    if (!source || !source->isSupported()) return false;
    PhotoRoad& road = photoRoad();
    // A chooser that is open already keeps its listeners; its answer is still to come.
    if (road.listening && road.listening->source == source && source->isOpen()) return true;
    road.stopListening();
    PhotoRoad::Listening listening{source};
    auto answer = [this, origin](platform::Event& event) { photoArrived(origin, event); };
    listening.select = source->addEventListener(platform::PhotoSource::SELECT, answer);
    listening.cancel = source->addEventListener(platform::PhotoSource::CANCEL, answer);
    listening.failure = source->addEventListener(platform::PhotoSource::FAILURE, answer);
    road.listening = listening;
    if (source->launch(filters) == platform::PhotoSource::LaunchResult::Unsupported) {
        road.stopListening();
        return false;
    }
    return true;
}

void MainLX::photoArrived(PhotoOrigin origin, const platform::Event& event) {
    PhotoRoad& road = photoRoad();
    road.stopListening();
    if (event.type() == platform::PhotoSource::CANCEL) {
        fileCancel();
        return;
    }
    const auto* photo = dynamic_cast<const platform::PhotoEvent*>(&event);
    std::shared_ptr<platform::PixelData> prepared;
    if (event.type() == platform::PhotoSource::SELECT && photo && photo->pixels) {
        prepared = PhotoPreparation::prepare(*photo->pixels, IMAGE_DIMENSION);
    }
    if (!prepared) {
        // The picture could not be read: say so instead of waiting for nothing.
        showBubble("error");
        return;
    }
    road.camUIUsed = origin == PhotoOrigin::Camera;
    launchChecking(prepared);
    // Only the local test mode's file browser counts as a launched recognition.
    if (origin == PhotoOrigin::FileBrowser) {
        FlurryAnalytics::getInstance().logEvent(FlurryCodes::RECOGNITION_LAUNCHED);
    }
}

void MainLX::fileCancel() {
    // Nothing was paused for the chooser, so there is nothing to resume.
}

void MainLX::launchChecking(const std::shared_ptr<platform::PixelData>& photo) {
    launchEncoding(photo);
}

void MainLX::launchEncoding(std::shared_ptr<platform::PixelData> photo) {
    stopPhotoWork();
    if (checkDialog(photo)) return;
    encodeAndSend(std::move(photo));
}

bool MainLX::checkDialog(std::shared_ptr<platform::PixelData> photo) {
    if (!platform::Services::dialogs()->isSupported()) return false;
    const platform::XmlNode texts = section("scanning").child("messages").child("encoding-image");
    showDialog(texts.childText("title"), texts.childText("message"));
    PhotoRoad& road = photoRoad();
    platform::DelayedCall::killOf(&road.encoderHandler);
    platform::DelayedCall::call(&road.encoderHandler, ENCODING_DELAY * 1000,
                                [this, photo] { startEncoding(photo); });
    return true;
}

void MainLX::startEncoding(std::shared_ptr<platform::PixelData> photo) {
    encodeAndSend(std::move(photo));
}

void MainLX::encodeAndSend(std::shared_ptr<platform::PixelData> photo) {
    PhotoRoad& road = photoRoad();
    if (road.encoder) road.encoder->cancel();
    road.encoder = platform::JpegEncoder::create(std::move(photo), ENCODING_QUALITY);
    if (PHOTO_WORK_CLOCK) road.encoder->setWorkClock(PHOTO_WORK_CLOCK);
    platform::JpegEncoder::Callbacks callbacks;
    callbacks.complete = [this](const std::vector<std::uint8_t>& jpeg) { encodeDone(jpeg); };
    callbacks.error = [this](const std::string&) {
        closeProgressDialogs();
        showBubble("error");
    };
    road.encoder->start(std::move(callbacks));
}

void MainLX::encodeDone(const std::vector<std::uint8_t>& jpeg) {
    const platform::XmlNode texts =
        section("scanning").child("messages").child("uploading-starting");
    showDialog(texts.childText("title"), texts.childText("message"));
    // The older world map never loads in this app, so CamFind never goes first.
    const bool worldMapLoaded = false;
    const bool camfindFirst = Index::USE_CAMFIND && worldMapLoaded && Index::USE_CAMFIND_FIRST;
    const bool catchoom = !camfindFirst && Index::USE_CATCHOOM &&
                          (Index::USE_CAMFIND ? !Index::USE_CAMFIND_FIRST : true);
    if (catchoom) {
        scanImageCatchoom(jpeg);
        return;
    }
    // FIXME: the switched-off services (CamFind and the older search) have no client here;
    // choosing one ends the search as a failed request.
    apiIOError();
}

void MainLX::scanImageCatchoom(const std::vector<std::uint8_t>& jpeg) {
    const std::string host = key("settings", "image-search-host");
    if (host.empty() || !platform::Url::isHttp(host)) {
        apiIOError();
        return;
    }
    FormData form;
    form.append("token", std::string_view(TOKEN), std::nullopt, "text/plain;charset=UTF-8");
    form.append("image", jpeg, std::string("query.jpg"));
    platform::HttpRequest request;
    request.url = host + SEARCH_PATH;
    form.apply(request, jpeg);
    if (!TOKEN.empty()) request.secrets.push_back(TOKEN);

    PhotoRoad& road = photoRoad();
    if (road.searchLoader) road.searchLoader->close();
    road.searchLoader = platform::HttpLoader::create();
    road.searchLoader->onComplete(
        [this](const platform::HttpCompleteEvent& event) { apiResponse(event.text()); });
    road.searchLoader->onError([this](const platform::HttpErrorEvent&) { apiIOError(); });
    road.searchLoader->load(request);
}

void MainLX::apiResponse(const std::string& answer) {
    closeProgressDialogs();
    const RecognitionMatch match = PhotoSearchAnswer::read(answer);
    const std::string artworkId = PhotoSearchAnswer::idAfterDash(match.id);
    // An id that could change the record URL's path or query is no match.
    if (!match.found || !PhotoSearchAnswer::isSafeId(artworkId)) {
        notFoundState();
        return;
    }
    if (match.id.find('-') != std::string::npos) {
        searchMonuByID(artworkId);
    } else {
        JsonValue record = JsonValue::object();
        record.set("found", true);
        record.set("id", match.id);
        record.set("name", match.name);
        addGalleryPoint(record);
    }
    showBubble("found");
}

void MainLX::apiIOError() {
    closeProgressDialogs();
    showBubble("serverError");
}

void MainLX::searchMonuByID(const std::string& id) {
    JsonValue match = JsonValue::object();
    match.set("id", id);
    photoRoad().lastAddedImageObj = match;
}

void MainLX::addGalleryPoint(const JsonValue& match) {
    photoRoad().lastAddedImageObj = match;
}

void MainLX::showBubble(const std::string& state) {
    PhotoRoad& road = photoRoad();
    platform::DelayedCall::killOf(&road.bubbleCloser);
    welcome_mc->state = state;
    welcome_mc->showMe();
}

void MainLX::notFoundState(bool reset) {
    if (reset) stopPhotoWork();
    showBubble("not-found");
    PhotoRoad& road = photoRoad();
    platform::DelayedCall::call(&road.bubbleCloser, NOT_FOUND_CLOSE_DELAY * 1000,
                                [this] { welcome_mc->hideMe(); });
}

void MainLX::bubbleClose() {
    if (welcome_mc->state != "found") return;
    PhotoRoad& road = photoRoad();
    if (road.lastAddedImageObj.isNull()) return;
    const std::string id = road.lastAddedImageObj["id"].asString();
    road.lastAddedImageObj = JsonValue();
    if (!PhotoSearchAnswer::isSafeId(id)) return;
    JsonValue record = workRecord(
        platform::Url::fill(key("works-list", "recognition-point-src"), "[id]", id), JsonValue(id));
    // The artwork page takes the artwork's and the artist's ids from the record it loads.
    record.set("uuidUsed", true);
    if (hscroll_ == PageId::WORK_INFO) {
        workInfo_mc->build(record);
    } else {
        goWorkInfo(record, Direction::Forward, WorkOrigin::Recognition);
    }
}

void MainLX::showDialog(const std::string& title, const std::string& message) {
    auto dialogs = platform::Services::dialogs();
    if (!dialogs->isSupported()) return;
    closeProgressDialogs();
    dialogs->showProgress(PROGRESS_DIALOG, title, message);
}

void MainLX::showAlert(const std::string& title, const std::string& message) {
    auto dialogs = platform::Services::dialogs();
    if (!dialogs->isSupported()) return;
    closeProgressDialogs();
    platform::DialogService::Alert alert;
    alert.id = ALERT_ID;
    alert.title = title;
    alert.message = message;
    alert.cancelLabel = "Close";
    alert.cancelStyle = platform::DialogService::ButtonStyle::Positive;
    dialogs->showAlert(std::move(alert));
}

void MainLX::closeProgressDialogs() {
    auto dialogs = platform::Services::dialogs();
    if (!dialogs->isSupported()) return;
    dialogs->dismissProgress(PROGRESS_DIALOG);
    dialogs->dismissProgress(SECOND_PROGRESS_DIALOG);
}

void MainLX::stopPhotoWork() {
    if (!photoRoad_) return;
    platform::DelayedCall::killOf(&photoRoad_->encoderHandler);
    if (photoRoad_->encoder) photoRoad_->encoder->cancel();
    if (photoRoad_->searchLoader) photoRoad_->searchLoader->close();
}
