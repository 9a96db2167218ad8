/*
 * Carries a photo from the camera button to JPEG bytes and picks the search that receives them. A
 * chosen source answers later with an event, so photoArrived() resumes the work, and the pixels
 * then pass through launchChecking() and launchEncoding() to sendToSearch(). What has to survive
 * between these steps sits in one PhotoRoad object, made on first use. The screens are paused once
 * a source has opened; cancelling or ending the run resumes them.
 */
#include "main/Index.h"
#include "main/Main.h"
#include "main/MainPhotoRoad.h"
#include "main/PhotoPreparation.h"
#include "main/PhotoSearchAnswer.h"
#include "main/Records.h"
#include "main/WorldMap.h"
#include "platform/device/Services.h"

using platform::JsonValue;

// The photo road from the camera button up to the search: the photo is scaled and turned,
// encoded (the art controller first puts up a progress dialog) and handed to the image search
// in use.

Main::PhotoRoad& Main::photoRoad() {
    // The const readers below test photoRoad_ themselves rather than call this, since it may
    // create the object. Until a first use they report nothing running.
    if (!photoRoad_) photoRoad_ = std::make_shared<PhotoRoad>();
    return *photoRoad_;
}

// A reference is returned, so the null value for "no photo yet" has to be static to outlive the
// call.
const JsonValue& Main::lastAddedImageObj() const {
    static const JsonValue none;
    return photoRoad_ ? photoRoad_->lastAddedImageObj : none;
}

void Main::keepLastMatch(JsonValue match) {
    photoRoad().lastAddedImageObj = std::move(match);
}

Main::PhotoRequest Main::currentRequest() const {
    return photoRoad_ ? photoRoad_->currentRequest : PhotoRequest::None;
}

// Only the sliced encoding counts; the synchronous way in launchEncoding() creates no encoder
// object.
bool Main::photoEncoding() const {
    return photoRoad_ && photoRoad_->encoder &&
           photoRoad_->encoder->state() == platform::JpegEncoder::State::Running;
}

bool Main::photoSearching() const {
    return photoRoad_ && photoRoad_->searchLoader && photoRoad_->searchLoader->isLoading();
}

// The camera mark of an earlier run is cleared before a new source is chosen. If the photo menu
// opens, its own events carry on from there.
void Main::cameraClick() {
    if (welcome_mc) welcome_mc->hideMe();
    photoRoad().camUIUsed = false;
    if (CAMERA_ROLL_ENABLED && photoMenuShown()) return;
    menuCamSelect();
}

// In local mode a file browser stands in for the camera. The screens are paused only after a
// successful launch, because a failed one brings no event that would resume them.
void Main::menuCamSelect() {
    const PhotoOrigin origin = Index::LOCAL_MODE ? PhotoOrigin::FileBrowser : PhotoOrigin::Camera;
    if (!launchPhotoSource(origin)) return showBubble(Welcome::DEVICE_ERROR);
    pauseScreens(true);
}

void Main::menuRollSelect() {
    if (!launchPhotoSource(PhotoOrigin::PhotoRoll)) return showBubble(Welcome::DEVICE_ERROR);
    pauseScreens(true);
}

// True means an answer will come through photoArrived(); false means the source is missing,
// unsupported or refused to start, and no listener is left on it.
bool Main::launchPhotoSource(PhotoOrigin origin) {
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
    // Listeners on an earlier source go first, so only the latest source can deliver a photo.
    road.stopListening();
    PhotoRoad::Listening listening{source};
    auto answer = [this, origin](platform::Event& event) { photoArrived(origin, event); };
    listening.select = source->addEventListener(platform::PhotoSource::SELECT, answer);
    listening.cancel = source->addEventListener(platform::PhotoSource::CANCEL, answer);
    listening.failure = source->addEventListener(platform::PhotoSource::FAILURE, answer);
    // Stored before launch(), so an answer arriving during that call would already find the
    // listener ids that stopListening() needs.
    road.listening = listening;
    // The photo is only ever used scaled to the shorter side: a JPEG is decoded no larger.
    const unsigned side = IMAGE_DIMENSION;
    auto needed = [side](int width, int height) {
        const PhotoPreparation::Size size = PhotoPreparation::scaledSize(width, height, side);
        return platform::PhotoSource::Size{size.width, size.height};
    };
    // Only Unsupported undoes the listeners; after any other result they stay and wait for the
    // answer.
    if (source->launch(filters, needed) == platform::PhotoSource::LaunchResult::Unsupported) {
        road.stopListening();
        return false;
    }
    return true;
}

// One launch takes one answer, so the listeners are removed before anything else. Cancelling just
// resumes the screens, an unusable picture ends the run, and a good one goes on to
// launchChecking().
void Main::photoArrived(PhotoOrigin origin, const platform::Event& event) {
    PhotoRoad& road = photoRoad();
    road.stopListening();
    if (event.type() == platform::PhotoSource::CANCEL) {
        fileCancel();
        return;
    }
    if (origin == PhotoOrigin::FileBrowser) fileSelected();
    // The cast gives null for an event without a photo. Such an event, like a FAILURE, leaves
    // prepared empty and takes the branch below.
    const auto* photo = dynamic_cast<const platform::PhotoEvent*>(&event);
    std::shared_ptr<platform::PixelData> prepared;
    // A picture that decodes empty never reaches the scaling.
    if (event.type() == platform::PhotoSource::SELECT && photo && photo->pixels &&
        !photo->pixels->isEmpty()) {
        prepared = PhotoPreparation::prepare(*photo->pixels, IMAGE_DIMENSION,
                                             {photo->width, photo->height});
    }
    if (!prepared) {
        // Media that cannot be read stops the road; the camera button works again.
        closeProgressDialogs();
        endRun();
        return;
    }
    // The mark matters to the position checks: only a photo just taken by the camera says
    // something about where the device is.
    road.camUIUsed = origin == PhotoOrigin::Camera;
    launchChecking(prepared);
}

// The loading state is set only in launchChecking(), so here there is just the pause to undo.
void Main::fileCancel() {
    pauseScreens(false);
}

void Main::launchChecking(const std::shared_ptr<platform::PixelData>& photo) {
    if (bottom_mc) bottom_mc->setLoading(true);
    if (const std::string nearby = monumentAtPosition(); !nearby.empty()) {
        // The position names the monument: its details come without encoding or searching.
        stopPhotoWork();
        JsonValue match = JsonValue::object();
        match.set("id", nearby);
        loadExternalInfo(match);
        return;
    }
    launchEncoding(photo);
}

// Returns the first monument, in map order, for which checkGeo() gives 1; distances are not
// compared to find the nearest. An empty string means the photo has to be encoded and searched.
std::string Main::monumentAtPosition() const {
    if (!GPS_FIRST || !geoData_.inited || !photoRoad_ || !photoRoad_->camUIUsed || !Index::USE_GEO)
        return {};
    auto* map = dynamic_cast<WorldMap*>(map_mc.get());
    if (!map) return {};
    for (const auto& record : map->mapData()) {
        if (!record || !record->latitude || !record->longitude) continue;
        if (checkGeo(JsonValue(*record->latitude), JsonValue(*record->longitude)) == 1)
            return Records::idText(record->id);
    }
    return {};
}

// Earlier work is cancelled first, so an old photo cannot answer for the new one. When
// checkDialog() returns true it has taken the photo over and nothing is left to do here.
void Main::launchEncoding(std::shared_ptr<platform::PixelData> photo) {
    stopPhotoWork();
    if (checkDialog(photo)) return;
    // The base path, without native dialogs: the bar's percentage stands in for the dialog.
    if (bottom_mc) bottom_mc->setEncodingPercent(0);
    // This way blocks until the whole JPEG is ready, so no percentage between 0 and 100 appears.
    if (!ASYNC_ENCODING) {
        const std::vector<std::uint8_t> jpeg =
            platform::JpegEncoder::encode(*photo, ENCODING_QUALITY);
        photo.reset();
        encodeDone(jpeg);
        return;
    }
    PhotoRoad& road = photoRoad();
    // The road keeps the encoder so that stopPhotoWork() can cancel it when a newer photo arrives.
    road.encoder = platform::JpegEncoder::create(std::move(photo), ENCODING_QUALITY);
    road.encoder->setSliceBudgetMs(ENCODE_SLICE_MS);
    if (PHOTO_WORK_CLOCK) road.encoder->setWorkClock(PHOTO_WORK_CLOCK);
    platform::JpegEncoder::Callbacks callbacks;
    callbacks.progress = [this](double fraction) {
        // The cast cuts off decimals: a fraction of 0.456 shows as 45.
        if (bottom_mc) bottom_mc->setEncodingPercent(static_cast<int>(fraction * 100));
    };
    callbacks.complete = [this](const std::vector<std::uint8_t>& jpeg) { encodeDone(jpeg); };
    callbacks.error = [this](const std::string&) {
        closeProgressDialogs();
        endRun();
    };
    road.encoder->start(std::move(callbacks));
}

void Main::encodeDone(const std::vector<std::uint8_t>& jpeg) {
    if (bottom_mc) {
        bottom_mc->setEncodingPercent(100);
        bottom_mc->setEncodingPercent(-1);
    }
    sendToSearch(jpeg);
}

// The map's state plays a part in the choice because Camfind answers with a name, which
// camfindAnswer() has to look up among the map's monuments.
void Main::sendToSearch(const std::vector<std::uint8_t>& jpeg) {
    const bool worldMapLoaded = worldMapInfoLoaded();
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

// The state is set before the bubble appears, so it does not come up with its previous message.
void Main::showBubble(const std::string& state) {
    if (!welcome_mc) return;
    welcome_mc->setState(state);
    welcome_mc->showMe();
}

// Leaves camUIUsed alone on purpose: launchEncoding() calls this for a photo that has just been
// marked, and the search still needs the mark.
void Main::stopPhotoWork() {
    if (!photoRoad_) return;
    if (photoRoad_->encoder) photoRoad_->encoder->cancel();
    photoRoad_->stopRequest();
}
