/*
 * Sends the encoded photo to one of three searches and turns the answer into a bubble. Requests go
 * through sendRequest(), which replaces the running one and notes its kind; apiResponse() picks
 * the reader by that kind. Camfind needs several rounds: upload, polling with a token, a name
 * lookup on the world map, then the monument's details, with another search as a possible
 * fallback. Results meet in searchAnswer(), failures in apiIOError(), and endRun() gives the
 * screens and camera button back.
 */
#include "main/Index.h"
#include "main/Main.h"
#include "main/MainPhotoRoad.h"
#include "main/PhotoSearchAnswer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "ui/FormData.h"

using platform::JsonValue;

// The photo road from the encoded photo to the bubble: one search at a time, its answer reduced
// to a match, the bubble that reports it, and the tap on the "found" bubble that opens the
// recognised artwork. The two older searches and the monument details stay behind their
// switches; every ending closes the progress dialogs first, so no modal dialog is left up.

namespace {

constexpr const char* kTextPart = "text/plain;charset=UTF-8";
constexpr const char* kCamfindHeader = "X-Mashape-Key";

// The whole 2xx range passes, so 204 counts as success while 302 and 404 do not.
bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

}  // namespace

// The kind has to be set after stopRequest(), which resets it to None. That call leaves the
// Camfind token and photo alone, so they survive from one round to the next.
void Main::sendRequest(PhotoRequest kind, platform::HttpRequest request) {
    PhotoRoad& road = photoRoad();
    road.stopRequest();
    if (!platform::Url::isHttp(request.url)) {
        // No host set for this service: the request cannot go anywhere.
        apiIOError();
        return;
    }
    road.currentRequest = kind;
    road.searchLoader = platform::HttpLoader::create();
    // The callback captures a plain pointer: a shared one would let the loader own itself through
    // its own callback and never be freed.
    platform::HttpLoader* loader = road.searchLoader.get();
    road.searchLoader->onComplete([this, loader](const platform::HttpCompleteEvent& event) {
        // The time-out is stopped before the answer is read, or it could later report a finished
        // run as failed.
        platform::DelayedCall::killOf(&photoRoad().requestTimeout);
        apiResponse(loader->status(), event.text());
    });
    road.searchLoader->onError([this](const platform::HttpErrorEvent& event) {
        if (event.kind() == platform::HttpErrorKind::Security) {
            securityError();
        } else {
            apiIOError();
        }
    });
    // An answer that never comes ends like a failed request, on the road's own clock.
    const double timeoutMs =
        static_cast<double>(platform::HttpClient::instance().settings().totalTimeoutMs);
    // A setting of zero means no time-out. The field's address is only the key by which
    // stopRequest() finds the delayed call.
    if (timeoutMs > 0) {
        platform::DelayedCall::call(&road.requestTimeout, timeoutMs, [this] {
            photoRoad().stopRequest();
            apiIOError();
        });
    }
    // Loading starts last, once the callbacks and the time-out are in place.
    road.searchLoader->load(request);
}

// The token travels as a form field beside the photo. The file name is fixed because the encoder's
// bytes have none of their own.
void Main::scanImageCatchoom(const std::vector<std::uint8_t>& jpeg) {
    FormData form;
    form.append("token", std::string_view(TOKEN), std::nullopt, kTextPart);
    form.append("image", jpeg, std::string("query.jpg"));
    platform::HttpRequest request;
    request.url = serviceHost("image-search-host") + SEARCH_PATH;
    form.apply(request, jpeg);
    if (!TOKEN.empty()) request.secrets.push_back(TOKEN);
    sendRequest(PhotoRequest::Catchoom, std::move(request));
}

// No token goes into this form. The login belongs to the client, so it has to be registered before
// the request is sent.
void Main::scanImage(const std::vector<std::uint8_t>& jpeg) {
    FormData form;
    form.append("image_file", jpeg, std::string("search.jpg"));
    platform::HttpRequest request;
    request.url = serviceHost("recognition-host") + OLDER_SEARCH_PATH;
    form.apply(request, jpeg);
    registerOlderSearchLogin(request.url);
    sendRequest(PhotoRequest::Moodstocks, std::move(request));
}

// The login is stored by host, so the url passed in must already be complete.
void Main::registerOlderSearchLogin(const std::string& url) const {
    // The pair goes as the host's basic login, only while this search is the one in use; the
    // client never writes it to its log.
    if (API_KEY.empty() || Index::USE_CATCHOOM || !platform::Url::isHttp(url)) return;
    platform::HttpClient::instance().setCredentials(platform::Url::host(url), API_KEY, API_SECRET);
}

// These requests share the single request slot, so sending one stops a photo search that is still
// running. Their answers are dropped in apiResponse(), but a connection failure still ends in
// apiIOError().
void Main::sendOlderUpkeep(PhotoRequest kind, const std::string& path) {
    platform::HttpRequest request;
    request.url = serviceHost("recognition-host") + path;
    registerOlderSearchLogin(request.url);
    sendRequest(kind, std::move(request));
}

void Main::login() {
    sendOlderUpkeep(PhotoRequest::LoginCheck, LOGIN_CHECK_PATH);
}

void Main::getList() {
    sendOlderUpkeep(PhotoRequest::ImagesList, IMAGES_LIST_PATH);
}

// The id becomes part of the request path, so it is tested first; a refused id sends nothing.
void Main::checkImage(const std::string& imageId) {
    if (!PhotoSearchAnswer::isSafeId(imageId)) return;
    sendOlderUpkeep(PhotoRequest::CheckImage,
                    platform::Url::fill(CHECK_IMAGE_PATH, "[imageID]", imageId));
}

void Main::scanImageCamfind(const std::vector<std::uint8_t>& jpeg) {
    if (bottom_mc) bottom_mc->setScannerState(1);
    PhotoRoad& road = photoRoad();
    // The photo is copied because camfindFallback() may have to send it to another search long
    // after the caller's bytes are gone. The number of polls starts afresh with each photo.
    road.camfind = {"", jpeg, CAMFIND_TRIES};
    FormData form;
    form.append("image_request[image]", jpeg, std::string("query.jpg"));
    form.append("image_request[language]", "en", std::nullopt, kTextPart);
    form.append("image_request[locale]", "en_US", std::nullopt, kTextPart);
    const GeoData& geo = geoData();
    // A picked photo may have been taken elsewhere, so the position is added for camera photos
    // only.
    if (geo.inited && geo.latitude && geo.longitude && road.camUIUsed && Index::USE_GEO) {
        form.append("image_request[latitude]", *geo.latitude, std::nullopt, kTextPart);
        form.append("image_request[longitude]", *geo.longitude, std::nullopt, kTextPart);
    }
    platform::HttpRequest request;
    request.url = serviceHost("visual-search-host") + CAMFIND_REQUEST_PATH;
    form.apply(request, jpeg);
    request.headers.set(kCamfindHeader, CAMFIND_KEY);
    if (!CAMFIND_KEY.empty()) request.secrets.push_back(CAMFIND_KEY);
    sendRequest(PhotoRequest::CamfindRequest, std::move(request));
}

void Main::camfindSearchToken(const std::string& token) {
    if (bottom_mc) bottom_mc->setScannerState(2);
    PhotoRoad& road = photoRoad();
    // On a repeated poll the argument refers to this very field. Clearing road.camfind before the
    // last use of token would therefore empty the token as well.
    road.camfind.token = token;
    platform::HttpRequest request;
    request.url = serviceHost("visual-search-host") +
                  platform::Url::fill(CAMFIND_RESPONSE_PATH, "[token]", token);
    request.headers.set(kCamfindHeader, CAMFIND_KEY);
    request.secrets.push_back(token);
    if (!CAMFIND_KEY.empty()) request.secrets.push_back(CAMFIND_KEY);
    sendRequest(PhotoRequest::CamfindResponse, std::move(request));
}

// Fetches the details of a monument whose id is already known, from the device's position or from
// a Camfind name. The match waits in externalMatch until monumentAnswer() joins it with the
// details.
void Main::loadExternalInfo(const JsonValue& match) {
    PhotoRoad& road = photoRoad();
    road.externalMatch = match;
    const std::string id = match["id"].asString();
    if (!PhotoSearchAnswer::isSafeId(id)) {
        closeProgressDialogs();
        showBubble(Welcome::ERROR);
        endRun();
        return;
    }
    if (!Index::LOAD_EXTERNAL_MONU_DATA) {
        // The world map's own copy of the monument stands in for the details.
        const JsonValue monument = searchMonuByID(id);
        if (monument.isNull()) {
            road.currentRequest = PhotoRequest::None;
            notFoundState(true);
            return;
        }
        // The kind is set as if a request were under way, and the record's source text is then
        // parsed exactly like a server answer, so both ways share monumentAnswer().
        road.currentRequest = PhotoRequest::Monument;
        monumentAnswer(monument["source"].asString());
        return;
    }
    platform::HttpRequest request;
    request.url =
        serviceHost("monument-host") + "/" + platform::Url::fill(MONUMENT_PATH, "[id]", id);
    sendRequest(PhotoRequest::Monument, std::move(request));
}

void Main::apiResponse(int status, const std::string& answer) {
    PhotoRoad& road = photoRoad();
    // The kind is not cleared for the photo searches, because camfindAnswer() reads it again to
    // tell an upload from a poll.
    const PhotoRequest kind = road.currentRequest;
    road.searchLoader.reset();
    if (kind == PhotoRequest::LoginCheck || kind == PhotoRequest::ImagesList ||
        kind == PhotoRequest::CheckImage) {
        // The upkeep answers are not read, whatever their status.
        road.currentRequest = PhotoRequest::None;
        return;
    }
    // A refused token or a failing gateway is the service's failure, never "not found".
    if (!isSuccess(status)) {
        apiIOError();
        return;
    }
    switch (kind) {
        case PhotoRequest::Catchoom:
            searchAnswer(PhotoSearchAnswer::read(answer));
            break;
        case PhotoRequest::Moodstocks:
            searchAnswer(Index::USE_CATCHOOM ? PhotoSearchAnswer::read(answer)
                                             : PhotoSearchAnswer::readOlder(answer));
            break;
        case PhotoRequest::CamfindRequest:
        case PhotoRequest::CamfindResponse:
            camfindAnswer(answer);
            break;
        case PhotoRequest::Monument:
            monumentAnswer(answer);
            break;
        // None has nobody waiting for an answer, and the upkeep kinds have already returned above.
        case PhotoRequest::None:
        case PhotoRequest::LoginCheck:
        case PhotoRequest::ImagesList:
        case PhotoRequest::CheckImage:
            break;
    }
}

// The common ending of the searches; given is filled only when monumentAnswer() found details. Of
// the ids that pass acceptId(), one with a dash such as "a-12" only brings up the bubble, while
// "12" also becomes a gallery point.
void Main::searchAnswer(const RecognitionMatch& match, const JsonValue& given) {
    PhotoRoad& road = photoRoad();
    road.currentRequest = PhotoRequest::None;
    closeProgressDialogs();
    if (!match.found) {
        notFoundState(true);
        return;
    }
    if (bottom_mc) bottom_mc->setScannerState(0);
    const std::optional<std::string> kept = PhotoSearchAnswer::acceptId(match.id);
    if (!kept) {
        // An id that could reach beyond the artwork's record opens nothing.
        showBubble(Welcome::ERROR);
    } else if (match.id.find('-') != std::string::npos) {
        searchMonuByID(*kept);
        showBubble(Welcome::FOUND);
    } else {
        DecodeJob record;
        record.id = match.id;
        record.scale = currentSize_.scale;
        record.needToDispatch = true;
        // A match that came with the monument's details carries its record and picture.
        if (given.isObject()) {
            record.info = given["info"];
            record.imagePath = given["imagePath"].asString();
            record.infoStr = given["infoStr"].asString();
        } else {
            // A plain search knows no more than the name, so the info object gets that single
            // field.
            record.info = JsonValue::object();
            record.info.set("name", match.name);
        }
        // The preloader goes up before the point is added; galleryImageLoaded() fills the info
        // page once the gallery reports the picture.
        showInfoPreloader();
        addGalleryPoint(record);
        showBubble(Welcome::FOUND);
    }
    endRun();
}

// Serves both Camfind kinds: the upload's answer holds a token and starts the polling, a poll's
// answer holds a status. An answer that is not a JSON object goes to the fallback.
void Main::camfindAnswer(const std::string& answer) {
    PhotoRoad& road = photoRoad();
    const std::optional<JsonValue> parsed = JsonValue::parse(answer);
    if (!parsed || !parsed->isObject()) {
        camfindFallback();
        return;
    }
    if (road.currentRequest == PhotoRequest::CamfindRequest) {
        const std::string token = (*parsed)["token"].asString();
        if (!PhotoSearchAnswer::isSafeId(token)) {
            camfindFallback();
            return;
        }
        camfindSearchToken(token);
        return;
    }
    const std::string status = (*parsed)["status"].asString();
    if (status == "not completed" && !road.camfind.token.empty()) {
        // The first poll is not counted. With CAMFIND_TRIES at 2, two "not completed" answers
        // bring the count to 1 and 0 and poll again; the third brings it to -1 and falls back,
        // after three polls in all.
        road.camfind.tries -= 1;
        if (road.camfind.tries >= 0) {
            camfindSearchToken(road.camfind.token);
        } else {
            camfindFallback();
        }
    } else if (status == "completed") {
        // The name is matched against the world map's monuments; their details come next.
        const JsonValue monument = searchMonuByString((*parsed)["name"].asString());
        // A name unknown to the map is treated like a failed search, so the other search still
        // gets its turn.
        if (monument.isNull()) return camfindFallback();
        // With a monument found the photo is no longer needed, so the kept bytes and token are
        // released.
        road.camfind = {};
        JsonValue match = JsonValue::object();
        // loadExternalInfo() reads the id as a string, so the number 12 has to become "12" first.
        match.set("id", monument["id"].isNumber()
                            ? JsonValue(std::to_string(monument["id"].asInt()))
                            : monument["id"]);
        loadExternalInfo(match);
    } else if (status == "skipped" || status == "high demand") {
        road.currentRequest = PhotoRequest::None;
        // The order matters: notFoundState() puts up the general message and starts the bubble's
        // timer, then the next call replaces the message with the exact reason.
        notFoundState(true);
        showBubble(status == "skipped" ? Welcome::BLURRY_ERROR : Welcome::OVERLOAD_ERROR);
        if (bottom_mc) bottom_mc->setScannerState(0);
    } else {
        // A status the service does not list ends the run as a failed request.
        apiIOError();
    }
}

void Main::camfindFallback() {
    PhotoRoad& road = photoRoad();
    // The bytes are moved out before the state is cleared, which limits the fallback to one: a
    // second call finds none and ends as "not found".
    std::vector<std::uint8_t> bytes = std::move(road.camfind.bytes);
    road.camfind = {};
    if (!bytes.empty() && Index::USE_CAMFIND_FIRST) {
        if (Index::USE_CATCHOOM) {
            scanImageCatchoom(bytes);
        } else {
            scanImage(bytes);
        }
        return;
    }
    road.currentRequest = PhotoRequest::None;
    notFoundState(true);
}

void Main::monumentAnswer(const std::string& answer) {
    PhotoRoad& road = photoRoad();
    // The remembered match is taken and emptied at once, so a later answer cannot pick up an old
    // one.
    JsonValue match = road.externalMatch.isObject() ? road.externalMatch : JsonValue::object();
    road.externalMatch = JsonValue();
    const std::optional<JsonValue> parsed = JsonValue::parse(answer);
    // This code is a field inside the JSON, separate from the HTTP status that apiResponse() has
    // checked. Text that cannot be parsed, another code or an empty list counts as not found.
    const bool found = parsed && parsed->isObject() && (*parsed)["code"].asInt() == 200 &&
                       (*parsed)["data"].isArray() && !(*parsed)["data"].empty();
    match.set("external", true);
    match.set("found", found);
    RecognitionMatch reduced;
    if (found) {
        // Only the first element is used. The index is typed because a plain 0 could also be taken
        // for a null text key.
        const JsonValue element = (*parsed)["data"][std::size_t{0}];
        const JsonValue info = Main::getMonuData(element);
        match.set("info", info);
        match.set("imagePath", element["image"]);
        match.set("infoStr", info.dump());
        reduced.found = true;
        reduced.id = match["id"].asString();
        reduced.name = element["title"].asString();
    }
    road.currentRequest = PhotoRequest::Moodstocks;
    // Without details a null goes along and reduced.found is still false, so the run ends as "not
    // found".
    searchAnswer(reduced, found ? match : JsonValue());
}

// Only the Camfind rounds can be cancelled; with any other kind the click has no effect. No bubble
// is shown.
void Main::cancelClick() {
    PhotoRoad& road = photoRoad();
    if (road.currentRequest != PhotoRequest::CamfindRequest &&
        road.currentRequest != PhotoRequest::CamfindResponse) {
        return;
    }
    dropRequest();
    endRun();
}

// Stops the request without reporting anything; callers choose the bubble and then call endRun().
// Clearing the Camfind state also drops the photo, so no fallback can follow.
void Main::dropRequest() {
    PhotoRoad& road = photoRoad();
    road.stopRequest();
    road.camfind = {};
    closeProgressDialogs();
    if (bottom_mc) bottom_mc->setScannerState(0);
}

// Missing hosts, connection errors, time-outs, statuses outside 2xx and unknown Camfind statuses
// all end here.
void Main::apiIOError() {
    dropRequest();
    showBubble(Welcome::SERVER_ERROR);
    endRun();
}

void Main::securityError() {
    dropRequest();
    // Nothing is shown, but the camera button comes back.
    endRun();
}

// The timer starts only after the bubble is up. With full set to false the message appears but the
// run is not ended.
void Main::notFoundState(bool full) {
    closeProgressDialogs();
    if (bottom_mc) bottom_mc->setScannerState(0);
    showBubble(Welcome::NOT_FOUND);
    if (welcome_mc) welcome_mc->launchTimer();
    if (full) endRun();
}

// Undoes what a run set up: the loading state, the paused screens and the camera mark. It does not
// stop a request or an encoder, so a caller that still has one running must do that first, as
// dropRequest() does for requests.
void Main::endRun() {
    if (bottom_mc) bottom_mc->setLoading(false);
    pauseScreens(false);
    photoRoad().camUIUsed = false;
}
