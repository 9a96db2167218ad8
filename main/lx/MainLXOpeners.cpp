/*
 * Opens the app's pages, each opener deciding whether to rebuild the page or show what it holds,
 * sliding it in through slide and dressing the top bar with standardTop. hscroll_ is read before
 * the slide, both to skip a page already showing and to record the origin that backClick later
 * follows. The top bar's sub mode selects between the app's own lists and those of one gallery. A
 * null configuration, an empty path or an absent record generally means keep the content.
 */
#include "main/ConfigDocument.h"
#include "main/FlurryAnalytics.h"
#include "main/Records.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "platform/net/Url.h"
#include "platform/text/TextCase.h"

using platform::JsonValue;
using platform::Url;
using platform::XmlNode;

// The openers of the registry's pages. Each returns at once when its page is on screen already,
// prepares the page, slides it in and then sets the top bar's look. An opener of a placeholder
// page stops at the refused slide.

namespace {

std::string escapeMarkup(const std::string& text) {
    // One pass over the input, so the ampersands of the entities it adds are not escaped again:
    // "R&B" grows from 3 to 7 bytes. Bytes of multi-byte characters match no case and are copied
    // unchanged.
    std::string escaped;
    for (const char character : text) {
        switch (character) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += character;
        }
    }
    return escaped;
}

}  // namespace

XmlNode MainLX::section(const char* name) const {
    return conf_.child(name);
}

std::string MainLX::key(const char* sectionName, const char* name) const {
    return conf_.child(sectionName).childText(name);
}

std::string MainLX::urlFor(const char* sectionName, const char* name, const JsonValue& id) const {
    return Url::fill(key(sectionName, name), "[id]", Records::idText(id));
}

JsonValue MainLX::workRecord(const std::string& path, const JsonValue& id) const {
    // Only the path and the ID vary by caller. The note, like, unlike and interested paths come
    // from the works-list section, whichever page the artwork is opened from.
    JsonValue record = JsonValue::object();
    record.set("path", path);
    record.set("work-id", id);
    record.set("note-path", key("works-list", "note-src"));
    record.set("like-path", key("works-list", "like-src"));
    record.set("unlike-path", key("works-list", "unlike-src"));
    record.set("interested-path", key("works-list", "interested-src"));
    return record;
}

bool MainLX::slide(int target, Direction way) {
    // Any result but a refusal counts as success, and the openers stop on false before touching
    // the bar, so a refused slide leaves the title of the current page in place.
    return scrollContent(target, false, {}, false, way) != Slide::Refused;
}

void MainLX::standardTop(int title) {
    // Called after an accepted slide. It also undoes what goGalleryHome leaves behind, as that
    // page turns the home button on.
    topLX_->titleNum(title);
    topLX_->enableQuestionButton(true);
    topLX_->enableHomeButton(false);
}

void MainLX::goGalleries(Direction way, GalleryList list) {
    if (hscroll_ == PageId::GALLERIES) return;
    const bool directory = list == GalleryList::Directory;
    if (way != Direction::Back) {
        galleries_mc->reset();
        // The stored value outlives this call: backClick reads it to restore the right list title,
        // and goGalleryInfo reads it to decide whether a gallery counts as paid.
        galleries_mc->setParam("paid", directory ? 0 : 1);
        galleries_mc->build(section(directory ? "galleries-directory-list" : "galleries-list"),
                            "galleries", ObjectsList::MIDDLE_ALIGN);
    }
    if (!slide(PageId::GALLERIES, way)) return;
    standardTop(directory ? 32 : 11);
}

void MainLX::goGalleryHome(const std::optional<JsonValue>& record, Direction way) {
    if (hscroll_ == PageId::GALLERY_HOME) return;
    // The slide comes first here, so a refusal leaves the sub mode, the flag and the gallery's
    // content untouched.
    if (!slide(PageId::GALLERY_HOME, way)) return;
    topLX_->setSubMode(true);
    topLX_->listButton2(true);
    _galleryHomeActivated = true;
    if (record) {
        // A copy is needed because the record is const and the visit address has to be added
        // before build sees it.
        JsonValue opened = *record;
        opened.set("visitedPath", urlFor("gallery-info", "visit-src", opened["id"]));
        ghome_mc->build(opened);
        // The server's title is text: upper-cased as text, then escaped for the HTML field.
        const std::string title = opened["html-title"].isString() ? opened["html-title"].asString()
                                                                  : opened["title"].asString();
        // The order matters: upper-casing after escaping would also change the entity names, and
        // the field would no longer read them as intended.
        topLX_->titleHTMLStr(escapeMarkup(platform::text::TextCase::upper(title)));
    } else {
        topLX_->titleHTMLStr(std::nullopt);
    }
    topLX_->enableHomeButton(true);
    topLX_->enableBackButton(false);
    topLX_->enableAvatar(true, TopLX::LEFT);
    topLX_->noListButton();
}

void MainLX::goArtists(const XmlNode& config, Direction way) {
    if (hscroll_ == PageId::ARTISTS) return;
    const bool galleryMode = topLX_->subMode();
    // Two cases rebuild: no configuration outside a gallery, if checkConfig agrees, and a given
    // configuration inside one. The other combinations show the list as it stands, so a gallery's
    // artists are not replaced by the app's while gallery mode is on.
    if (config.isNull() && !galleryMode && artists_mc->checkConfig(section("artists"))) {
        artists_mc->reset();
        artists_mc->build(section("artists"), "artists", ObjectsList::MIDDLE_ALIGN);
    } else if (!config.isNull() && galleryMode) {
        artists_mc->reset();
        artists_mc->build(config, "artists", ObjectsList::MIDDLE_ALIGN);
    }
    if (!slide(PageId::ARTISTS, way)) return;
    standardTop(3);
}

void MainLX::goFeatures(Direction way) {
    if (hscroll_ == PageId::FEATURES) return;
    features_mc->build(section("features"), "features");
    if (!slide(PageId::FEATURES, way)) return;
    standardTop(12);
}

void MainLX::goFeatureInfo(const std::string& path, Direction way) {
    if (hscroll_ == PageId::FEATURE_INFO) return;
    // There is no empty-path test as in goArtistInfo, so the caller has to supply a path each
    // time, even when going back.
    featureInfo_mc->build(path);
    if (!slide(PageId::FEATURE_INFO, way)) return;
    standardTop(13);
}

void MainLX::goExhibits(const XmlNode& config, Direction way) {
    if (hscroll_ == PageId::EXHIBITS) return;
    if (!config.isNull()) {
        exhibits_mc->reset();
        exhibits_mc->build(config, "exhibits");
    }
    if (!slide(PageId::EXHIBITS, way)) return;
    standardTop(2);
}

void MainLX::goArtistInfo(const std::string& path, Direction way) {
    if (hscroll_ == PageId::ARTIST_INFO) return;
    if (!path.empty()) artistInfo_mc->build(path);
    if (!slide(PageId::ARTIST_INFO, way)) return;
    standardTop(4);
}

void MainLX::goExhibitInfo(const std::string& path, Direction way) {
    if (hscroll_ == PageId::EXHIBIT_INFO) return;
    if (!path.empty()) {
        // The flag changes only together with new content. A return with an empty path therefore
        // keeps it true to what is shown, and backClick relies on it to tell exhibits from events.
        exhibitInfo_mc->setIsEvent(false);
        exhibitInfo_mc->build(path);
    }
    // Set on each opening, including a return, whereas goEventInfo sets no such paths.
    exhibitInfo_mc->setLikePathes(key("exhibits", "like-src"), key("exhibits", "unlike-src"));
    exhibitInfo_mc->setAddMapPathes(key("exhibits", "add-to-map-src"),
                                    key("exhibits", "remove-from-map-src"));
    if (!slide(PageId::EXHIBIT_INFO, way)) return;
    standardTop(8);
    // Has to follow standardTop, which sets up the bar that this call then adjusts.
    topLX_->noBackground(true);
}

void MainLX::goEventInfo(const std::string& path, Direction way) {
    // Events use the exhibit page, so an event cannot be opened while an exhibit is on screen, nor
    // the reverse.
    if (hscroll_ == PageId::EXHIBIT_INFO) return;
    if (!path.empty()) {
        exhibitInfo_mc->setIsEvent(true);
        exhibitInfo_mc->build(path);
    }
    if (!slide(PageId::EXHIBIT_INFO, way)) return;
    standardTop(25);
    topLX_->noBackground(true);
}

void MainLX::goGalleryInfo(const XmlNode& config, const std::optional<JsonValue>& extra,
                           Direction way, std::optional<bool> paid) {
    if (hscroll_ == PageId::GALLERY_INFO) return;
    // Taken before the slide, while hscroll_ still names the page being left. It is recorded on
    // returns as well.
    galleryInfo_mc->setFromPage(hscroll_);
    // Outside gallery mode a configuration that comes with extra data does not rebuild the page.
    if (!config.isNull() && (topLX_->subMode() || !extra)) {
        galleryInfo_mc->reset();
        galleryInfo_mc->build(config);
    }
    // An explicit value wins. Without one, a gallery opened from the profile, My galleries or
    // search counts as unpaid, and otherwise the last galleries list decides: Regular stored 1 and
    // gives true, Directory stored 0 and gives false.
    if (paid) {
        galleryInfo_mc->setPaid(*paid);
    } else if (hscroll_ == PageId::PROFILE || hscroll_ == PageId::MY_GALLERIES ||
               hscroll_ == PageId::SEARCH) {
        galleryInfo_mc->setPaid(false);
    } else {
        galleryInfo_mc->setPaid(galleries_mc->getParam("paid").asInt() == 1);
    }
    if (!slide(PageId::GALLERY_INFO, way)) return;
    standardTop(7);
}

void MainLX::goWorks(const XmlNode& config, Direction way) {
    if (hscroll_ == PageId::WORKS) return;
    // checkConfig can turn down a configuration, and the list already built is then shown without
    // a reset.
    if (!config.isNull() && works_mc->checkConfig(config)) {
        works_mc->reset();
        works_mc->build(config, "works", ObjectsList::MIDDLE_ALIGN);
    }
    if (!slide(PageId::WORKS, way)) return;
    standardTop(14);
}

void MainLX::goWorkInfo(const std::optional<JsonValue>& source, Direction way, WorkOrigin origin) {
    if (hscroll_ == PageId::WORK_INFO) return;
    // Origin and content change together. A return from the notes or a gallery passes no source,
    // so the artwork keeps the page it was first opened from.
    if (source) {
        workInfo_mc->setFromPage(hscroll_);
        workInfo_mc->build(*source);
    }
    if (!slide(PageId::WORK_INFO, way)) return;
    standardTop(origin == WorkOrigin::Recognition ? 26 : 14);
}

void MainLX::goCalendar(const XmlNode& config, Content content, Direction way) {
    if (hscroll_ == PageId::CALENDAR) return;
    // Outside a gallery a null configuration means the app's calendar, so it cannot also mean
    // "leave it alone"; Content::Keep says that. In gallery mode only a given configuration
    // rebuilds.
    if (content != Content::Keep) {
        const bool galleryMode = topLX_->subMode();
        if (config.isNull() && !galleryMode) {
            calendar_mc->reset();
            calendar_mc->build(section("calendar"), "");
        } else if (!config.isNull() && galleryMode) {
            calendar_mc->reset();
            calendar_mc->build(config, "");
        }
    }
    if (!slide(PageId::CALENDAR, way)) return;
    standardTop(6);
}

void MainLX::goNear(Direction way) {
    if (hscroll_ == PageId::NEAR) return;
    if (!slide(PageId::NEAR, way)) return;
    // Built after the slide is accepted, so a refusal costs no work; the slide's duration is
    // passed along.
    near_mc->build(section("map"), HSCROLL_TIME);
    near_mc->showGalleries(false);
    standardTop(5);
}

void MainLX::goGuestbook(Direction way) {
    // A pop-up over the current page: on top of everything, no slide, the bar unchanged.
    setChildIndex(*guestbook_mc, numChildren() - 1);
    // The guestbook takes its settings from the register section and its gallery from the gallery
    // home page. hscroll_ is not changed, so backClick still acts on the page underneath.
    guestbook_mc->build(section("register"), ghome_mc->galleryID());
    guestbook_mc->setInfo(IndexLX::USER_NAME, IndexLX::USER_MAIL);
    guestbook_mc->showMe();
}

void MainLX::goProfile(Direction way) {
    if (hscroll_ == PageId::PROFILE) return;
    profile_mc->setFromPage(hscroll_);
    if (!slide(PageId::PROFILE, way)) return;
    // A return keeps the profile as it was left, while any other opening builds it afresh once the
    // slide has been accepted.
    if (way != Direction::Back) profile_mc->build(section("profile"), "profile");
    standardTop(16);
    // Logged for each accepted opening, returns included.
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::GO_PROFILE);
}
