// The exhibit page's taps: reports to the controller, and the like, unlike and removal
// requests and the calendar entry it makes itself.
#include <algorithm>

#include "main/BMEvent.h"
#include "main/FlurryAnalytics.h"
#include "main/Records.h"
#include "main/lx/ExhibitInfo.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/IndexLX.h"
#include "main/lx/UserCalendar.h"
#include "platform/net/Url.h"
#include "platform/text/TextCase.h"
#include "ui/DateInfo.h"

using platform::DisplayObject;
using platform::JsonValue;

namespace {

bool present(const JsonValue& value) {
    return !value.isNull();
}

}  // namespace

// A null or hidden part is never hit, so callers may pass a control the design lacks.
bool ExhibitInfo::hits(const std::shared_ptr<DisplayObject>& part, const platform::Point& point) {
    return part && part->visible() &&
           part->hitTestPoint(point.x, point.y, platform::HitTest::Shape);
}

// Anything but "OK", a body that is not JSON included, is a refusal.
bool ExhibitInfo::answeredOk(const std::string& body, bool strict) {
    std::optional<JsonValue> answer = JsonValue::parse(body);
    if (!answer || !(*answer)["data"].isString()) return false;
    const std::string data = (*answer)["data"].asString();
    // With strict only the exact text passes; otherwise "ok" and "Ok" count as well.
    return (strict ? data : platform::text::TextCase::upper(data)) == "OK";
}

// Home's controls win, then the page's own in a fixed order. The pointer is read afresh, so mUp
// can call this at release and compare the result with what was pressed.
std::shared_ptr<DisplayObject> ExhibitInfo::findButton() {
    if (auto found = Home::findButton()) return found;
    const platform::Point point = pointerOnStage();
    if (author_txt && hits(author_txt, point)) return author_txt;
    if (bottomBtn0 && hits(bottomBtn0, point)) return bottomBtn0;
    if (gallery_mc && hits(gallery_mc, point)) return gallery_mc;
    std::shared_ptr<DisplayObject> label;
    // The loop runs on after a match, so where labels overlap the last one made wins.
    for (const auto& view : authors_)
        if (hits(view, point)) label = view;
    return label;
}

void ExhibitInfo::mUp(platform::PointerEvent* event) {
    // Both values are copied before Home::mUp runs, so the tap is judged on the state at release
    // whatever the base class does to these fields.
    const std::shared_ptr<DisplayObject> pressed = selected_mc;
    const bool dragged = wasScrolled;
    // A press counts as a tap only if nothing scrolled and the release finds the same control;
    // pressing like_btn and letting go over share_btn does nothing here.
    const bool tapped = event && pressed && !dragged && findButton() == pressed;
    Home::mUp(event);
    if (tapped) handleTap(pressed);
}

void ExhibitInfo::reportNeedToLogin() {
    BMEvent event(BMEvent::NEED_TO_LOGIN, BMParams());
    dispatchEvent(event);
}

// Artist, gallery and artwork taps come first and work for guests; the five controls below them
// need a login token.
void ExhibitInfo::handleTap(const std::shared_ptr<DisplayObject>& control) {
    const bool guest = IndexLX::TOKEN.empty();
    const JsonValue item = record();
    const auto label = std::find(authors_.begin(), authors_.end(), control);
    if (label != authors_.end()) {
        // authors_ and authorIds_ are filled in step by makeArtistLabels, so the label's position
        // finds its id: the third label takes authorIds_[2]. The "-" placeholder carries no id and
        // so reports nothing.
        const JsonValue id = authorIds_[static_cast<std::size_t>(label - authors_.begin())];
        if (present(id)) {
            BMParams params;
            params.set("artist", id);
            report(params);
        }
        return;
    }
    if (control == gallery_mc) {
        if (recordHeld() && present(item["gallery"]["id"])) {
            BMParams params;
            params.set("gallery", item["gallery"]["id"]);
            report(params);
        }
        return;
    }
    if (control == panelBtn0 || control == bottomBtn0) {
        if (recordHeld()) {
            BMParams params;
            params.set("exhibit", item["id"]);
            report(params);
        }
        return;
    }
    const bool needsAccount = control == like_btn || control == addToMap_btn ||
                              control == removeFromMap_btn || control == share_btn ||
                              control == addToCalendar_btn;
    if (!needsAccount) return;
    // An empty token means a guest, who gets the login report before any check of the record.
    if (guest) {
        reportNeedToLogin();
        return;
    }
    if (control == like_btn) {
        likeTap();
    } else if (control == addToMap_btn) {
        // Event ids never reach the exhibit routes, the map editor's included.
        if (!isEvent() && recordHeld() && Records::numericId(item["id"])) {
            BMParams params;
            params.set("addToMap", JsonValue(true));
            params.set("exhibit", JsonValue(*Records::numericId(item["id"])));
            report(params);
        }
    } else if (control == removeFromMap_btn) {
        removeTap();
    } else if (control == share_btn) {
        const JsonValue artists = item["artists"];
        // Only the first artist is shared, and without a gallery object or that artist's name
        // nothing is reported.
        const JsonValue first = artists[std::size_t{0}];
        if (recordHeld() && item["gallery"].isObject() && first.isObject() &&
            present(first["name"])) {
            BMParams params;
            params.set("share", JsonValue(true));
            params.set("id", item["id"]);
            params.set("title", item["title"]);
            params.set("gallery", item["gallery"]["title"]);
            params.set("artist", first["name"]);
            report(params);
        }
    } else if (control == addToCalendar_btn) {
        calendarTap();
    }
}

// Fills the record's id into the template and starts the POST. Callers store the returned loader
// and attach their handlers to it afterwards.
std::shared_ptr<platform::HttpLoader> ExhibitInfo::post(const std::string& urlTemplate) {
    const std::string url =
        platform::Url::fill(urlTemplate, "[id]", Records::idText(record()["id"]));
    auto loader = platform::HttpLoader::create();
    loader->load(tokenRequest(url, platform::HttpMethod::Post));
    return loader;
}

void ExhibitInfo::likeTap() {
    // Event ids never reach the exhibit routes.
    if (isEvent()) return;
    const bool wanted = !liked_;
    if (likePath_.empty() || unlikePath_.empty() || !recordHeld()) return;
    removeLikeLoader();
    // liked_ changes at once but the icon waits for the answer. A second tap while a like is out
    // thus closes that request and sends the unlike: liked_ goes false, true, false.
    liked_ = wanted;
    likeLoader_ = post(wanted ? likePath_ : unlikePath_);
    // The raw pointer serves only as an identity mark and is not dereferenced: an answer from a
    // loader that has since been replaced or dropped is ignored.
    const platform::HttpLoader* loader = likeLoader_.get();
    likeLoader_->onComplete([this, loader, wanted](const platform::HttpCompleteEvent& event) {
        if (likeLoader_.get() == loader) likeAnswered(wanted, event.text());
    });
    likeLoader_->onError([this, loader, wanted](const platform::HttpErrorEvent&) {
        if (likeLoader_.get() == loader) likeFailed(wanted);
    });
}

void ExhibitInfo::likeAnswered(bool wanted, const std::string& body) {
    likeLoader_.reset();
    if (!answeredOk(body)) {
        likeFailed(wanted);
        return;
    }
    tintLikeIcon(wanted);
    if (!wanted) return;
    JsonValue parameters = JsonValue::object();
    parameters.set("id", record()["id"]);
    parameters.set("name", record()["title"]);
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::LIKE_EXHIBIT, parameters);
}

void ExhibitInfo::likeFailed(bool wanted) {
    likeLoader_.reset();
    // Puts back the state from before the tap: a failed like has wanted true, so liked_ returns to
    // false. A refusal in likeAnswered takes the same path.
    liked_ = !wanted;
    tintLikeIcon(liked_);
}

void ExhibitInfo::removeLikeLoader() {
    if (likeLoader_) likeLoader_->close();
    likeLoader_.reset();
}

void ExhibitInfo::removeMapLoader() {
    if (mapLoader_) mapLoader_->close();
    mapLoader_.reset();
}

void ExhibitInfo::removeTap() {
    if (isEvent()) return;
    // Both map paths must be set, although only removeMapPath_ is posted here.
    if (addMapPath_.empty() || removeMapPath_.empty() || !recordHeld()) return;
    // The dimmed buttons take no taps while the removal is out: a second tap sends nothing.
    if (mapLoader_) return;
    removeMapLoader();
    // Both outcomes, mapAnswered and mapFailed, turn the buttons on again; a new way out of the
    // request must do so too.
    enableMapButtons(false);
    mapLoader_ = post(removeMapPath_);
    const platform::HttpLoader* loader = mapLoader_.get();
    mapLoader_->onComplete([this, loader](const platform::HttpCompleteEvent& event) {
        if (mapLoader_.get() == loader) mapAnswered(event.text());
    });
    mapLoader_->onError([this, loader](const platform::HttpErrorEvent&) {
        if (mapLoader_.get() == loader) mapFailed();
    });
}

void ExhibitInfo::mapAnswered(const std::string& body) {
    mapLoader_.reset();
    // Done before the answer is judged, so a refusal leaves the buttons usable and their
    // visibility unchanged.
    enableMapButtons(true);
    if (!answeredOk(body)) return;
    if (addToMap_btn) addToMap_btn->setVisible(true);
    if (removeFromMap_btn) removeFromMap_btn->setVisible(false);
    BMEvent event(BMEvent::MAP_LOADED, BMParams());
    dispatchEvent(event);
}

void ExhibitInfo::mapFailed() {
    mapLoader_.reset();
    enableMapButtons(true);
}

void ExhibitInfo::calendarTap() {
    if (!recordHeld()) return;
    const JsonValue item = record();
    const FormattedDate opening = DateInfo::formatDate(item["opening_date"].asString());
    // An entry needs a start.
    if (!opening.date) return;
    const FormattedDate closing = DateInfo::formatDate(item["closing_date"].asString());
    // Constructing the object makes the entry. The closing date is passed on as parsed, since only
    // the opening date is required.
    UserCalendar(opening.date, closing.date, item);
}
