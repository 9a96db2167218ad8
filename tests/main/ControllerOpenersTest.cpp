/*
 * Checks the controller's page openers: when they load, keep or rebuild a page's content, which
 * page they record as the origin and how they set the top bar. Each test opens pages from a
 * controller at rest on Home, lets the slide settle, and then looks at the page, the top bar and
 * the requests the transport has collected. Going back generally keeps content while going forward
 * may reload it, so direction matters as much as the page. Request counts add up until they are
 * cleared, so tests clear them or count by path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main/ConfigDocument.h"
#include "main/lx/CallLog.h"
#include "main/lx/ExhibitInfo.h"
#include "main/lx/GalleriesMap.h"
#include "main/lx/PageId.h"
#include "platform/device/HeadlessAnalytics.h"
#include "tests/main/ShellFixture.h"

namespace {

using platform::JsonValue;
using shelltest::ShellFixture;

class ControllerOpeners : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        prepareController();
        show(PageId::HOME);
    }
    CallLog& logOf(int page) { return *dynamic_cast<CallLog*>(controller().page(page).get()); }
    // What a page was asked to do: the requests sent, the calls a stand-in received, or the
    // record a detail page holds and whether it is loading one.
    std::string stateOf(int page) {
        // The result is a string such as "3 requests, 2 calls", so a single comparison covers
        // everything observed. The request count is part of it for every page, which means that a
        // reload is noticed even on a page that matches none of the casts below.
        IHScrollPage* shown = controller().page(page).get();
        std::string state = std::to_string(transport.requests().size()) + " requests";
        if (auto* log = dynamic_cast<CallLog*>(shown))
            state += ", " + std::to_string(log->calls().size()) + " calls";
        if (auto* detail = dynamic_cast<ExhibitInfo*>(shown))
            state += ", " + detail->url() + (detail->loading() ? " loading" : "");
        if (auto* map = dynamic_cast<GalleriesMap*>(shown))
            state += ", tab " + std::to_string(map->section()) + (map->loading() ? " loading" : "");
        return state;
    }
};

// The opener is stored as a function because the test runs the very same call twice, first from
// Home and then with the page already showing.
struct AgainCase {
    const char* name;
    int page;
    std::function<void(MainLX&)> open;
};

// The second call has to be a complete no-op: no request, no new content, no slide and no title
// change.
TEST_F(ControllerOpeners, OpeningThePageOnScreenChangesNothingNotEvenTheTopBar) {
    const AgainCase cases[] = {
        {"galleries", PageId::GALLERIES, [](MainLX& c) { c.goGalleries(); }},
        {"exhibits", PageId::EXHIBITS, [](MainLX& c) { c.goExhibits(c.conf().child("exhibits")); }},
        {"exhibit", PageId::EXHIBIT_INFO, [](MainLX& c) { c.goExhibitInfo("http://e/1/"); }},
        {"works", PageId::WORKS, [](MainLX& c) { c.goWorks(c.conf().child("works-list")); }},
        {"profile", PageId::PROFILE, [](MainLX& c) { c.goProfile(); }},
        {"search", PageId::SEARCH, [](MainLX& c) { c.goSearch(); }},
        {"tours", PageId::TOURS, [](MainLX& c) { c.goTours(); }},
        {"notes list", PageId::NOTES_LIST, [](MainLX& c) { c.goNotesList(); }},
        {"about", PageId::ABOUT, [](MainLX& c) { c.goAbout(); }},
        {"map", PageId::MAP, [](MainLX& c) { c.goGalleryMap(1); }},
    };
    for (const AgainCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(controller());
        settle();
        ASSERT_EQ(controller().hscroll(), c.page);
        // Taken after settle(), so the loading caused by the first opening is already part of the
        // baseline.
        const std::string before = stateOf(c.page);
        // 99 is a marker put there by the test. An opener that touched the title would overwrite
        // it, even with the number the page normally has.
        controller().topBar()->titleNum(99);
        c.open(controller());
        EXPECT_EQ(stateOf(c.page), before);
        EXPECT_EQ(controller().topBar()->titleNumber(), 99);
        EXPECT_FALSE(controller().hscrolling());
        // Each row has to start away from its page, otherwise the first opening would be the
        // repeated one.
        controller().goHome(Direction::Back);
        settle();
    }
}

// The shared map and the search result depend on an argument, so opening them again with another
// value must take effect in place, without a slide.
TEST_F(ControllerOpeners, TheExceptionsActAlsoOnThePageOnScreen) {
    MainLX& c = controller();
    c.goShareGalleryMap(12);
    settle();
    c.topBar()->titleNum(99);
    c.goShareGalleryMap(13);
    // The marker 99 has to be gone here, the reverse of the previous test.
    EXPECT_EQ(c.topBar()->titleNumber(), 36) << "the shared map sets its look without a slide";
    EXPECT_EQ(c.mapPage()->sharedMapId(), 13);
    EXPECT_FALSE(c.hscrolling());

    c.goSearchInfo("5");
    settle();
    c.goSearchInfo("6 7");
    // The space in "6 7" is encoded as %20, so the search text remains one segment of the path.
    EXPECT_EQ(c.searchInfoPage()->url(), "http://127.0.0.1:8765/search-info/6%207/");
    EXPECT_FALSE(c.hscrolling());
}

// An explicit paid argument wins over everything: true holds even from Search and false even from
// Home. Without one, the profile, My Galleries and Search give unpaid although the galleries list
// is marked paid, and the galleries list passes on its own mark, 1 or 0.
TEST_F(ControllerOpeners, GalleryInformationIsUnpaidFromTheProfileMyGalleriesAndSearch) {
    struct Case {
        int from;
        int galleriesPaid;
        std::optional<bool> paid;
        bool expected;
    };
    for (const Case k :
         {Case{PageId::PROFILE, 1, std::nullopt, false},
          Case{PageId::MY_GALLERIES, 1, std::nullopt, false},
          Case{PageId::SEARCH, 1, std::nullopt, false},
          Case{PageId::GALLERIES, 1, std::nullopt, true},
          Case{PageId::GALLERIES, 0, std::nullopt, false}, Case{PageId::SEARCH, 1, true, true},
          Case{PageId::HOME, 1, false, false}}) {
        SCOPED_TRACE(k.from);
        controller().galleriesPage()->setParam("paid", k.galleriesPaid);
        show(k.from);
        controller().goGalleryInfoByID(JsonValue(4), Direction::Forward, k.paid);
        // Checked before settle(), so the paid state and the origin must be set by the opener
        // itself and not on arrival.
        EXPECT_EQ(controller().galleryInfoPage()->paid(), k.expected);
        EXPECT_EQ(controller().galleryInfoPage()->fromPage(), k.from);
        settle();
    }
}

// Coming back skips the load but not the bookkeeping: the visit is still logged, and the origin
// changes to My Works.
TEST_F(ControllerOpeners, TheProfileByBackKeepsItsContentButIsStillCountedAndRecordsItsOrigin) {
    MainLX& c = controller();
    // Counts by path, because other pages send requests through the same transport.
    auto profileLoads = [this] {
        std::size_t count = 0;
        for (const auto& exchange : transport.requests())
            if (exchange.url.find("/profile/") != std::string::npos) ++count;
        return count;
    };
    c.goProfile();
    settle();
    EXPECT_TRUE(c.profilePage()->isBuilt());
    EXPECT_EQ(profileLoads(), 1u);
    c.goMyWorks();
    settle();
    // Drops the events of the earlier visits, so that the single event found below belongs to the
    // return.
    services.analytics->clear();
    c.goProfile(Direction::Back);
    settle();
    EXPECT_EQ(profileLoads(), 1u) << "the profile is not loaded again";
    EXPECT_EQ(c.profilePage()->fromPage(), PageId::MY_WORKS);
    ASSERT_EQ(services.analytics->calls().size(), 1u);
    EXPECT_EQ(services.analytics->calls()[0].text, "profile-page-visit");
}

// Three ways of opening one list: with a section it is built from that section, forward without
// one it reloads from the section it already holds, and back without one it sends nothing.
TEST_F(ControllerOpeners, APersonalListRebuildsFromANewConfigurationReloadsForwardAndKeepsBack) {
    MainLX& c = controller();
    auto list = c.myExhibitsPage();
    c.goMyExhibits(c.conf().child("profile"));
    settle();
    EXPECT_TRUE(list->showed());
    EXPECT_TRUE(list->isBuilt());
    EXPECT_EQ(list->listType(), "my-exhibits");
    EXPECT_EQ(list->alignment(), ObjectsList::TOP_ALIGN);
    c.goHome(Direction::Back);
    settle();
    // Cleared only once Home has settled, so requests from the way there are not counted as the
    // list's reload.
    transport.clearRequests();
    c.goMyExhibits();
    settle();
    EXPECT_EQ(transport.requests().size(), 1u) << "reloaded";
    EXPECT_EQ(list->configuration().name(), "profile") << "reloaded from its own configuration";
    c.goHome(Direction::Back);
    settle();
    transport.clearRequests();
    c.goMyExhibits({}, Direction::Back);
    EXPECT_TRUE(transport.requests().empty()) << "kept as it was";
}

// Outside gallery mode the calendar falls back to the general configuration section. In gallery
// mode it loads only when it is given a section of its own. The artists list compares sections and
// loads again only when a different one arrives.
TEST_F(ControllerOpeners, TheCalendarAndTheArtistsFollowGalleryMode) {
    MainLX& c = controller();
    auto calendar = c.calendarPage();
    transport.clearRequests();
    // Home's own arrival windows ask too; only the list looked at counts.
    auto requestsTo = [this](const char* path) {
        std::size_t count = 0;
        for (const auto& exchange : transport.requests())
            if (exchange.url.find(path) != std::string::npos) ++count;
        return count;
    };
    // Keep is used on a calendar that has never been built, the case where an opener would be most
    // likely to build it anyway.
    c.goCalendar({}, Content::Keep);
    settle();
    EXPECT_FALSE(calendar->isBuilt()) << "keep never rebuilds";
    EXPECT_TRUE(transport.requests().empty());
    c.goHome(Direction::Back);
    settle();
    c.goCalendar();
    settle();
    EXPECT_TRUE(calendar->isBuilt());
    EXPECT_EQ(calendar->configuration().name(), "calendar");
    EXPECT_EQ(calendar->listType(), "");
    EXPECT_EQ(requestsTo("/calendar"), 1u);
    c.goHome(Direction::Back);
    settle();
    // Set after Home has settled, because going Home ends gallery mode.
    c.topBar()->setSubMode(true);
    c.goCalendar();
    settle();
    // The count runs on from the first load, so staying at 1 means that this opening sent nothing.
    EXPECT_EQ(requestsTo("/calendar"), 1u) << "gallery mode builds only from its own";
    c.goHome(Direction::Back);
    settle();

    auto artists = c.artistsPage();
    transport.clearRequests();
    c.goArtists();
    settle();
    c.goHome(Direction::Back);
    settle();
    c.goArtists();
    settle();
    EXPECT_EQ(requestsTo("/artists"), 1u) << "the same section is kept";
    c.goHome(Direction::Back);
    settle();
    c.topBar()->setSubMode(true);
    // The added gallery-id makes this section differ from the one already loaded, so the total
    // rises from 1 to 2.
    c.goArtists(ConfigDocument::copyWithChild(c.conf().child("artists"), "gallery-id", "5"));
    settle();
    EXPECT_EQ(requestsTo("/artists"), 2u);
    EXPECT_EQ(artists->configuration().childText("gallery-id"), "5");
}

// The paid mark and the rows live separately. Directory sets the mark to 0 and Home sets it back
// to 1, but returning to the directory keeps the rows and still restores title 32, so the title
// follows the list requested.
TEST_F(ControllerOpeners, TheGalleriesListKeepsItsRowsGoingBack) {
    MainLX& c = controller();
    auto galleries = c.galleriesPage();
    c.goGalleries(Direction::Forward, GalleryList::Directory);
    settle();
    EXPECT_EQ(galleries->getParam("paid").asInt(), 0);
    EXPECT_EQ(c.topBar()->titleNumber(), 32);
    c.goHome(Direction::Back);
    settle();
    EXPECT_EQ(galleries->getParam("paid").asInt(), 1) << "Home marks the regular list";
    transport.clearRequests();
    c.goGalleries(Direction::Back, GalleryList::Directory);
    settle();
    EXPECT_TRUE(transport.requests().empty()) << "kept as it was";
    EXPECT_EQ(c.topBar()->titleNumber(), 32);
}

// With both titles present "Rue du Bac" beats "Galerie 9", and the plain title is used only when
// the other is absent. The bar shows the chosen title in capitals.
TEST_F(ControllerOpeners, TheGalleryHomesTitleIsItsHtmlTitleFirstThenItsTitle) {
    struct Case {
        const char* name;
        const char* record;
        const char* title;
    };
    for (const Case& row : {
             Case{"Both", R"({"id":9,"title":"Galerie 9","html-title":"Rue du Bac"})",
                  "RUE DU BAC"},
             Case{"HtmlTitleOnly", R"({"id":9,"html-title":"Rue du Bac"})", "RUE DU BAC"},
             Case{"TitleOnly", R"({"id":9,"title":"Galerie 9"})", "GALERIE 9"},
         }) {
        SCOPED_TRACE(row.name);
        MainLX& c = controller();
        // Leaves the gallery home opened by the previous row, so each title comes from a new
        // opening.
        c.goHome(Direction::Back);
        settle();
        c.goGalleryHome(*JsonValue::parse(row.record));
        settle();
        EXPECT_EQ(c.topBar()->titleText(), row.title);
    }
}

// The record here has no plain title, so the bar can only be showing the html-title. The second
// half follows a round trip through the calendar and then leaves for Home.
TEST_F(ControllerOpeners, TheGalleryHomeTakesItsTitleFromTheRecordAndKeepsItComingBack) {
    MainLX& c = controller();
    c.goGalleryHome(*JsonValue::parse(R"({"id": 9, "html-title": "Rue du Bac"})"));
    settle();
    EXPECT_EQ(c.topBar()->titleText(), "RUE DU BAC");
    EXPECT_TRUE(c.topBar()->subMode());
    EXPECT_TRUE(c.topBar()->homeButtonOn());
    EXPECT_FALSE(c.topBar()->backButtonOn());
    EXPECT_EQ(c.topBar()->avatarPosition(), "left");
    EXPECT_EQ(c.topBar()->listButtonLook(), "none");
    // The visit address is derived from the record's id, so 9 gives galleries/9/visit/ under the
    // server address.
    EXPECT_EQ(c.galleryHomePage()->openingRecord()["visitedPath"].asString(),
              "http://127.0.0.1:8765/galleries/9/visit/");
    c.goCalendar();
    settle();
    EXPECT_TRUE(c.topBar()->subMode()) << "plain pages opened from there keep gallery mode";
    // The calendar did not end gallery mode, so going back lands on the gallery home and not on
    // Home, with the title restored from the record.
    c.backClick();
    settle();
    EXPECT_EQ(c.hscroll(), PageId::GALLERY_HOME);
    EXPECT_EQ(c.topBar()->titleText(), "RUE DU BAC");
    c.goHome();
    settle();
    // Going Home is what ends gallery mode, and both the bar's mode and the controller's own flag
    // must be cleared together.
    EXPECT_FALSE(c.topBar()->subMode());
    EXPECT_FALSE(c.galleryHomeActivated());
}

}  // namespace
