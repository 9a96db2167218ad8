/*
 * Picks the page that back leads to and slides it in through the page openers. backClick switches
 * on hscroll_, the page on screen, and many rows then read that page's fromPage, which openers
 * such as goWorkInfo and goGalleryInfo record on the way in. A row that may refuse tests its
 * target list first, clears the origin next and calls the opener last, so a refused press changes
 * nothing. Empty paths, null configurations and nullopt tell the openers to keep the content they
 * already hold.
 */
#include "main/lx/MainLX.h"

namespace {

// A list that was never given a configuration has nothing to show: back does not lead there.
bool configured(const ObjectsList& list) {
    return !list.configuration().isNull();
}

// The origins for which the artwork page's back row is the works list.
bool isWorksRow(int origin) {
    // These cases mirror the explicit ones of the WORK_INFO row in backClick. An origin that gets
    // its own opener there has to be listed here too, or back will do nothing for it whenever the
    // works list has no configuration.
    switch (origin) {
        case PageId::REGISTER:
        case PageId::HOME:
        case PageId::GALLERY_HOME:
        case PageId::PROFILE:
        case PageId::MY_WORKS:
        case PageId::SEARCH:
        case PageId::MY_INQUIRIES:
            return false;
        default:
            return true;
    }
}

// The origins for which the exhibit page's back row is the exhibits list.
bool isExhibitsRow(int origin) {
    // Kept in step with the explicit cases of the EXHIBIT_INFO row. MY_GALLERIES and MY_TOUR are
    // listed because they lead to other lists, which that row tests separately. EXHIBITS itself is
    // not listed, so it answers true.
    switch (origin) {
        case PageId::HOME:
        case PageId::GALLERY_HOME:
        case PageId::CALENDAR:
        case PageId::MY_GALLERIES:
        case PageId::MY_TOUR:
        case PageId::SEARCH:
        case PageId::FROM_MAP_REGULAR:
        case PageId::FROM_MAP_SHARED:
        case PageId::PROFILE:
        case PageId::ARTHUNT:
            return false;
        default:
            return true;
    }
}

}  // namespace

// Where "back" leads: a fixed table keyed on the page on screen and, for some pages, on the page
// it was opened from (fromPage). There is no history of visited pages. Each row calls one opener
// going back, with no new content, so the target page shows what it showed before.
void MainLX::backClick() {
    // A press during a slide is dropped, not queued, so no origin is read or cleared while a page
    // is still moving.
    if (hscrolling_) return;
    const Direction back = Direction::Back;
    const bool galleryMode = topLX_->subMode();
    auto from = [this](int id) { return page(id)->fromPage(); };
    auto clear = [this](int id) { page(id)->setFromPage(IHScrollPage::NO_PAGE); };
    // The start of the current mode: the gallery's own home in gallery mode, else Home.
    auto goStartPage = [&] {
        if (galleryMode) {
            goGalleryHome(std::nullopt, back);
        } else {
            goHome(back);
        }
    };

    switch (hscroll_) {
        case PageId::WORKS: {
            // The origin is copied first because clear overwrites it with NO_PAGE.
            const int origin = from(PageId::WORKS);
            clear(PageId::WORKS);
            // Exhibits and events share one page, EXHIBIT_INFO, so the origin alone cannot tell
            // them apart. The isEvent flag set when the page was last built does, and it selects
            // the title: 8 for an exhibit, 25 for an event.
            if (origin == PageId::EXHIBIT_INFO && !exhibitInfo_mc->isEvent()) {
                goExhibitInfo({}, back);
            } else if (origin == PageId::EXHIBIT_INFO) {
                goEventInfo({}, back);
            } else {
                goArtistInfo({}, back);
            }
            return;
        }
        case PageId::WORK_INFO: {
            const int origin = from(PageId::WORK_INFO);
            // Both refusals come before clear. The artwork page then stays up with its origin
            // intact, and a later press can still succeed once the list has been configured.
            if (origin == PageId::MY_WORKS && !configured(*myWorks_mc)) return;
            if (isWorksRow(origin) && !configured(*works_mc)) return;
            clear(PageId::WORK_INFO);
            switch (origin) {
                case PageId::REGISTER:
                case PageId::HOME:
                    goHome(back);
                    return;
                case PageId::GALLERY_HOME:
                    goGalleryHome(std::nullopt, back);
                    return;
                case PageId::PROFILE:
                    goProfile(back);
                    return;
                case PageId::MY_WORKS:
                    goMyWorks({}, back);
                    return;
                case PageId::SEARCH:
                    goSearch(back);
                    return;
                case PageId::MY_INQUIRIES:
                    goMyInquiries(back);
                    return;
                default:
                    // Reached only with a configured works list, thanks to the isWorksRow test
                    // above. The null configuration makes goWorks show that list without
                    // rebuilding it.
                    goWorks({}, back);
                    return;
            }
        }
        case PageId::GALLERY_INFO: {
            const int origin = from(PageId::GALLERY_INFO);
            // These rows clear the origin before the opener runs, which records a new one.
            switch (origin) {
                case PageId::GALLERIES:
                    clear(PageId::GALLERY_INFO);
                    // Going back, the list kind only chooses the title, since goGalleries rebuilds
                    // nothing. A directory opened forward stored paid = 0, so it returns as
                    // Directory with title 32; a stored 1, or no value at all, gives Regular with
                    // title 11.
                    goGalleries(back, galleries_mc->getParam("paid").asInt(1) == 0
                                          ? GalleryList::Directory
                                          : GalleryList::Regular);
                    return;
                case PageId::EXHIBIT_INFO:
                    clear(PageId::GALLERY_INFO);
                    goExhibitInfo({}, back);
                    return;
                case PageId::WORK_INFO:
                    clear(PageId::GALLERY_INFO);
                    // Without a source, goWorkInfo leaves the artwork's own fromPage alone, so the
                    // next back from the artwork can still follow the origin recorded when it was
                    // opened.
                    goWorkInfo(std::nullopt, back);
                    return;
                case PageId::PROFILE:
                    clear(PageId::GALLERY_INFO);
                    goProfile(back);
                    return;
                case PageId::MY_GALLERIES:
                    // Tested before clear, so a refused press keeps the origin for the next one.
                    if (!configured(*myGalleries_mc)) return;
                    clear(PageId::GALLERY_INFO);
                    goMyGalleries({}, back);
                    return;
                case PageId::SEARCH:
                    clear(PageId::GALLERY_INFO);
                    goSearch(back);
                    return;
                case PageId::MAP:
                    clear(PageId::GALLERY_INFO);
                    goGalleryMap(-1, -1, -1, back);
                    return;
                case PageId::ARTHUNT:
                    clear(PageId::GALLERY_INFO);
                    goArthuntData(back);
                    return;
                default:
                    break;
            }
            // Origins without a row of their own end here, and fromPage is left as it was.
            goStartPage();
            return;
        }
        case PageId::ARTISTS:
        case PageId::EXHIBITS:
        case PageId::CALENDAR:
            // The mode alone decides for these three pages; their fromPage is not consulted.
            goStartPage();
            return;
        case PageId::GALLERY_HOME: {
            // Back leaves the gallery: to My galleries, else to the galleries list it came from.
            const int origin = from(PageId::GALLERY_HOME);
            // This refusal must precede clear and setSubMode, otherwise the page would stay on
            // screen with its origin gone and gallery mode already off.
            if (origin == PageId::MY_GALLERIES && !configured(*myGalleries_mc)) return;
            clear(PageId::GALLERY_HOME);
            // The galleries list may never have been built, for instance when the gallery was
            // reached by another way. There is then no list to return to, and Home takes its
            // place.
            if (origin != PageId::MY_GALLERIES && !configured(*galleries_mc)) {
                goHome(back);
                return;
            }
            // Gallery mode ends before the list slides in. From here on goArtists and goCalendar,
            // called without a configuration, may again build from the app's own sections, and
            // goStartPage leads to Home.
            topLX_->setSubMode(false);
            if (origin == PageId::MY_GALLERIES) {
                goMyGalleries({}, back);
            } else {
                goGalleries(back, galleries_mc->getParam("paid").asInt(1) == 0
                                      ? GalleryList::Directory
                                      : GalleryList::Regular);
            }
            return;
        }
        case PageId::ARTIST_INFO: {
            const int origin = from(PageId::ARTIST_INFO);
            clear(PageId::ARTIST_INFO);
            if (origin == PageId::EXHIBIT_INFO) {
                goExhibitInfo({}, back);
            } else if (origin == PageId::GALLERY_HOME) {
                goGalleryHome(std::nullopt, back);
            } else if (origin == PageId::WORK_INFO) {
                goWorkInfo(std::nullopt, back);
            } else if (origin == PageId::SEARCH) {
                goSearch(back);
            } else if (_galleryHomeActivated) {
                // With no matching origin, the flag that goGalleryHome raises decides here, not
                // the top bar's mode that goStartPage uses.
                goGalleryHome(std::nullopt, back);
            } else {
                goHome(back);
            }
            return;
        }
        case PageId::EXHIBIT_INFO: {
            const int origin = from(PageId::EXHIBIT_INFO);
            // All three list tests run before clear for the same reason as on the artwork page. At
            // most one of them can apply to a given origin.
            if (origin == PageId::MY_GALLERIES && !configured(*myExhibits_mc)) return;
            if (origin == PageId::MY_TOUR && !configured(*myTour_mc)) return;
            if (isExhibitsRow(origin) && !configured(*exhibits_mc)) return;
            clear(PageId::EXHIBIT_INFO);
            switch (origin) {
                case PageId::HOME:
                    goHome(back);
                    return;
                case PageId::GALLERY_HOME:
                    goGalleryHome(std::nullopt, back);
                    return;
                case PageId::CALENDAR:
                    // Content::Keep is needed because a null configuration outside gallery mode
                    // would otherwise make goCalendar reset and rebuild the calendar.
                    goCalendar({}, Content::Keep, back);
                    return;
                case PageId::MY_GALLERIES:
                    // An exhibit whose origin is MY_GALLERIES returns to My exhibits, which is why
                    // the test above looks at myExhibits_mc and not at myGalleries_mc.
                    goMyExhibits({}, back);
                    return;
                case PageId::MY_TOUR:
                    goMyTour({}, back);
                    return;
                case PageId::SEARCH:
                    goSearch(back);
                    return;
                case PageId::FROM_MAP_REGULAR:
                    goGalleryMap(-1, -1, -1, back);
                    return;
                case PageId::FROM_MAP_SHARED:
                    goShareGalleryMap(-1, back);
                    return;
                case PageId::PROFILE:
                    goProfile(back);
                    return;
                case PageId::ARTHUNT:
                    goArthuntData(back);
                    return;
                default:
                    goExhibits({}, back);
                    return;
            }
        }
        case PageId::PROFILE: {
            const int origin = from(PageId::PROFILE);
            clear(PageId::PROFILE);
            if (origin == PageId::GALLERY_HOME) {
                goGalleryHome(std::nullopt, back);
            } else {
                goHome(back);
            }
            return;
        }
        case PageId::MY_WORKS:
        case PageId::MY_GALLERIES:
        case PageId::MY_EXHIBITS:
        case PageId::MY_TOUR:
            // These lists have a fixed parent, so no origin is read. Going back, goProfile skips
            // its build and shows the profile as it was left.
            goProfile(back);
            return;
        case PageId::NOTES:
            goWorkInfo(std::nullopt, back);
            return;
        case PageId::SEARCH: {
            // This origin is read but not cleared, so it still stands if the search page is shown
            // again before another one is recorded.
            const int origin = from(PageId::SEARCH);
            if (origin == PageId::GALLERY_HOME) {
                goGalleryHome(std::nullopt, back);
            } else if (origin == PageId::ARTHUNT) {
                goArthuntData(back);
            } else {
                goHome(back);
            }
            return;
        }
        case PageId::MAP: {
            const int origin = from(PageId::MAP);
            // Only the tour row needs a configured list; Home, the other target, can be shown
            // without this test.
            if (origin == PageId::MY_TOUR && !configured(*myTour_mc)) return;
            clear(PageId::MAP);
            if (origin == PageId::MY_TOUR) {
                goMyTour({}, back);
            } else {
                goHome(back);
            }
            return;
        }
        case PageId::NOTES_LIST:
            clear(PageId::NOTES_LIST);
            goProfile(back);
            return;
        case PageId::MY_INQUIRIES: {
            const int origin = from(PageId::MY_INQUIRIES);
            clear(PageId::MY_INQUIRIES);
            if (origin == PageId::PROFILE) {
                goProfile(back);
            } else {
                goHome(back);
            }
            return;
        }
        case PageId::ABOUT: {
            const int origin = from(PageId::ABOUT);
            clear(PageId::ABOUT);
            if (origin == PageId::REGISTER) {
                // Back to the account flow: the bar goes at once, without sliding out.
                topLX_->setVisible(false);
                // LogOut::No distinguishes this return from the log-out command, which opens the
                // same page with LogOut::Yes.
                goRegistration(LogOut::No, back);
            } else if (origin == PageId::HOME) {
                goHome(back);
            } else {
                goMore(back);
            }
            return;
        }
        case PageId::TOUR_REQUEST:
            goTours(back);
            return;
        default:
            // Pages without a row, such as GALLERIES and FEATURES, go to Home even in gallery
            // mode, because goStartPage is not used here.
            goHome(back);
            return;
    }
}
