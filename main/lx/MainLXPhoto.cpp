#include "main/FlurryAnalytics.h"
#include "main/Index.h"
#include "main/PhotoPreparation.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/MainLX.h"
#include "main/lx/MainLXPhotoRoad.h"
#include "platform/device/DialogService.h"
#include "platform/device/Services.h"

using platform::JsonValue;

// The photo road from the gallery home's camera button up to the search: the photo is scaled
// and turned, a progress dialog goes up, the photo is encoded half a second later (so the
// dialog is drawn first) and handed to the image search in use.

MainLX::PhotoRoad& MainLX::photoRoad() {
    if (!photoRoad_) photoRoad_ = std::make_shared<PhotoRoad>();
    return *photoRoad_;
}

const JsonValue& MainLX::lastAddedImageObj() const {
    static const JsonValue none;
    return photoRoad_ ? photoRoad_->lastAddedImageObj : none;
}

MainLX::PhotoRequest MainLX::currentRequest() const {
    return photoRoad_ ? photoRoad_->currentRequest : PhotoRequest::None;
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
    welcome_mc->hideMe();
    photoRoad().camUIUsed = false;
    // The photo menu (camera or roll) is switched off in this app: the camera opens at once.
    menuCamSelect();
}

void MainLX::menuCamSelect() {
    const PhotoOrigin origin = Index::LOCAL_MODE ? PhotoOrigin::FileBrowser : PhotoOrigin::Camera;
    if (!launchPhotoSource(origin)) showBubble(Welcome::DEVICE_ERROR);
}

void MainLX::menuRollSelect() {
    if (!launchPhotoSource(PhotoOrigin::PhotoRoll)) showBubble(Welcome::DEVICE_ERROR);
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
    // Only the local test mode's file browser counts as a launched recognition, once per file.
    if (origin == PhotoOrigin::FileBrowser) {
        FlurryAnalytics::getInstance().logEvent(FlurryCodes::RECOGNITION_LAUNCHED);
    }
    const auto* photo = dynamic_cast<const platform::PhotoEvent*>(&event);
    std::shared_ptr<platform::PixelData> prepared;
    // A picture that decodes empty never reaches the scaling.
    if (event.type() == platform::PhotoSource::SELECT && photo && photo->pixels &&
        !photo->pixels->isEmpty()) {
        prepared = PhotoPreparation::prepare(*photo->pixels, IMAGE_DIMENSION);
    }
    if (!prepared) {
        // Media that cannot be read stops the road; the camera button works again.
        closeProgressDialogs();
        return;
    }
    road.camUIUsed = origin == PhotoOrigin::Camera;
    launchChecking(prepared);
}

void MainLX::fileCancel() {
    // The art app's screens do not pause for the chooser, so there is nothing to resume.
}

void MainLX::launchChecking(const std::shared_ptr<platform::PixelData>& photo) {
    // Position-first matching needs the world map's monuments, which this app never loads.
    launchEncoding(photo);
}

void MainLX::launchEncoding(std::shared_ptr<platform::PixelData> photo) {
    stopPhotoWork();
    if (checkDialog(photo)) return;
    // The base path, without native dialogs: the bar's percentage stands in for the dialog.
    bottom_mc->setEncodingPercent(0);
    if (!ASYNC_ENCODING) {
        const std::vector<std::uint8_t> jpeg =
            platform::JpegEncoder::encode(*photo, ENCODING_QUALITY);
        photo.reset();
        encodeDone(jpeg);
        return;
    }
    PhotoRoad& road = photoRoad();
    road.encoder = platform::JpegEncoder::create(std::move(photo), ENCODING_QUALITY);
    if (PHOTO_WORK_CLOCK) road.encoder->setWorkClock(PHOTO_WORK_CLOCK);
    platform::JpegEncoder::Callbacks callbacks;
    callbacks.progress = [this](double fraction) {
        bottom_mc->setEncodingPercent(static_cast<int>(fraction * 100));
    };
    callbacks.complete = [this](const std::vector<std::uint8_t>& jpeg) { encodeDone(jpeg); };
    callbacks.error = [this](const std::string&) {
        closeProgressDialogs();
        endRun();
    };
    road.encoder->start(std::move(callbacks));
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
    // At once: the photo is small by now, and the dialog has been drawn.
    const std::vector<std::uint8_t> jpeg = platform::JpegEncoder::encode(*photo, ENCODING_QUALITY);
    photo.reset();
    const platform::XmlNode texts =
        section("scanning").child("messages").child("uploading-starting");
    showDialog(texts.childText("title"), texts.childText("message"));
    sendToSearch(jpeg);
}

void MainLX::encodeDone(const std::vector<std::uint8_t>& jpeg) {
    bottom_mc->setEncodingPercent(100);
    bottom_mc->setEncodingPercent(-1);
    sendToSearch(jpeg);
}

void MainLX::sendToSearch(const std::vector<std::uint8_t>& jpeg) {
    // The older world map never loads in this app.
    const bool worldMapLoaded = false;
    switch (PhotoSearchAnswer::chooseService(Index::USE_CAMFIND, Index::USE_CAMFIND_FIRST,
                                             worldMapLoaded, Index::USE_CATCHOOM)) {
        case SearchService::Camfind:
            scanImageCamfind(jpeg);
            break;
        case SearchService::Catchoom:
            scanImageCatchoom(jpeg);
            break;
        case SearchService::Moodstocks:
            scanImage(jpeg);
            break;
    }
}

void MainLX::showBubble(const std::string& state) {
    listenToBubble();
    welcome_mc->setState(state);
    welcome_mc->showMe();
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
    photoRoad_->stopRequest();
}
