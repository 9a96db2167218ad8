/*
 * Receives the reports that pages and pop-ups send to the controller and turns them into page
 * openings, links, pop-ups or top bar changes. A router reads a type, code or key from the
 * BMParams and calls the matching opener; a value it does not know does nothing. Where an exhibit
 * is opened from the calendar, the map or a tour, the origin is set on the exhibit page before the
 * opener runs. On Home the arrival pop-ups form a chain: the featured exhibit comes first, then
 * the art hunt data is loaded, then its window is queued. Delayed steps check again that the
 * controller is alive and Home is current.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "main/ConfigDocument.h"
#include "main/FlurryAnalytics.h"
#include "main/Later.h"
#include "main/Records.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "platform/device/Services.h"
#include "platform/device/UrlOpener.h"
#include "platform/net/Url.h"

using platform::JsonValue;
using platform::Url;

// The routers of the detail, profile, calendar, map and more pages, and the controller's other
// reports (arrival pop-ups, art hunt, menus, bar buttons).

namespace {

// A missing parameter reads as empty text, which matches none of the names the routers compare
// with.
std::string textOf(const BMParams& params, const char* name) {
    return params.string(name).value_or(std::string());
}

}  // namespace

void MainLX::openLink(const std::string& url) {
    // Only http, https, mailto and tel links leave the app.
    platform::Services::urlOpener()->open(url);
}

// The keys are tested in order and the first match wins, so a report with an address opens the map
// link even if it also carries a galleryID.
void MainLX::ginfoPointSelect(const BMParams& params) {
    if (params.has("address")) {
        openLink(
            Url::fill(key("google-map", "src"), "[address]", params.json("address").asString()));
    } else if (params.isTrue("likeGallery")) {
        // A true result means that the user has to log in first, so the visit is not sent.
        if (needToLogin()) return;
        const JsonValue data = params.json("data");
        JsonValue paths = JsonValue::object();
        paths.set("visitedPath", urlFor("gallery-info", "visit-src", data["id"]));
        ghome_mc->visitGallery(data, paths);
    } else if (params.has("galleryID")) {
        // This gallery page was opened from the gallery's home, so going back reaches it without
        // putting a second copy on the way.
        if (galleryInfo_mc->fromPage() == PageId::GALLERY_HOME) {
            backClick();
            return;
        }
        // The id becomes part of an URL, so it is percent-encoded before it replaces "[id]" in the
        // copy of the section.
        const std::string id = Url::percentEncode(Records::idText(params.json("galleryID")));
        const platform::XmlNode copy =
            ConfigDocument::copyReplacingFirst(section("galleries-list"), "[id]", id);
        JsonValue record = params.json("data");
        // The fields below are set on an object, so missing or odd data is replaced by an empty
        // one and the page still gets its config.
        if (!record.isObject()) record = JsonValue::object();
        record.set("config", copy.childText("point-src"));
        record.set("html-title", record["title"]);
        goGalleryHome(record);
    }
}

void MainLX::profilePointSelect(const BMParams& params) {
    const JsonValue data = params.json("data");
    const JsonValue dataType = data["fullData"]["dataType"];
    // A report about a single record is settled here. The return also covers kinds not listed
    // above it, so the list types below are read only when there is no dataType text.
    if (dataType.isString()) {
        const std::string kind = dataType.asString();
        if (kind == "artwork") goWorkInfoByID(data["id"]);
        if (kind == "gallery") goGalleryInfoByID(data["id"]);
        if (kind == "exhibit") goExhibitInfoByID(data["id"]);
        return;
    }
    const std::string type = textOf(params, "type");
    const platform::XmlNode path = params.node("path");
    if (type == "my-art") {
        goMyWorks(path);
    } else if (type == "my-galleries") {
        goMyGalleries(path);
    } else if (type == "my-exhibits") {
        goMyExhibits(path);
    } else if (type == "my-tour") {
        goMyTour(path);
    } else if (type == "notes-requires") {
        // Both lists arrive under "notes-requires"; any listType other than "notes-type" leads to
        // the inquiries.
        if (textOf(params, "listType") == "notes-type") {
            goNotesList(Content::Rebuild, Direction::Forward, "notes-type");
        } else {
            goMyInquiries();
        }
    }
}

void MainLX::calendarPointSelect(const BMParams& params) {
    const JsonValue item = params.json("conf");
    exhibitInfo_mc->setFromPage(PageId::CALENDAR);
    if (params.isTrue("event")) {
        goEventInfoByID(item["id"]);
    } else {
        goExhibitInfoByID(item["id"]);
    }
}

void MainLX::mapPinSelected(const BMParams& params) {
    const std::string type = textOf(params, "type");
    if (type == "gallery-info") {
        goGalleryInfoByID(params.json("id"));
    } else if (type == "exhibit-info") {
        // The regular and the shared map are the same page in two states, so the origin has to
        // record the state as well as the page.
        exhibitInfo_mc->setFromPage(gmap_mc->getState() == GalleriesMap::REGULAR_STATE
                                        ? PageId::FROM_MAP_REGULAR
                                        : PageId::FROM_MAP_SHARED);
        goExhibitInfoByID(params.json("id"));
    } else if (type == "exhibits-list") {
        // The map is hidden before the exhibit list is shown, and mapSelectorClose brings it back
        // once the list is closed.
        gmap_mc->hideMap();
        mapSelector_mc->build(section("map"), true);
        JsonValue shared = JsonValue::object();
        shared.set("id", params.json("id"));
        shared.set("title", params.json("title"));
        mapSelector_mc->showExhibits(shared);
    } else if (type == "gallery") {
        goGalleryHome(params.json("data")["fullData"]);
    }
}

void MainLX::mapPointSelect(const BMParams& params) {
    const std::string code = textOf(params, "code");
    if (code == "share-map") {
        JsonValue map = JsonValue::object();
        map.set("code", code);
        map.set("id", params.json("id"));
        map.set("title", params.json("title"));
        listClick(nullptr, "share-map", map);
    } else if (code == "exhibit") {
        exhibitInfo_mc->setFromPage(gmap_mc->getState() == GalleriesMap::REGULAR_STATE
                                        ? PageId::FROM_MAP_REGULAR
                                        : PageId::FROM_MAP_SHARED);
        goExhibitInfoByID(params.json("data")["id"]);
    }
}

void MainLX::morePointSelect(const BMParams& params) {
    const std::string id = textOf(params, "id");
    if (id == "about") {
        goAbout();
    } else if (id == "privacy") {
        openLink(conf_.childText("privacy-link"));
    } else if (id == "share-facebook" || id == "share-twitter") {
        listClick(nullptr, id);
    }
}

void MainLX::galleriesNearHandler(const BMParams& params) {
    // A report without a numeric gallery_id is ignored.
    if (params.number("gallery_id")) goGalleryInfoByID(params.json("gallery_id"));
}

void MainLX::tourInfoPointSelect(const BMParams& params) {
    if (params.has("exhibit")) {
        exhibitInfo_mc->setFromPage(PageId::TOUR_INFO);
        goExhibitInfoByID(params.json("exhibit")["id"]);
    } else if (params.has("gallery")) {
        goGalleryInfoByID(params.json("gallery")["id"]);
    } else if (params.has("tour")) {
        gmap_mc->setFromPage(PageId::TOUR_INFO);
    }
}

void MainLX::temInfoLoaded() {
    // Cleared ahead of the early returns, so the flag is reset whichever way this call ends.
    featuredTookArrival_ = false;
    if (!featuredExhibits_mc || hscroll_ != PageId::HOME) return;
    if (hscrolling_) {
        // An answer during the slide to Home is shown when the slide is over, after the delay
        // the arrival gave; close-all (a delay below 0) drops it.
        const double delay = featuredExhibits_mc->showDelay();
        if (delay < 0) return;
        std::weak_ptr<EventDispatcher> alive = weak_from_this();
        // Waits for the longer of the arrival's delay and a full slide, then runs this method
        // again from the top. All conditions are therefore checked afresh, and if another slide is
        // under way by then the wait is queued again.
        Later::run(&featuredShowKey_, std::max(delay, HSCROLL_TIME), [this, alive] {
            if (!alive.expired()) temInfoLoaded();
        });
        return;
    }
    if (!featuredExhibits_mc->dataLoaded() || featuredExhibits_mc->wasLaunched()) return;
    // Another arrival pop-up took this arrival; the featured exhibit waits for the next.
    if (tempInfo_mc && tempInfo_mc->visible()) return;
    // Marked before showMe(), so a further report stops at the wasLaunched() check above and does
    // not show the exhibit twice.
    featuredExhibits_mc->setWasLaunched(true);
    featuredExhibits_mc->showMe();
}

void MainLX::temPointClosed() {
    // Pop-ups hidden by closePossiblePopups make way for another page, not for the announcement.
    if (closingPopups_) return;
    // The art hunt window follows only once: arthuntDataLoaded sets this mark as soon as it queues
    // the window.
    if (arthuntData_mc->wasLaunched()) return;
    if (!arthuntData_mc->dataLoaded()) {
        // Its "info-loaded" runs the announcement step later.
        arthuntData_mc->loadGameInfo();
    } else {
        arthuntDataLoaded();
    }
}

void MainLX::arthuntDataLoaded(double delay) {
    // The game button is brought up to date even when Home is not current, which is why this comes
    // before the return below.
    artHome_->enableGameButton(arthuntData_mc->hasGame());
    if (hscroll_ != PageId::HOME || !arthuntData_mc->hasGame()) return;
    // Marked at once so that a second report does not queue a second window; shown only if
    // Home is still on screen when the delay is over.
    arthuntData_mc->setWasLaunched(true);
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    Later::run(&arthuntShowKey_, delay, [this, alive] {
        if (alive.expired() || hscroll_ != PageId::HOME) return;
        // The token is read when the delay is over, not when the window is queued, so a login made
        // in between leads to the intro.
        const int window = IndexLX::TOKEN.empty() ? ArthuntMultiwindows::NEED_TO_LOGIN
                                                  : ArthuntMultiwindows::INTRO;
        arthuntData_mc->showWindow(window, false, 0);
    });
}

// Carries on from the window that arthuntDataLoaded chose: the intro leads to the art hunt page,
// the other one to the login check.
void MainLX::arthuntDataWinClosed(const BMParams& params) {
    const std::string code = textOf(params, "code");
    if (code == "intro") {
        goArthuntData();
    } else if (code == "need-to-login") {
        needToLogin();
    }
}

void MainLX::arthuntDataCame(const BMParams& params) {
    if (!params.isTrue("arthunt")) return;
    const JsonValue data = params.json("data");
    const std::optional<long long> hunted = wholeCount(data["artworks_hunted"]);
    const std::optional<long long> count = wholeCount(data["artworks_count"]);
    // A count that cannot be read says nothing about the progress.
    if (!hunted || !count) return;
    // With 3 hunted out of 10 the window reads "3 OF 10"; with 10 out of 10 the other branch shows
    // FOUND_ALL.
    if (*hunted < *count) {
        arthuntWindows_mc->setInfo(
            ArthuntMultiwindows::FOUND_ONE,
            "<font size='75'>" + std::to_string(*hunted) + " OF " + std::to_string(*count));
        arthuntWindows_mc->showWindow(ArthuntMultiwindows::FOUND_ONE, 0.2);
    } else {
        arthuntWindows_mc->showWindow(ArthuntMultiwindows::FOUND_ALL, 0.2);
    }
}

// Accepts a JSON number or a text holding a whole number and gives nullopt for everything else, so
// callers can tell an unreadable count from a real 0.
std::optional<long long> MainLX::wholeCount(const JsonValue& value) {
    if (value.isNumber()) {
        const double number = value.asNumber();
        // Rejects NaN, infinities, fractions such as 2.5 and sizes above 1e15. Within that limit a
        // double holds whole numbers exactly and the cast to long long cannot overflow.
        if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 1e15)
            return std::nullopt;
        return static_cast<long long>(number);
    }
    if (!value.isString()) return std::nullopt;
    const std::string text = value.asString();
    long long whole = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    // The whole text must be used up: "12" gives 12, while "12a" stops early and is refused, as
    // are a leading space or plus sign and a number too large for long long.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return whole;
}

void MainLX::ghomeLoaded(const BMParams& params) {
    // Only a report of a liked gallery changes the gallery page's visited mark.
    if (!params.isTrue("liked")) return;
    galleryInfo_mc->markVisited(static_cast<int>(params.json("id").asInt(-1)));
}

void MainLX::exhibitMapChanged() {
    gmap_mc->updateMarkers();
    // The exhibit page changed the maps behind the editor's back: its marks are stale.
    forgetUserMaps();
}

void MainLX::forgetUserMaps() {
    // Hidden first: no invisible modal layer stays behind to take every touch.
    mapSelector_mc->hideMe();
    mapSelector_mc->setExhibit(-1);
}

void MainLX::mapsListChanged() {
    gmap_mc->customMapsChanged();
}

void MainLX::mapSelectorClose() {
    // Undoes the hideMap() of mapPinSelected. The page is checked because the selector may close
    // while another page is current, where the map must stay hidden.
    if (hscroll_ == PageId::MAP) gmap_mc->showMap();
}

void MainLX::mapLoadedHandler() {
    artHome_->showMap(0.5);
    near_mc->showGalleries(true);
}

void MainLX::tourRequestCompleted() {
    // Moves as a step back, since the request page is finished with at this point.
    goTours(Direction::Back);
}

void MainLX::registrationPointSelected(const BMParams& params) {
    // Show is passed so that goAbout also brings up the top bar.
    if (textOf(params, "code") == "currator") goAbout(Direction::Forward, TopBarEntry::Show);
}

void MainLX::menuOpened(const BMParams& params) {
    // With noList set, the report leaves the list button as it is.
    if ((hscroll_ == PageId::HOME || hscroll_ == PageId::GALLERY_HOME) &&
        !params.isTrue("noList")) {
        topLX_->listButton2(false);
    }
}

void MainLX::menuClosed() {
    if (hscroll_ == PageId::HOME) topLX_->listButton2(true);
}

void MainLX::homeClick(const std::string& type) {
    if (type == Top::HOME) {
        goHome(Direction::Back);
    } else if (type == TopLX::PROFILE) {
        // The profile needs a logged-in user; when needToLogin() returns true, the opening ends
        // here.
        if (needToLogin()) return;
        goProfile();
    } else if (type == TopLX::BOT) {
        FlurryAnalytics::getInstance().logEvent(FlurryCodes::ACCESS_BOT);
        openLink(conf_.childText("bot-link"));
    } else if (type == TopLX::LIKE) {
        // Passes null values, unlike ginfoPointSelect, which hands over the gallery's data and its
        // visit path.
        ghome_mc->visitGallery(JsonValue(), JsonValue());
    }
}

void MainLX::bottomClick(const std::string& type) {
    if (type == "map") {
        goNear();
    } else if (type == "info") {
        // Home is reached as a step back, the same direction homeClick uses.
        goHome(Direction::Back);
    }
}
