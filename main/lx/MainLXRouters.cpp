/*
 * Turns the reports of tapped points on pages and overlays into navigation or an overlay. Each
 * router reads a code or type from the report and runs at most one action: the first branch that
 * matches wins, so the order of the tests is part of the behaviour. A target page is told which
 * page it was opened from before it is opened. Targets are opened either by id or by an address
 * built from the configuration, and where a list has to be narrowed the router passes on a derived
 * configuration section.
 */
#include "main/ConfigDocument.h"
#include "main/Index.h"
#include "main/Records.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "platform/net/Url.h"

using platform::JsonValue;
using platform::Url;
using platform::XmlNode;

// The routers of the pages' "point-select" reports. Ids and codes are compared as exact text, and
// only text matches a code: a numeric id never opens what a code would. A report that matches no
// row does nothing.

namespace {

// The listed keys of a report as one JSON record, for the share and note builders.
JsonValue recordOf(const BMParams& params, std::initializer_list<const char*> keys) {
    // A key the report lacks is left out, not stored as null: a share without an artist gives a
    // record with just the other keys.
    JsonValue record = JsonValue::object();
    for (const char* name : keys) {
        if (params.has(name)) record.set(name, params.json(name));
    }
    return record;
}

// A missing text becomes an empty string, which equals none of the types tested below, so such a
// report falls through every branch.
std::string textOf(const BMParams& params, const char* name) {
    return params.string(name).value_or(std::string());
}

}  // namespace

// Codes of fixed rows and names of record rows share this one chain. The record is examined once
// at the top, but only the branches that open a record look at the result.
void MainLX::homePointSelect(const BMParams& params) {
    const std::optional<std::string> id = params.string("id");
    if (!id) return;
    const JsonValue data = params.json("data");
    // A report without a record counts as locked, so the view rows do nothing for it, while rows
    // such as "all-exhibits" still work.
    const bool unlocked = !data.isNull() && !Records::isLocked(data);
    if (*id == "0" || *id == "11") {
        goSearch();
    } else if (*id == "1" || *id == "2") {
        goNear();
    } else if (*id == "3") {
        goCalendar();
    } else if (*id == "4") {
        goFeatures();
    } else if (*id == "5") {
        openMapUnlessLocationMuted();
    } else if (*id == "6") {
        goGalleries(Direction::Forward, GalleryList::Directory);
    } else if (*id == "7") {
        // Without a token goArthuntData is skipped and arthuntDataLoaded is called directly with
        // 0. It is the same handler that the page's own INFO_LOADED report reaches.
        if (!IndexLX::TOKEN.empty()) {
            goArthuntData();
        } else {
            arthuntDataLoaded(0);
        }
    } else if (*id == "view-exhibit") {
        if (!unlocked) return;
        // The origin must be set before the page opens, because its back row depends on it.
        exhibitInfo_mc->setFromPage(PageId::HOME);
        goExhibitInfoByID(data["id"]);
    } else if (*id == "view-gallery") {
        // The "misc" item takes precedence over "data". If it is present but locked, nothing
        // opens, even when "data" is unlocked. The gallery itself is the item's "fullData",
        // whereas "data" is passed whole.
        if (params.has("misc")) {
            const JsonValue item = params.json("misc");
            if (!Records::isLocked(item)) goGalleryHome(item["fullData"]);
        } else if (unlocked) {
            goGalleryHome(data);
        }
    } else if (*id == "view-art") {
        if (unlocked) goWorkInfoByID(data["id"]);
    } else if (*id == "view-tour") {
        if (unlocked) goTourInfoByID(data["id"]);
    } else if (*id == "all-exhibits" || *id == "all-featured") {
        goExhibits(section("exhibits"));
    } else if (*id == "all-galleries") {
        goGalleries();
    } else if (*id == "all-tours") {
        goTours();
    } else if (*id == "curator") {
        goAbout();
    }
}

// Serves both the gallery cover and the top bar. A nested "info" record of type exhibit or artist
// is handled first and ends the call; with any other type, or no object there, the "id" code
// decides.
void MainLX::ghomePointSelect(const BMParams& params) {
    const JsonValue info = params.json("info");
    if (info.isObject()) {
        const std::string type = info["type"].asString();
        if (type == "exhibit") {
            exhibitInfo_mc->setFromPage(PageId::GALLERY_HOME);
            goExhibitInfoByID(info["id"]);
            return;
        }
        if (type == "artist") {
            artistInfo_mc->setFromPage(PageId::GALLERY_HOME);
            // Unlike goExhibitInfoByID, goArtistInfo takes an address, so the id is first turned
            // into one with the "point-src" entry of the artists section.
            goArtistInfo(urlFor("artists", "point-src", info["id"]));
            return;
        }
    }
    const std::optional<std::string> id = params.string("id");
    if (!id) return;
    const int galleryId = ghome_mc->getID();
    const JsonValue& gallery = ghome_mc->galleryData();
    const std::string galleryIdText = std::to_string(galleryId);
    if (*id == "0") {
        // Gallery ids start at 0 here; a negative id means that no gallery is set, and the row
        // then does nothing. The same test guards the calendar row.
        if (galleryId > -1) {
            goArtists(
                ConfigDocument::copyWithChild(section("artists"), "gallery-id", galleryIdText));
        }
    } else if (*id == "1") {
        // A true result ends the action before anything is changed. The guestbook and profile rows
        // use the same gate.
        if (needToLogin()) return;
        JsonValue paths = JsonValue::object();
        // The id replaces the placeholder in the configured address: with gallery 42, "visit/[id]"
        // would become "visit/42".
        paths.set("visitedPath", Url::fill(key("gallery-info", "visit-src"), "[id]",
                                           std::to_string(ghome_mc->galleryID())));
        ghome_mc->visitGallery(params.json("data"), paths);
    } else if (*id == "2") {
        goNear();
    } else if (*id == "3") {
        if (galleryId > -1) {
            const std::string src =
                Url::fill(key("calendar", "gallery-src"), "[gallery_id]", galleryIdText);
            // The calendar gets a section made for this gallery, where the home page calls
            // goCalendar without one.
            goCalendar(ConfigDocument::newSection("calendar", "src", src));
        }
    } else if (*id == "4") {
        if (needToLogin()) return;
        goGuestbook();
    } else if (*id == "5" || *id == "5-2") {
        // The address below needs the gallery's path, so nothing opens until the gallery record is
        // there.
        if (gallery.isNull()) return;
        goGalleryInfo(ConfigDocument::copyReplacingFirst(section("gallery-info"), "[point-path]",
                                                         gallery["path"].asString()));
    } else if (*id == "6") {
        // With a null report, listClick is told the action by name and given the record to share.
        if (!gallery.isNull()) listClick(nullptr, "share-gallery", gallery);
    } else if (*id == "7") {
        if (needToLogin()) return;
        goProfile();
    } else if (*id == "8") {
        // The registration is reset before it opens, here and in the next branch. The two rows
        // differ only in whether they also log out.
        register_mc->reset();
        goRegistration(LogOut::Yes, Direction::Back);
    } else if (*id == "9") {
        register_mc->reset();
        goRegistration(LogOut::No, Direction::Back);
    } else if (*id == "10") {
        goHome(Direction::Back);
    } else if (*id == "11") {
        goSearch();
    } else if (*id == "12") {
        cameraClick();
    }
}

// Shared by the temporary info page and the featured exhibits. The id sits inside "data", and an
// exhibit opened from here returns to the home page.
void MainLX::temPointSelect(const BMParams& params) {
    const std::string type = textOf(params, "type");
    const JsonValue id = params.json("data")["id"];
    if (type == "exhibit") {
        exhibitInfo_mc->setFromPage(PageId::HOME);
        goExhibitInfoByID(id);
    } else if (type == "gallery") {
        goGalleryInfoByID(id, Direction::Forward, false);
    } else if (type == "artwork") {
        goWorkInfoByID(id);
    }
}

// One router for the list pages and the art hunt page. The report's type tells the lists apart;
// eventType matters only for "my-tour". Rows carry a ready address in "pointPath" and their source
// record in "fullData", and each branch uses the one its target needs.
void MainLX::listPointSelect(const BMParams& params, const std::string& eventType) {
    const std::string type = textOf(params, "type");
    const JsonValue data = params.json("data");
    const JsonValue full = data["fullData"];
    const std::string pointPath = data["pointPath"].asString();
    if (type == "artists") {
        goArtistInfo(pointPath);
    } else if (type == "search") {
        // Search rows are mixed, so the kind comes from the record and not from the report. A
        // gallery opens by id; the other kinds get an address built from the id.
        const std::string kind = full["type"].asString();
        const JsonValue id = full["id"];
        if (kind == "gallery") {
            goGalleryInfoByID(id);
        } else if (kind == "exhibit") {
            exhibitInfo_mc->setFromPage(PageId::SEARCH);
            goExhibitInfo(urlFor("exhibits", "point-src", id));
        } else if (kind == "event") {
            exhibitInfo_mc->setFromPage(PageId::SEARCH);
            goEventInfo(urlFor("events", "point-src", id));
        } else if (kind == "artist") {
            artistInfo_mc->setFromPage(PageId::SEARCH);
            goArtistInfo(urlFor("artists", "point-src", id));
        } else if (kind == "tour") {
            goTourInfo(urlFor("tours", "point-src", id));
        } else if (kind == "artwork") {
            goWorkInfo(workRecord(urlFor("works-list", "point-src", id), id));
        }
    } else if (type == "tours") {
        goTourInfo(pointPath);
    } else if (type == "exhibits") {
        // The exhibits list also appears within the art hunt, and only then is the origin set
        // here.
        if (hscroll_ == PageId::ARTHUNT) exhibitInfo_mc->setFromPage(PageId::ARTHUNT);
        goExhibitInfo(pointPath);
    } else if (type == "galleries" || type == "my-galleries") {
        goGalleryInfoByID(full["id"]);
    } else if (type == "my-exhibits") {
        // The exhibit page's back row reads 18 as the my-exhibits list.
        exhibitInfo_mc->setFromPage(PageId::MY_GALLERIES);
        goExhibitInfoByID(full["id"]);
    } else if (type == "game-exhibits") {
        exhibitInfo_mc->setFromPage(PageId::ARTHUNT);
        // Here the id is at the top level of the report, not in "fullData".
        goExhibitInfoByID(params.json("id"));
    } else if (type == "my-tour") {
        // A pin and a row of the same tour report the same type, so the event type decides: the
        // pin opens the gallery map, the row opens the exhibit.
        if (eventType == BMEvent::PIN_SELECT) {
            gmap_mc->setFromPage(PageId::MY_TOUR);
            goGalleryMap(2);
        } else {
            exhibitInfo_mc->setFromPage(PageId::MY_TOUR);
            goExhibitInfoByID(full["id"]);
        }
    } else if (type == "features") {
        goFeatureInfo(pointPath);
    } else if (type == "works" || type == "my-works") {
        goWorkInfo(workRecord(pointPath, data["id"]));
    } else if (type == "my-inquiries") {
        // An inquiry need not concern an artwork; one without it opens nothing.
        if (full.has("artwork")) goWorkInfoByID(full["artwork"]["id"]);
    }
}

// The branches test which keys are present, and reports share keys, so the order matters.
// "addToMap" comes with "exhibit", which alone means the exhibit's works, and a share may carry
// "gallery" and "artist". Moving the flag tests down would open the wrong page.
void MainLX::exhibitInfoPointSelect(const BMParams& params) {
    if (params.isTrue("addToMap") && params.has("exhibit")) {
        // An exhibit that cannot be read as a number is passed as -1. The selector gets its
        // exhibit before it is built, and is shown last.
        mapSelector_mc->setExhibit(static_cast<int>(params.json("exhibit").asInt(-1)));
        mapSelector_mc->build(section("map"));
        mapSelector_mc->showMe();
    } else if (params.isTrue("share")) {
        listClick(nullptr, "share-exhibit", recordOf(params, {"id", "title", "gallery", "artist"}));
    } else if (params.has("video")) {
        playVideo(params.json("video").asString());
    } else if (params.has("artist")) {
        artistInfo_mc->setFromPage(PageId::EXHIBIT_INFO);
        goArtistInfo(urlFor("artists", "point-src", params.json("artist")));
    } else if (params.has("gallery")) {
        goGalleryInfoByID(params.json("gallery"));
    } else if (params.has("art")) {
        works_mc->setFromPage(PageId::EXHIBIT_INFO);
        // The value of "art" goes in as "artist-id", so this lists the works of an artist, while
        // the last branch filters the same list by exhibit.
        goWorks(ConfigDocument::copyWithChild(section("works-list"), "artist-id",
                                              Records::idText(params.json("art"))));
    } else if (params.has("exhibit")) {
        works_mc->setFromPage(PageId::EXHIBIT_INFO);
        goWorks(ConfigDocument::copyWithChild(section("works-list"), "exhibit-id",
                                              Records::idText(params.json("exhibit"))));
    }
}

void MainLX::artistInfoPointSelect(const BMParams& params) {
    if (params.has("video")) {
        playVideo(params.json("video").asString());
        return;
    }
    // The number only proves that the id is numeric; the text for the filter is made from the JSON
    // value itself. Reports sent by another object are ignored, except for a video, which is
    // handled above.
    const std::optional<double> artist = params.number("artist_id");
    if (!params.isFrom(artistInfo_mc.get()) || !artist) return;
    goWorks(ConfigDocument::copyWithChild(section("works-list"), "artist-id",
                                          Records::idText(params.json("artist_id"))));
}

void MainLX::workInfoPointSelect(const BMParams& params) {
    const std::string type = textOf(params, "type");
    if (type == "artist") {
        artistInfo_mc->setFromPage(PageId::WORK_INFO);
        goArtistInfo(urlFor("artists", "point-src", params.json("artist")));
    } else if (type == "notes") {
        // Only the named keys travel on, so a new field of the work page reaches the notes only
        // when it is added here.
        goNotes(recordOf(params, {"artist", "work", "path"}));
    } else if (type == "share") {
        listClick(nullptr, "share-artwork", recordOf(params, {"title", "artist"}));
    } else if (type == "gallery") {
        goGalleryInfoByID(params.json("gallery"), Direction::Forward, false);
    } else if (type == "zoom") {
        viewer_mc->loadImage(params.json("path").asString());
        viewer_mc->showMe();
    }
}

void MainLX::playVideo(const std::string& id) {
    // The player appears only if it accepted the id; otherwise the current page stays as it is.
    if (video_mc->loadYoutubeVideo(id)) video_mc->showMe();
}
