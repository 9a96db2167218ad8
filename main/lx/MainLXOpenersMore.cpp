/*
 * Opens the art app's list, notes, search, tour, map and about pages. An opener usually returns
 * early if hscroll_ already names its page, fills the page object, asks slide() to move there, and
 * sets the top bar only when slide() returns true. Where the page keeps its origin,
 * setFromPage(hscroll_) runs before slide(), so the stored value is the page that was current when
 * the opener was called. The functions that take a record id build an URL or record from it and
 * hand it to the opener for that kind of page.
 */
#include "main/ConfigDocument.h"
#include "main/Records.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "platform/net/Url.h"

using platform::JsonValue;
using platform::Url;
using platform::XmlNode;

// The openers of the personal lists, notes, search, tours and map pages, and the openers by
// record id.

void MainLX::goMyWorks(const XmlNode& config, Direction way) {
    if (hscroll_ == PageId::MY_WORKS) return;
    // A given config always rebuilds the list. Without one, a forward move reloads it, while a
    // move back leaves the page exactly as the user left it.
    if (!config.isNull()) {
        myWorks_mc->reset();
        myWorks_mc->build(config, "my-works", ObjectsList::MIDDLE_ALIGN);
    } else if (way != Direction::Back) {
        myWorks_mc->reload();
    }
    // By this point the page has already been filled, so a refused slide leaves new content behind
    // but keeps the top bar matching the page on screen.
    if (!slide(PageId::MY_WORKS, way)) return;
    standardTop(17);
}

// Follows the same three cases as goMyWorks: rebuild from a config, reload when going forward
// without one, keep the content when going back.
void MainLX::goMyGalleries(const XmlNode& config, Direction way) {
    if (hscroll_ == PageId::MY_GALLERIES) return;
    if (!config.isNull()) {
        myGalleries_mc->reset();
        myGalleries_mc->build(config, "my-galleries");
    } else if (way != Direction::Back) {
        myGalleries_mc->reload();
    }
    if (!slide(PageId::MY_GALLERIES, way)) return;
    standardTop(18);
}

void MainLX::goMyExhibits(const XmlNode& config, Direction way) {
    if (hscroll_ == PageId::MY_EXHIBITS) return;
    if (!config.isNull()) {
        myExhibits_mc->reset();
        myExhibits_mc->build(config, "my-exhibits");
    } else if (way != Direction::Back) {
        myExhibits_mc->reload();
    }
    if (!slide(PageId::MY_EXHIBITS, way)) return;
    standardTop(28);
}

void MainLX::goMyTour(const XmlNode& config, Direction way) {
    if (hscroll_ == PageId::MY_TOUR) return;
    if (!config.isNull()) {
        myTour_mc->reset();
        myTour_mc->build(config, "my-tour");
    } else if (way != Direction::Back) {
        myTour_mc->reload();
    }
    if (!slide(PageId::MY_TOUR, way)) return;
    standardTop(33);
}

// Takes no config from the caller and reads its own section instead. Going back skips the whole
// block, so both the content and the origin stored by the earlier visit survive.
void MainLX::goMyInquiries(Direction way) {
    if (hscroll_ == PageId::MY_INQUIRIES) return;
    if (way != Direction::Back) {
        myInquiries_mc->reset();
        myInquiries_mc->build(section("my-inquiries"), "my-inquiries");
        myInquiries_mc->setFromPage(hscroll_);
    }
    if (!slide(PageId::MY_INQUIRIES, way)) return;
    standardTop(31);
}

void MainLX::goNotes(const JsonValue& source, Direction way) {
    if (hscroll_ == PageId::NOTES) return;
    notes_mc->buildNotes(source, section("notes"));
    if (!slide(PageId::NOTES, way)) return;
    standardTop(19);
}

// Here the content argument, not the direction, decides whether the list is rebuilt. The list type
// is set before build() so that the rebuild runs with the new type.
void MainLX::goNotesList(Content content, Direction way,
                         const std::optional<std::string>& listType) {
    if (hscroll_ == PageId::NOTES_LIST) return;
    notesList_mc->setFromPage(hscroll_);
    if (listType) notesList_mc->setListType(*listType);
    if (content != Content::Keep) {
        notesList_mc->reset();
        notesList_mc->build(section("notes-list"), "");
    }
    if (!slide(PageId::NOTES_LIST, way)) return;
    int title = 27;
    // An absent listType compares unequal to both texts, so the title stays 27; "notes-type" gives
    // 30 and "requires-type" gives 31.
    if (listType == "notes-type") title = 30;
    if (listType == "requires-type") title = 31;
    standardTop(title);
}

void MainLX::goSearchInfo(const std::string& id, Direction way) {
    // Built before the check for the current page, so asking for another id while this page is
    // already open still replaces its content.
    searchInfo_mc->build(Url::fill(key("search-info", "point-src"), "[id]", id));
    if (hscroll_ == PageId::SEARCH_INFO) return;
    if (!slide(PageId::SEARCH_INFO, way)) return;
    standardTop(10);
}

void MainLX::goTourInfo(const std::string& path, Direction way) {
    if (hscroll_ == PageId::TOUR_INFO) return;
    tourInfo_mc->setFromPage(hscroll_);
    // An empty path opens the page with whatever it was last built with.
    if (!path.empty()) tourInfo_mc->build(path);
    if (!slide(PageId::TOUR_INFO, way)) return;
    standardTop(21);
}

void MainLX::goTours(Direction way) {
    if (hscroll_ == PageId::TOURS) return;
    // Built in every direction, Back included, so tourRequestCompleted also gets a freshly built
    // list.
    tours_mc->build(conf_.childText("server"), section("tours"));
    if (!slide(PageId::TOURS, way)) return;
    standardTop(22);
}

void MainLX::goSearch(Direction way) {
    if (hscroll_ == PageId::SEARCH) return;
    search_mc->setFromPage(hscroll_);
    search_mc->build(section("search-data"), "search");
    if (!slide(PageId::SEARCH, way)) return;
    topLX_->titleNum(23);
    topLX_->enableQuestionButton(false);
    topLX_->enableHomeButton(false);
    topLX_->enableAvatar(false);
    topLX_->enableBackButton(true);
}

void MainLX::goGalleryMap(int mapSection, double latitude, double longitude, Direction way) {
    if (hscroll_ == PageId::MAP) return;
    gmap_mc->shareMap(-1);
    gmap_mc->setState(GalleriesMap::REGULAR_STATE);
    // The map is built once the slide has ended.
    gmap_mc->build(section("map"), HSCROLL_TIME);
    // Sections count from 0; the value -1 means that the caller has no preference, and setSection
    // is not called.
    if (mapSection > -1) gmap_mc->setSection(mapSection);
    if (!slide(PageId::MAP, way)) return;
    standardTop(24);
}

void MainLX::goShareGalleryMap(int mapId, Direction way) {
    gmap_mc->setState(GalleriesMap::SHARE_STATE);
    if (mapId > -1) gmap_mc->shareMap(mapId);
    gmap_mc->build(section("map"), HSCROLL_TIME);
    // When the map is already current the slide is skipped, not treated as a failure, so the top
    // bar below still changes to its sharing form.
    if (hscroll_ != PageId::MAP && !slide(PageId::MAP, way)) return;
    topLX_->titleNum(36);
    topLX_->enableQuestionButton(false);
    topLX_->enableHomeButton(false);
    topLX_->enableAvatar(false);
    topLX_->enableBackButton(true);
}

void MainLX::goGalleriesNear(Direction way) {
    // An unknown coordinate becomes empty text, so its placeholder is still replaced and does not
    // stay in the URL.
    auto coordinate = [](const std::optional<double>& value) {
        return value ? Url::decimal(*value) : std::string();
    };
    std::string url = key("galleries-near", "src");
    url = Url::fill(url, "[lat]", coordinate(geoData_.latitude));
    url = Url::fill(url, "[lng]", coordinate(geoData_.longitude));
    url = Url::fill(url, "[token]", IndexLX::TOKEN);
    galleriesNear_mc->build(url);
    galleriesNear_mc->showMe();
}

void MainLX::goMore(Direction way) {
    if (hscroll_ == PageId::MORE) return;
    if (!slide(PageId::MORE, way)) return;
    standardTop(29);
}

void MainLX::goAbout(Direction way, TopBarEntry topBar) {
    if (hscroll_ == PageId::ABOUT) return;
    about_mc->setFromPage(hscroll_);
    about_mc->build(section("about"));
    if (!slide(PageId::ABOUT, way)) return;
    topLX_->titleNum(-1);
    // registrationPointSelected passes Show to have the bar brought up as well; other callers
    // leave its visibility alone.
    if (topBar == TopBarEntry::Show) topLX_->showMe();
    topLX_->enableQuestionButton(false);
    topLX_->enableHomeButton(false);
    topLX_->enableAvatar(false);
    topLX_->enableBotAvatar(false);
    topLX_->noBackground(true);
}

void MainLX::goTourRequest(int tourId, const std::string& tourName, Direction way) {
    if (hscroll_ == PageId::TOUR_REQUEST) return;
    // Id 0 counts as a real tour. A negative id opens the page without building it, which keeps
    // the form of the last tour.
    if (tourId >= 0) {
        tourRequest_mc->build(tourId, tourName, conf_.childText("server"), section("tours"));
    }
    if (!slide(PageId::TOUR_REQUEST, way)) return;
    standardTop(34);
}

void MainLX::goArthuntData(Direction way) {
    if (hscroll_ == PageId::ARTHUNT) return;
    if (!slide(PageId::ARTHUNT, way)) return;
    standardTop(35);
}

void MainLX::goExhibitInfoByID(const JsonValue& id) {
    goExhibitInfo(urlFor("exhibits", "point-src", id));
}

void MainLX::goEventInfoByID(const JsonValue& id) {
    goEventInfo(urlFor("events", "point-src", id));
}

void MainLX::goTourInfoByID(const JsonValue& id) {
    goTourInfo(urlFor("tours", "point-src", id));
}

void MainLX::goWorkInfoByID(const JsonValue& id) {
    goWorkInfo(workRecord(urlFor("works-list", "point-src", id), id));
}

void MainLX::goGalleryInfoByID(const JsonValue& id, Direction way, std::optional<bool> paid) {
    const std::string url = urlFor("gallery-info", "search-point-src", id);
    // The URL built from the id takes the place of "[point-path]" in a copy of the section, and
    // goGalleryInfo receives that copy as its config.
    goGalleryInfo(ConfigDocument::copyReplacingFirst(section("gallery-info"), "[point-path]", url),
                  std::nullopt, way, paid);
}

void MainLX::tempPopupLink(const std::string& text) {
    const std::string prefix = "exhibit-";
    // For "exhibit-42" the first 8 characters match and "42" goes on as the id. Text shorter than
    // the prefix is simply unequal, since compare() stops at the end of the text.
    if (text.compare(0, prefix.size(), prefix) != 0) return;
    const std::optional<std::int64_t> id =
        Records::numericId(JsonValue(text.substr(prefix.size())));
    if (!id) return;
    exhibitInfo_mc->setFromPage(PageId::HOME);
    goExhibitInfoByID(JsonValue(*id));
}
