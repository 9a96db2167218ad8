// The gallery home's visit request and the camera button's place for the photo road.
#include "main/BMEvent.h"
#include "main/FlurryAnalytics.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/GalleryHome.h"
#include "platform/design/DesignChild.h"
#include "platform/text/TextCase.h"

using platform::JsonValue;

namespace {

// `data` equal to "ok" in any case; anything else, a body that is not JSON included, refuses.
bool answeredOk(const std::string& body) {
    std::optional<JsonValue> answer = JsonValue::parse(body);
    if (!answer || !(*answer)["data"].isString()) return false;
    return platform::text::TextCase::upper((*answer)["data"].asString()) == "OK";
}

}  // namespace

bool GalleryHome::showing(const JsonValue& id) const {
    return !galleryData_.isNull() && !id.isNull() && galleryData_["id"].asString() == id.asString();
}

void GalleryHome::visitGallery(const JsonValue& record, const JsonValue& options) {
    // The visit is for the record given, else for the gallery shown; a record given for the
    // gallery shown is the shown one.
    JsonValue target = record.isObject() ? record : galleryData_;
    if (!target.isObject()) return;
    if (showing(target["id"])) target = galleryData_;
    const std::string url = options["visitedPath"].asString();
    if (isVisited(target["visited"]) || url.empty()) return;
    // A second tap while this gallery's visit is out sends no second visit.
    if (visitLoader_ && visitingId_ == target["id"].asString()) return;
    if (showing(target["id"])) setLiked(true);
    sendVisit(url, target);
}

void GalleryHome::sendVisit(const std::string& url, const JsonValue& target) {
    if (visitLoader_) {
        auto old = std::move(visitLoader_);
        old->close();
    }
    visitLoader_ = platform::HttpLoader::create();
    visitingId_ = target["id"].asString();
    const platform::HttpLoader* loader = visitLoader_.get();
    visitLoader_->onComplete([this, loader, target](const platform::HttpCompleteEvent& event) {
        if (visitLoader_.get() != loader) return;
        visitLoader_.reset();
        visitAnswered(event.text(), target);
    });
    visitLoader_->onError([this, loader, target](const platform::HttpErrorEvent&) {
        if (visitLoader_.get() != loader) return;
        visitLoader_.reset();
        visitFailed(target);
    });
    visitLoader_->load(tokenRequest(url, platform::HttpMethod::Post));
}

void GalleryHome::visitAnswered(const std::string& body, const JsonValue& target) {
    if (!answeredOk(body)) {
        visitFailed(target);
        return;
    }
    if (showing(target["id"])) galleryData_.set("visited", JsonValue(1));
    BMParams params;
    params.set("id", target["id"]);
    params.set("liked", JsonValue(true));
    BMEvent event(BMEvent::INFO_LOADED, params);
    dispatchEvent(event);
    JsonValue visit = JsonValue::object();
    visit.set("id", target["id"]);
    visit.set("name", target["title"]);
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::LIKE_GALLERY, visit);
}

void GalleryHome::visitFailed(const JsonValue& target) {
    // A refusal or a lost answer is no visit: the button takes taps again.
    if (showing(target["id"])) setLiked(false);
}

platform::Point GalleryHome::getCameraPosition() const {
    auto camera = platform::findChild(*panel_mc, "btn12");
    if (!camera) return {0, 0};
    platform::Point point{camera->x(), camera->y()};
    for (const platform::Container* owner = camera->parent(); owner; owner = owner->parent()) {
        // The stage itself (the root, without an owner) adds nothing.
        if (!owner->parent()) break;
        point.x += owner->x();
        point.y += owner->y();
    }
    return point;
}
