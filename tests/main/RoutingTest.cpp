/*
 * Sends the controller the reports its pages would send and checks where each one leads: the page
 * then on screen, the origin stored on it and what it was built with. Single reports are rows of
 * Route, grouped by sender into table functions and played by Routing::run(), which starts each
 * row as a guest on Home. The tables are filled before a controller exists, so a row holds
 * functions that fetch the sender and make the report when it runs. The TEST_F cases take what a
 * row cannot hold, such as several reports in sequence, answers from the network and windows over
 * a page. Where a check needs a page change to be over, settle() comes before it.
 */
#include <gtest/gtest.h>

#include "platform/device/MapView.h"
#include "platform/device/Services.h"

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/lx/About.h"
#include "main/lx/CallLog.h"
#include "main/lx/ExhibitInfo.h"
#include "main/lx/GalleryHome.h"
#include "main/lx/GalleryInfo.h"
#include "main/lx/GuestbookWin.h"
#include "main/lx/MapSelector.h"
#include "main/lx/Notes.h"
#include "main/lx/PageId.h"
#include "main/lx/Tours.h"
#include "main/lx/WorkInfoWin2.h"
#include "platform/design/DesignChild.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "platform/display/TextField.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "tests/main/ShellFixture.h"
#include "tests/support/CaseName.h"

namespace {

using platform::JsonValue;
using shelltest::ShellFixture;

// Marks a row whose origin is not checked. It is not the same as NO_PAGE, which rows do compare
// with the origin found on the page.
constexpr int kAny = INT_MIN;

// The text must be valid JSON, as the parse result is dereferenced without a check.
JsonValue json(const char* text) {
    return *JsonValue::parse(text);
}

// Params from a JSON object's members.
BMParams params(const char* text) {
    // Only the top level is taken apart: {"id": "view-art", "data": {"id": 12}} gives a param id
    // holding text and a param data that still holds an object. Values keep their JSON type, which
    // matters because some routes tell "5" from 5.
    BMParams made;
    for (const auto& [name, value] : json(text).members())
        made.set(name, value);
    return made;
}

// One report and the result expected from it. The sender and the report are functions of the
// controller because the rows are made when gtest registers the tests, before any fixture is set
// up. An empty call checks nothing beyond the page and its origin. A row whose report must lead
// nowhere names HOME, where run() starts, together with kAny.
struct Route {
    const char* name;
    std::function<platform::EventDispatcher&(MainLX&)> sender;
    const char* type;
    std::function<BMParams(MainLX&)> report;
    // The page on screen afterwards, the origin recorded on it, and a call its stand-in got.
    int page;
    int fromPage;
    std::string call;
    // Runs once heldGallery is in place and before the report is made, so it can sign the user in
    // or put a page into the state the report depends on.
    std::function<void(MainLX&)> before = nullptr;
    // A gallery home loaded with this record from this address before the report.
    const char* heldGallery = nullptr;
    // Read only when heldGallery is set. This is the address that the gallery information page
    // later gets as its point-src.
    const char* heldGalleryConfig = "";
};

// Route has no stream operator, so without this gtest would print a failing row as raw bytes. It
// is found by argument lookup and so has to stay in the namespace of Route.
void PrintTo(const Route& route, std::ostream* out) {
    *out << route.name;
}

class Routing : public ShellFixture {
protected:
    // Plays one row: a guest on Home, the held gallery, the before step, the report, then the
    // checks once the page change has settled. The type of the page reached decides how call is
    // checked. A real page is asked for the state it holds, and that state is written out in the
    // form of a call to compare with the row; a page of no listed type has to be a CallLog. The
    // method returns void because ASSERT_TRUE leaves it with a plain return.
    void run(const Route& route) {
        {
            // TOKEN is static, so a sign-in by an earlier test would otherwise last into this row
            // and turn its guest into a user.
            IndexLX::TOKEN.clear();
            prepareController();
            show(PageId::HOME);
            if (route.heldGallery) holdGallery(route.heldGallery, route.heldGalleryConfig);
            if (route.before) route.before(controller());
            // The report is made after the before step and from the live controller, as some rows
            // read a page or a configuration section from it.
            BMEvent event(route.type, route.report(controller()));
            route.sender(controller()).dispatchEvent(event);
            settle();
            EXPECT_EQ(controller().hscroll(), route.page);
            auto target = controller().page(route.page);
            ASSERT_TRUE(target);
            // Rows that stay on Home skip this, since no route has set an origin for them to
            // compare.
            if (route.fromPage != kAny) {
                EXPECT_EQ(target->fromPage(), route.fromPage);
            }
            // The test for an empty call is part of each branch in this chain, so a row without a
            // call falls through to the end and passes on its page and origin alone. A new page
            // type with state of its own needs its branch before the last one, which accepts only
            // a CallLog.
            if (auto* info = dynamic_cast<GalleryInfo*>(target.get());
                info && !route.call.empty()) {
                // The information page holds the section it was built with and its paid flag.
                if (route.call.rfind("setPaid(", 0) == 0) {
                    // The page keeps a flag and no list of calls, so the text of the row is turned
                    // into the flag: setPaid(false) fails when the page is marked as paid.
                    EXPECT_EQ(info->paid(), route.call == "setPaid(true)");
                } else {
                    // Only the name of the section is compared here. The address filled into it
                    // has a test of its own further down.
                    EXPECT_EQ("build(<" + info->configuration().name() + ">)", route.call);
                }
            } else if (auto* tours = dynamic_cast<Tours*>(target.get());
                       tours && !route.call.empty()) {
                EXPECT_TRUE(tours->isBuilt());
                EXPECT_EQ("build(" + tours->server() + ",<" + tours->section().name() + ">)",
                          route.call);
            } else if (auto* notes = dynamic_cast<Notes*>(target.get());
                       notes && !route.call.empty()) {
                // The note editor holds the record and the section it was built with.
                EXPECT_EQ(
                    "buildNotes(" + notes->source().dump() + ",<" + notes->section().name() + ">)",
                    route.call);
            } else if (auto* detail = dynamic_cast<ExhibitInfo*>(target.get());
                       detail && !route.call.empty()) {
                // A detail page holds the record URL it was built with.
                EXPECT_EQ("build(" + detail->url() + ")", route.call);
            } else if (auto* list = dynamic_cast<ObjectsList*>(target.get());
                       list && !route.call.empty()) {
                // A real list shows what it was built with; Home its game button.
                if (auto* homeScreen = dynamic_cast<Home2*>(list)) {
                    // This is the one call that rows ending on Home name. It stands for the art
                    // hunt button pressed by a guest who has no game, so the button's state is
                    // checked along with the text.
                    EXPECT_EQ(route.call, "enableGameButton(false)");
                    EXPECT_FALSE(homeScreen->gameButtonEnabled());
                } else {
                    // The three parts are the section's name, the list type and the alignment, as
                    // in build(<exhibits>,exhibits,top-align).
                    EXPECT_EQ("build(<" + list->configuration().name() + ">," + list->listType() +
                                  "," + list->alignment() + ")",
                              route.call);
                }
            } else if (auto* about = dynamic_cast<About*>(target.get());
                       about && !route.call.empty()) {
                EXPECT_EQ(route.call, "build(<about>)");
                EXPECT_TRUE(about->built());
            } else if (auto* gallery = dynamic_cast<GalleryHome*>(target.get());
                       gallery && !route.call.empty()) {
                // The gallery home holds the item it was opened with.
                EXPECT_EQ("build(" + gallery->openingRecord().dump() + ")", route.call);
            } else if (!route.call.empty()) {
                // The cast is asserted before the log is used, so a page that is neither handled
                // above nor a CallLog fails the row at this point.
                auto* log = dynamic_cast<CallLog*>(target.get());
                ASSERT_TRUE(log);
                const auto& calls = log->calls();
                // The call may stand anywhere in the log. Other calls around it do not fail the
                // row, and the message lists them all when the expected one is absent.
                EXPECT_NE(std::find(calls.begin(), calls.end(), route.call), calls.end())
                    << "calls: " << ::testing::PrintToString(calls);
            }
        }
    }
};

// Adds the row as a parameter for TEST_P, while the TEST_F cases use Routing itself and need none.
class RoutingRows : public Routing, public ::testing::WithParamInterface<Route> {};

TEST_P(RoutingRows, TheReportOpensItsPage) {
    run(GetParam());
}

// The page is looked up on each call, so a row gets the page of the controller that run() has just
// prepared and no reference is kept between rows.
auto home = [](MainLX& c) -> platform::EventDispatcher& { return *c.homePage(); };
auto ghome = [](MainLX& c) -> platform::EventDispatcher& { return *c.galleryHomePage(); };
// The token alone makes the user count as signed in for the routes tested here. It has to be set
// in a before step, since run() clears it at the start of each row.
auto signIn = [](MainLX&) { IndexLX::TOKEN = "token-1"; };
// Makes a report function that ignores the controller, for reports that are plain JSON. The
// argument is a string literal and so a single token, which is why the commas inside it do not
// split the macro's argument.
#define REPORT(text) [](MainLX&) { return params(text); }

// Home's own ids are text: numbers in quotes for the buttons and names such as view-art for the
// tiles. An id that is a JSON number comes from the list and must lead nowhere, so "5" opens the
// map while 5 stays on Home. A locked value of true, 1 or "1" stops a tile, and false or 0 lets it
// through. The record of a gallery tile gains a visitedPath made from its id: 3 gives
// /galleries/3/visit/. The directory button and the all-galleries tile reach the same page but
// build it from different sections.
std::vector<Route> homeScreenButtonsAndTiles() {
    // Compared like any other origin, unlike kAny: a row with this value fails if the route leaves
    // a page id on the target.
    const int none = IHScrollPage::NO_PAGE;
    const char* pointSelect = BMEvent::POINTS_SELECT;
    return {
        {"search", home, pointSelect, REPORT(R"({"id": "0"})"), PageId::SEARCH, PageId::HOME,
         "build(<search-data>,search,top-align)"},
        {"near me is a placeholder", home, pointSelect, REPORT(R"({"id": "1"})"), PageId::HOME,
         kAny, ""},
        {"near me, second button", home, pointSelect, REPORT(R"({"id": "2"})"), PageId::HOME, kAny,
         ""},
        {"city calendar", home, pointSelect, REPORT(R"({"id": "3"})"), PageId::CALENDAR, none,
         "build(<calendar>,,top-align)"},
        {"features is a placeholder", home, pointSelect, REPORT(R"({"id": "4"})"), PageId::HOME,
         kAny, ""},
        {"map", home, pointSelect, REPORT(R"({"id": "5"})"), PageId::MAP, none, ""},
        {"gallery directory", home, pointSelect, REPORT(R"({"id": "6"})"), PageId::GALLERIES, none,
         "build(<galleries-directory-list>,galleries,middle-align)"},
        {"art hunt, signed in", home, pointSelect, REPORT(R"({"id": "7"})"), PageId::ARTHUNT, none,
         "", signIn},
        {"art hunt, guest without a game", home, pointSelect, REPORT(R"({"id": "7"})"),
         PageId::HOME, kAny, "enableGameButton(false)"},
        {"search, second button", home, pointSelect, REPORT(R"({"id": "11"})"), PageId::SEARCH,
         PageId::HOME, ""},
        {"exhibit tile", home, pointSelect,
         REPORT(R"({"id": "view-exhibit", "data": {"id": 7, "locked": false}})"),
         PageId::EXHIBIT_INFO, PageId::HOME, "build(http://127.0.0.1:8765/exhibits/7/)"},
        {"locked exhibit (true)", home, pointSelect,
         REPORT(R"({"id": "view-exhibit", "data": {"id": 7, "locked": true}})"), PageId::HOME, kAny,
         ""},
        {"locked exhibit (1)", home, pointSelect,
         REPORT(R"({"id": "view-exhibit", "data": {"id": 7, "locked": 1}})"), PageId::HOME, kAny,
         ""},
        {"locked exhibit (the text \"1\")", home, pointSelect,
         REPORT(R"({"id": "view-exhibit", "data": {"id": 7, "locked": "1"}})"), PageId::HOME, kAny,
         ""},
        {"an exhibit without data", home, pointSelect, REPORT(R"({"id": "view-exhibit"})"),
         PageId::HOME, kAny, ""},
        {"the list's own report: a numeric id is not a button", home, pointSelect,
         REPORT(R"({"type": "exhibits", "id": 5, "data": {"id": 5}})"), PageId::HOME, kAny, ""},
        {"the list's own report with id 7", home, pointSelect,
         REPORT(R"({"type": "exhibits", "id": 7, "data": {"id": 7}})"), PageId::HOME, kAny, ""},
        {"gallery tile", home, pointSelect,
         REPORT(R"({"id": "view-gallery", "data": {"id": 3, "locked": 0}})"), PageId::GALLERY_HOME,
         kAny,
         R"(build({"id":3,"locked":0,"visitedPath":"http://127.0.0.1:8765/galleries/3/visit/"}))"},
        {"locked gallery", home, pointSelect,
         REPORT(R"({"id": "view-gallery", "data": {"id": 3, "locked": 1}})"), PageId::HOME, kAny,
         ""},
        {"gallery by its list item", home, pointSelect,
         REPORT(R"({"id": "view-gallery", "misc": {"locked": false, "fullData": {"id": 4}}})"),
         PageId::GALLERY_HOME, kAny, ""},
        {"artwork tile", home, pointSelect, REPORT(R"({"id": "view-art", "data": {"id": 12}})"),
         PageId::WORK_INFO, PageId::HOME, ""},
        {"tour tile opens the tour placeholder: nothing moves", home, pointSelect,
         REPORT(R"({"id": "view-tour", "data": {"id": 2}})"), PageId::HOME, kAny, ""},
        {"all exhibits", home, pointSelect, REPORT(R"({"id": "all-exhibits"})"), PageId::EXHIBITS,
         none, "build(<exhibits>,exhibits,top-align)"},
        {"all featured", home, pointSelect, REPORT(R"({"id": "all-featured"})"), PageId::EXHIBITS,
         none, "build(<exhibits>,exhibits,top-align)"},
        {"all galleries", home, pointSelect, REPORT(R"({"id": "all-galleries"})"),
         PageId::GALLERIES, none, "build(<galleries-list>,galleries,middle-align)"},
        {"all tours", home, pointSelect, REPORT(R"({"id": "all-tours"})"), PageId::TOURS, none,
         "build(http://127.0.0.1:8765,<tours>)"},
        {"curator", home, pointSelect, REPORT(R"({"id": "curator"})"), PageId::ABOUT, PageId::HOME,
         "build(<about>)"},
        {"an unknown id", home, pointSelect, REPORT(R"({"id": "99"})"), PageId::HOME, kAny, ""},
    };
}

// ValuesIn copies the rows into the generator, so the vector returned by the function need not
// live any longer.
INSTANTIATE_TEST_SUITE_P(HomeScreenButtonsAndTiles, RoutingRows,
                         ::testing::ValuesIn(homeScreenButtonsAndTiles()), testsupport::CaseName());

// The tile sends no more than the id 12 and the route makes the rest of the record. The id goes
// into path and work-id, while the note, like, unlike and interested addresses carry no id.
TEST_F(Routing, HomeArtTileRecordsTheWholeArtworkRecord) {
    prepareController();
    show(PageId::HOME);
    controller().homePage()->dispatchEvent(
        BMEvent(BMEvent::POINTS_SELECT, params(R"({"id": "view-art", "data": {"id": 12}})")));
    // Read without settle(), so the record has to be on the page by the time the dispatch returns.
    const JsonValue source = controller().workInfoPage()->source();
    EXPECT_EQ(source["path"].asString(), "http://127.0.0.1:8765/artworks/12/");
    EXPECT_EQ(source["work-id"].asInt(), 12);
    EXPECT_EQ(source["note-path"].asString(), "http://127.0.0.1:8765/notes/");
    EXPECT_EQ(source["like-path"].asString(), "http://127.0.0.1:8765/artworks/like/");
    EXPECT_EQ(source["unlike-path"].asString(), "http://127.0.0.1:8765/artworks/unlike/");
    EXPECT_EQ(source["interested-path"].asString(), "http://127.0.0.1:8765/inquiries/");
}

// The gallery home reports here while Home stays on screen, which tells two kinds of origin apart.
// The exhibition and artist tiles send fromHome and get GALLERY_HOME although Home is showing; the
// information page gets the page on screen, here HOME. Artists and calendar need a known gallery
// and information needs a loaded record; until then their reports lead nowhere. A guest who
// presses visit or guestbook lands on REGISTER.
std::vector<Route> galleryHomeTilesPanelAndSubMenu() {
    const int none = IHScrollPage::NO_PAGE;
    // The sub-menu belongs to the top bar, so its gallery information item reports from there with
    // the id 5-2. The row expects the same result as id 5 sent by the gallery home.
    auto top = [](MainLX& c) -> platform::EventDispatcher& { return *c.topBar(); };
    const char* pointSelect = BMEvent::POINTS_SELECT;
    return {
        {"exhibition tile", ghome, pointSelect,
         REPORT(R"({"info": {"type": "exhibit", "id": 8}, "fromHome": true})"),
         PageId::EXHIBIT_INFO, PageId::GALLERY_HOME, "build(http://127.0.0.1:8765/exhibits/8/)"},
        {"artist tile", ghome, pointSelect,
         REPORT(R"({"info": {"type": "artist", "id": 2}, "fromHome": true})"), PageId::ARTIST_INFO,
         PageId::GALLERY_HOME, "build(http://127.0.0.1:8765/artists/2/)"},
        {"artists before the gallery is known", ghome, pointSelect, REPORT(R"({"id": "0"})"),
         PageId::HOME, kAny, ""},
        {"artists", ghome, pointSelect, REPORT(R"({"id": "0"})"), PageId::ARTISTS, none, "",
         [](MainLX& c) {
             // A record with nothing but an id is enough for the artists list. The information
             // page is stricter and waits for the loaded record, which is why its rows use
             // heldGallery instead of this step.
             c.galleryHomePage()->build(json(R"({"id": 5})"));
             c.topBar()->setSubMode(true);
         }},
        {"calendar before the gallery is known", ghome, pointSelect, REPORT(R"({"id": "3"})"),
         PageId::HOME, kAny, ""},
        {"calendar", ghome, pointSelect, REPORT(R"({"id": "3"})"), PageId::CALENDAR, none,
         "build(<calendar>,,top-align)",
         [](MainLX& c) {
             // The calendar also gets by with the id alone; the row before this one sends the same
             // report without a gallery and stays on Home.
             c.galleryHomePage()->build(json(R"({"id": 5})"));
             c.topBar()->setSubMode(true);
         }},
        {"visit, guest: the login gate", ghome, pointSelect, REPORT(R"({"id": "1"})"),
         PageId::REGISTER, kAny, ""},
        {"near me", ghome, pointSelect, REPORT(R"({"id": "2"})"), PageId::HOME, kAny, ""},
        {"guestbook, guest: the login gate", ghome, pointSelect, REPORT(R"({"id": "4"})"),
         PageId::REGISTER, kAny, ""},
        {"information before the record loaded", ghome, pointSelect, REPORT(R"({"id": "5"})"),
         PageId::HOME, kAny, ""},
        {"information", ghome, pointSelect, REPORT(R"({"id": "5"})"), PageId::GALLERY_INFO,
         PageId::HOME, "build(<gallery-info>)", nullptr, R"({"id": 5, "title": "North"})",
         "http://g.example/5?a=1&b=2"},
        {"sub-menu gallery info", top, pointSelect, REPORT(R"({"id": "5-2"})"),
         PageId::GALLERY_INFO, PageId::HOME, "build(<gallery-info>)", nullptr,
         R"({"id": 5, "title": "North"})", "http://g.example/5?a=1&b=2"},
        {"profile, signed in", ghome, pointSelect, REPORT(R"({"id": "7"})"), PageId::PROFILE,
         PageId::HOME, "build(<profile>,profile,top-align)", signIn},
        {"log out", ghome, pointSelect, REPORT(R"({"id": "8"})"), PageId::REGISTER, kAny, ""},
        {"log in", ghome, pointSelect, REPORT(R"({"id": "9"})"), PageId::REGISTER, kAny, ""},
        {"search", ghome, pointSelect, REPORT(R"({"id": "11"})"), PageId::SEARCH, PageId::HOME, ""},
    };
}

INSTANTIATE_TEST_SUITE_P(GalleryHomeTilesPanelAndSubMenu, RoutingRows,
                         ::testing::ValuesIn(galleryHomeTilesPanelAndSubMenu()),
                         testsupport::CaseName());

// The address contains & and <, which have a meaning in XML, and has to arrive exactly as given.
// Pasting it into the section's text and parsing that again would break it or change it. The last
// check shows that the page works on a copy, since the section in config() still has [point-path]
// where the page has the address.
TEST_F(Routing, GalleryInformationTakesThePathWithoutItsTextBeingReparsed) {
    prepareController();
    show(PageId::HOME);
    holdGallery(R"({"id": 5})", "http://g.example/5?a=1&b=<2>");
    controller().ghomePointSelect(params(R"({"id": "5"})"));
    EXPECT_EQ(controller().galleryInfoPage()->configuration().childText("point-src"),
              "http://g.example/5?a=1&b=<2>");
    // The document's own section is untouched.
    EXPECT_EQ(config().child("gallery-info").childText("point-src"), "[point-path]");
}

// With a token set, the two reports that send a guest to REGISTER act in place: the first asks the
// visit address of gallery 5, the second opens the guestbook window over the page.
TEST_F(Routing, GalleryHomeVisitAndGuestbookForASignedInUser) {
    prepareController();
    IndexLX::TOKEN = "token-1";
    IndexLX::USER_NAME = "Ada";
    IndexLX::USER_MAIL = "ada@example.com";
    show(PageId::HOME);
    auto gallery = controller().galleryHomePage();
    holdGallery(R"({"id": 5, "visited": 0})", "http://g.example/5/");
    // Drops the requests made so far, such as those for loading the gallery, so that the count of
    // one below stands for the visit alone.
    transport.clearRequests();
    // The answer has to be registered before the report, because the report is what sends the
    // request.
    transport.on("http://127.0.0.1:8765/galleries/5/visit/",
                 platform::FakeHttpResponse::answer(200, R"({"data":"OK"})"));
    controller().ghomePointSelect(params(R"({"id": "1", "data": {"id": 5}})"));
    settle();
    ASSERT_EQ(transport.requests().size(), 1u);
    EXPECT_EQ(transport.requests()[0].url, "http://127.0.0.1:8765/galleries/5/visit/");
    EXPECT_TRUE(gallery->likedShown());
    controller().ghomePointSelect(params(R"({"id": "4"})"));
    auto guestbook = controller().guestbookPage();
    EXPECT_EQ(guestbook->galleryId(), 5);
    EXPECT_TRUE(guestbook->visible());
    EXPECT_EQ(guestbook->state(), GuestbookWin::State::Form);
    // Both fields are looked up by their path inside win_mc and asserted before use, as text() is
    // called through the pointers. They must hold the name and mail set at the start, filled in
    // without any typing.
    auto name = platform::child<platform::TextField>(*guestbook->win_mc, "name_mc/txt");
    auto mail = platform::child<platform::TextField>(*guestbook->win_mc, "mail_mc/txt");
    ASSERT_TRUE(name && mail);
    EXPECT_EQ(name->text(), "Ada");
    EXPECT_EQ(mail->text(), "ada@example.com");
    // The last index is the front of the display list, so the window lies over the pages and the
    // bar. It is not a page of its own, which is why hscroll() still gives HOME below.
    EXPECT_EQ(controller().getChildIndex(*guestbook),
              static_cast<int>(controller().numChildren()) - 1);
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
}

// Both pop-ups send a type with a data record, and the type picks the page. An exhibit gets its
// address from its id, so 3 becomes /exhibits/3/. A type with no route here, such as tour, leaves
// Home on screen.
std::vector<Route> arrivalPopUps() {
    auto featured = [](MainLX& c) -> platform::EventDispatcher& { return *c.featuredExhibits(); };
    auto selected = [](MainLX& c) -> platform::EventDispatcher& { return *c.selectedForYou(); };
    const char* pointSelect = BMEvent::POINTS_SELECT;
    return {
        {"featured exhibit", featured, pointSelect,
         REPORT(R"({"type": "exhibit", "data": {"id": 3}})"), PageId::EXHIBIT_INFO, PageId::HOME,
         "build(http://127.0.0.1:8765/exhibits/3/)"},
        {"selected gallery, unpaid", selected, pointSelect,
         REPORT(R"({"type": "gallery", "data": {"id": 4}})"), PageId::GALLERY_INFO, PageId::HOME,
         "setPaid(false)"},
        {"selected artwork", selected, pointSelect,
         REPORT(R"({"type": "artwork", "data": {"id": 9}})"), PageId::WORK_INFO, PageId::HOME, ""},
        {"another type", selected, pointSelect, REPORT(R"({"type": "tour", "data": {"id": 9}})"),
         PageId::HOME, kAny, ""},
    };
}

INSTANTIATE_TEST_SUITE_P(ArrivalPopUps, RoutingRows, ::testing::ValuesIn(arrivalPopUps()),
                         testsupport::CaseName());

// Each list names itself in type, which decides where the record is read. Artists and exhibits use
// data.pointPath as it stands. Search and my-exhibits make the address from the id in
// data.fullData, so exhibit 4 becomes /exhibits/4/ and event 4 becomes /events/4/. Home is on
// screen in each row, so an origin such as SEARCH or ARTHUNT is given by the route and not read
// from the screen. The exhibits list gives none, which shows by PROFILE, set beforehand, still
// being there afterwards.
std::vector<Route> listsByTheirType() {
    const int none = IHScrollPage::NO_PAGE;
    // Turns a page getter into a sender. The shared_ptr that pick returns ends with the call, so
    // the reference is good only while the controller holds the page as well. pick is a plain
    // function pointer, which the lambdas below can become because they capture nothing.
    auto list = [](std::shared_ptr<ObjectsList> (*pick)(MainLX&)) {
        return [pick](MainLX& c) -> platform::EventDispatcher& { return *pick(c); };
    };
    auto artists = list([](MainLX& c) { return c.artistsPage(); });
    auto search = [](MainLX& c) -> platform::EventDispatcher& { return *c.searchPage(); };
    // The return type is written out because a lambda converts only to a function pointer with its
    // own return type. Without it the lambda would have the type of exhibitsPage(), and that need
    // not be a pointer to ObjectsList.
    auto exhibits =
        list([](MainLX& c) -> std::shared_ptr<ObjectsList> { return c.exhibitsPage(); });
    auto galleries =
        list([](MainLX& c) -> std::shared_ptr<ObjectsList> { return c.galleriesPage(); });
    auto myExhibits = list([](MainLX& c) { return c.myExhibitsPage(); });
    auto myTour = list([](MainLX& c) { return c.myTourPage(); });
    auto works = list([](MainLX& c) { return c.worksPage(); });
    auto inquiries = list([](MainLX& c) { return c.myInquiriesPage(); });
    auto arthunt = [](MainLX& c) -> platform::EventDispatcher& { return *c.arthuntPage(); };
    const char* pointSelect = BMEvent::POINTS_SELECT;
    return {
        {"artist", artists, pointSelect,
         REPORT(R"({"type": "artists", "id": 2, "data": {"id": 2, "pointPath": "http://a/2/"}})"),
         PageId::ARTIST_INFO, none, "build(http://a/2/)"},
        {"search: gallery", search, pointSelect,
         REPORT(R"({"type": "search", "data": {"fullData": {"type": "gallery", "id": 4}}})"),
         PageId::GALLERY_INFO, PageId::HOME, ""},
        {"search: exhibit", search, pointSelect,
         REPORT(R"({"type": "search", "data": {"fullData": {"type": "exhibit", "id": 4}}})"),
         PageId::EXHIBIT_INFO, PageId::SEARCH, "build(http://127.0.0.1:8765/exhibits/4/)"},
        {"search: event", search, pointSelect,
         REPORT(R"({"type": "search", "data": {"fullData": {"type": "event", "id": 4}}})"),
         PageId::EXHIBIT_INFO, PageId::SEARCH, "build(http://127.0.0.1:8765/events/4/)"},
        {"search: artist", search, pointSelect,
         REPORT(R"({"type": "search", "data": {"fullData": {"type": "artist", "id": 4}}})"),
         PageId::ARTIST_INFO, PageId::SEARCH, "build(http://127.0.0.1:8765/artists/4/)"},
        {"search: tour is a placeholder", search, pointSelect,
         REPORT(R"({"type": "search", "data": {"fullData": {"type": "tour", "id": 4}}})"),
         PageId::HOME, kAny, ""},
        {"search: artwork", search, pointSelect,
         REPORT(R"({"type": "search", "data": {"fullData": {"type": "artwork", "id": 4}}})"),
         PageId::WORK_INFO, PageId::HOME, ""},
        {"search: another type", search, pointSelect,
         REPORT(R"({"type": "search", "data": {"fullData": {"type": "venue", "id": 4}}})"),
         PageId::HOME, kAny, ""},
        {"exhibits keep the exhibit page's origin", exhibits, pointSelect,
         REPORT(R"({"type": "exhibits", "data": {"pointPath": "http://e/4/"}})"),
         PageId::EXHIBIT_INFO, PageId::PROFILE, "build(http://e/4/)",
         [](MainLX& c) { c.exhibitInfoPage()->setFromPage(PageId::PROFILE); }},
        {"galleries", galleries, pointSelect,
         REPORT(R"({"type": "galleries", "data": {"fullData": {"id": 6}}})"), PageId::GALLERY_INFO,
         PageId::HOME, ""},
        {"my exhibits record 18", myExhibits, pointSelect,
         REPORT(R"({"type": "my-exhibits", "data": {"fullData": {"id": 6}}})"),
         PageId::EXHIBIT_INFO, PageId::MY_GALLERIES, "build(http://127.0.0.1:8765/exhibits/6/)"},
        {"art hunt exhibits", arthunt, pointSelect, REPORT(R"({"type": "game-exhibits", "id": 9})"),
         PageId::EXHIBIT_INFO, PageId::ARTHUNT, "build(http://127.0.0.1:8765/exhibits/9/)"},
        {"my tour's exhibit", myTour, pointSelect,
         REPORT(R"({"type": "my-tour", "data": {"fullData": {"id": 6}}})"), PageId::EXHIBIT_INFO,
         PageId::MY_TOUR, ""},
        {"my tour's map button", myTour, BMEvent::PIN_SELECT,
         REPORT(R"({"type": "my-tour", "id": -1, "data": {}})"), PageId::MAP, PageId::MY_TOUR, ""},
        {"features are a placeholder", works, pointSelect,
         REPORT(R"({"type": "features", "data": {"pointPath": "http://f/1/"}})"), PageId::HOME,
         kAny, ""},
        {"works", works, pointSelect,
         REPORT(R"({"type": "works", "data": {"id": 4, "pointPath": "http://w/4/"}})"),
         PageId::WORK_INFO, PageId::HOME, ""},
        {"inquiry with an artwork", inquiries, pointSelect,
         REPORT(R"({"type": "my-inquiries", "data": {"fullData": {"artwork": {"id": 5}}}})"),
         PageId::WORK_INFO, PageId::HOME, ""},
        {"inquiry without an artwork", inquiries, pointSelect,
         REPORT(R"({"type": "my-inquiries", "data": {"fullData": {}}})"), PageId::HOME, kAny, ""},
    };
}

INSTANTIATE_TEST_SUITE_P(ListsByTheirType, RoutingRows, ::testing::ValuesIn(listsByTheirType()),
                         testsupport::CaseName());

// The exhibit page tells what was pressed by the key it sends: artist, gallery, art, exhibit or
// video. The artwork page does it by type. A report of the artist page counts only with that page
// as its from and a number as artist_id, as the two rows that stay on Home show. A galleryID from
// the information page opens the gallery home with a record made for it: id 7 and title North give
// config /galleries/7/, html-title North and visitedPath /galleries/7/visit/.
std::vector<Route> detailPages() {
    const int none = IHScrollPage::NO_PAGE;
    auto exhibit = [](MainLX& c) -> platform::EventDispatcher& { return *c.exhibitInfoPage(); };
    auto artist = [](MainLX& c) -> platform::EventDispatcher& { return *c.artistInfoPage(); };
    auto work = [](MainLX& c) -> platform::EventDispatcher& { return *c.workInfoPage(); };
    auto info = [](MainLX& c) -> platform::EventDispatcher& { return *c.galleryInfoPage(); };
    const char* pointSelect = BMEvent::POINTS_SELECT;
    return {
        {"exhibit: artist", exhibit, pointSelect, REPORT(R"({"artist": 3})"), PageId::ARTIST_INFO,
         PageId::EXHIBIT_INFO, "build(http://127.0.0.1:8765/artists/3/)"},
        {"exhibit: gallery", exhibit, pointSelect, REPORT(R"({"gallery": 4})"),
         PageId::GALLERY_INFO, PageId::HOME, ""},
        {"exhibit: artworks of an artist", exhibit, pointSelect, REPORT(R"({"art": 2})"),
         PageId::WORKS, PageId::EXHIBIT_INFO, "build(<works-list>,works,middle-align)"},
        {"exhibit: artworks of the exhibit", exhibit, pointSelect, REPORT(R"({"exhibit": 6})"),
         PageId::WORKS, PageId::EXHIBIT_INFO, "build(<works-list>,works,middle-align)"},
        {"exhibit: a video is only noted", exhibit, pointSelect, REPORT(R"({"video": "v1"})"),
         PageId::HOME, kAny, ""},
        {"artist: its artworks", artist, pointSelect,
         [](MainLX& c) {
             // Dispatching from the artist page does not fill in from, so the report has to name
             // its sender itself. The row for another sender leaves this out and goes nowhere.
             BMParams p = params(R"({"artist_id": 3})");
             p.setFrom(c.artistInfoPage().get());
             return p;
         },
         PageId::WORKS, none, "build(<works-list>,works,middle-align)"},
        {"artist: an id as text is not a number", artist, pointSelect,
         [](MainLX& c) {
             // The sender is right in this row, so the text "3" in place of the number 3 is all
             // that can stop the route.
             BMParams p = params(R"({"artist_id": "3"})");
             p.setFrom(c.artistInfoPage().get());
             return p;
         },
         PageId::HOME, kAny, ""},
        {"artist: from another sender", artist, pointSelect, REPORT(R"({"artist_id": 3})"),
         PageId::HOME, kAny, ""},
        {"artwork: artist", work, pointSelect, REPORT(R"({"type": "artist", "artist": 3})"),
         PageId::ARTIST_INFO, PageId::WORK_INFO, "build(http://127.0.0.1:8765/artists/3/)"},
        {"artwork: notes", work, pointSelect,
         REPORT(R"({"type": "notes", "artist": "Ada", "work": {"id": 1}, "path": "http://n/"})"),
         PageId::NOTES, none,
         R"(buildNotes({"artist":"Ada","work":{"id":1},"path":"http://n/"},<notes>))"},
        {"artwork: gallery, unpaid", work, pointSelect,
         REPORT(R"({"type": "gallery", "gallery": 4})"), PageId::GALLERY_INFO, PageId::HOME,
         "setPaid(false)"},
        {"gallery information: visit, guest", info, pointSelect,
         REPORT(R"({"likeGallery": true, "data": {"id": 4}})"), PageId::REGISTER, kAny, ""},
        {"gallery information: its gallery home", info, pointSelect,
         REPORT(R"({"galleryID": 7, "data": {"id": 7, "title": "North"}})"), PageId::GALLERY_HOME,
         kAny,
         R"(build({"id":7,"title":"North","config":"http://127.0.0.1:8765/galleries/7/","html-title":"North","visitedPath":"http://127.0.0.1:8765/galleries/7/visit/"}))"},
    };
}

INSTANTIATE_TEST_SUITE_P(DetailPages, RoutingRows, ::testing::ValuesIn(detailPages()),
                         testsupport::CaseName());

// Goes from gallery 7 to its information page and back. The way back has to use the gallery home
// that is already there, which the test sees by counting the requests to the gallery's address.
TEST_F(Routing, GalleryInformationOpenedFromTheGalleryHomeGoesBackToIt) {
    prepareController();
    show(PageId::HOME);
    controller().goGalleryHome(json(R"({"id": 7, "html-title": "North"})"));
    settle();
    // The first try comes too early: the gallery home is on screen, but its record has not loaded,
    // so the report must change nothing.
    controller().ghomePointSelect(params(R"({"id": "5"})"));
    settle();
    ASSERT_EQ(controller().hscroll(), PageId::GALLERY_HOME) << "not before its record loaded";
    // Supplies the loaded record that was lacking, after which the same report goes through. The
    // origin is now GALLERY_HOME because that page is on screen, while the table rows that start
    // from Home get HOME.
    holdGallery(R"({"id": 7})", "http://g/7/");
    controller().ghomePointSelect(params(R"({"id": "5"})"));
    settle();
    ASSERT_EQ(controller().hscroll(), PageId::GALLERY_INFO);
    EXPECT_EQ(controller().galleryInfoPage()->fromPage(), PageId::GALLERY_HOME);
    // Counts the requests whose URL begins with the gallery's address; rfind with position 0 is a
    // test for a prefix.
    auto loads = [this] {
        std::size_t count = 0;
        for (const auto& exchange : transport.requests())
            if (exchange.url.rfind("http://g/7/", 0) == 0) ++count;
        return count;
    };
    // Taken after the information page has opened, so any loading up to then is already in the
    // number and a rebuild on the way back would raise it.
    const std::size_t builds = loads();
    controller().galleryInfoPage()->dispatchEvent(
        BMEvent(BMEvent::POINTS_SELECT, params(R"({"galleryID": 7})")));
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::GALLERY_HOME);
    EXPECT_EQ(loads(), builds) << "the gallery home is not built again";
    // The title came as North in html-title when the gallery was opened, and the bar shows it in
    // capitals. The record held later has no title, so the text has to survive from that first
    // opening.
    EXPECT_EQ(controller().topBar()->titleText(), "NORTH") << "its last title text";
}

// Four profile rows hand over the section in path, so they expect <profile> with a list type of
// their own; notes-requires is split once more by listType. In the calendar the event flag turns
// the same id 3 into /events/3/ instead of /exhibits/3/. The map page has two origins for an
// exhibit, one for each state, so the row for the shared one first sets SHARE_STATE. The near
// galleries page needs a numeric gallery_id, and the text "4" leads nowhere.
std::vector<Route> profileCalendarMapMoreAndNearGalleries() {
    const int none = IHScrollPage::NO_PAGE;
    auto profile = [](MainLX& c) -> platform::EventDispatcher& { return *c.profilePage(); };
    auto calendar = [](MainLX& c) -> platform::EventDispatcher& { return *c.calendarPage(); };
    auto map = [](MainLX& c) -> platform::EventDispatcher& { return *c.mapPage(); };
    auto editor = [](MainLX& c) -> platform::EventDispatcher& { return *c.mapSelector(); };
    auto more = [](MainLX& c) -> platform::EventDispatcher& { return *c.morePage(); };
    auto near = [](MainLX& c) -> platform::EventDispatcher& { return *c.galleriesNearPage(); };
    // Builds the report in code because path holds a configuration section, which the JSON text of
    // REPORT cannot express. The section is taken from the row's own controller when the row runs.
    auto withPath = [](const char* type) {
        return [type](MainLX& c) {
            BMParams p;
            p.set("type", type);
            p.set("path", c.conf().child("profile"));
            return p;
        };
    };
    // Has to run before the report, as the origin depends on the state the map page is in when the
    // marker is pressed.
    auto shared = [](MainLX& c) { c.mapPage()->setState(GalleriesMap::SHARE_STATE); };
    const char* pointSelect = BMEvent::POINTS_SELECT;
    return {
        {"profile: my artworks", profile, pointSelect, withPath("my-art"), PageId::MY_WORKS, none,
         "build(<profile>,my-works,middle-align)"},
        {"profile: my galleries", profile, pointSelect, withPath("my-galleries"),
         PageId::MY_GALLERIES, none, "build(<profile>,my-galleries,top-align)"},
        {"profile: my exhibits", profile, pointSelect, withPath("my-exhibits"), PageId::MY_EXHIBITS,
         none, "build(<profile>,my-exhibits,top-align)"},
        {"profile: my tour", profile, pointSelect, withPath("my-tour"), PageId::MY_TOUR, none,
         "build(<profile>,my-tour,top-align)"},
        {"profile: notes", profile, pointSelect,
         REPORT(R"({"type": "notes-requires", "listType": "notes-type"})"), PageId::NOTES_LIST,
         PageId::HOME, "build(<notes-list>,,top-align)"},
        {"profile: inquiries", profile, pointSelect,
         REPORT(R"({"type": "notes-requires", "listType": "requires-type"})"), PageId::MY_INQUIRIES,
         PageId::HOME, "build(<my-inquiries>,my-inquiries,top-align)"},
        {"profile: an item with its own type", profile, pointSelect,
         REPORT(R"({"data": {"id": 3, "fullData": {"dataType": "artwork"}}})"), PageId::WORK_INFO,
         PageId::HOME, ""},
        {"calendar: event", calendar, pointSelect, REPORT(R"({"conf": {"id": 3}, "event": true})"),
         PageId::EXHIBIT_INFO, PageId::CALENDAR, "build(http://127.0.0.1:8765/events/3/)"},
        {"calendar: exhibit", calendar, pointSelect, REPORT(R"({"conf": {"id": 3}})"),
         PageId::EXHIBIT_INFO, PageId::CALENDAR, "build(http://127.0.0.1:8765/exhibits/3/)"},
        {"map: gallery marker", map, pointSelect, REPORT(R"({"type": "gallery-info", "id": 4})"),
         PageId::GALLERY_INFO, PageId::HOME, ""},
        {"map: exhibit marker, regular state", map, pointSelect,
         REPORT(R"({"type": "exhibit-info", "id": 4})"), PageId::EXHIBIT_INFO,
         PageId::FROM_MAP_REGULAR, ""},
        {"map: exhibit marker, shared state", map, pointSelect,
         REPORT(R"({"type": "exhibit-info", "id": 4})"), PageId::EXHIBIT_INFO,
         PageId::FROM_MAP_SHARED, "", shared},
        {"map: the shared map's list", map, pointSelect,
         REPORT(R"({"type": "exhibits-list", "id": 12, "title": "Mine"})"), PageId::HOME, kAny, ""},
        {"map editor: an exhibit row", editor, pointSelect,
         REPORT(R"({"code": "exhibit", "data": {"id": 4}})"), PageId::EXHIBIT_INFO,
         PageId::FROM_MAP_REGULAR, "build(http://127.0.0.1:8765/exhibits/4/)"},
        {"more: about", more, pointSelect, REPORT(R"({"id": "about"})"), PageId::ABOUT,
         PageId::HOME, ""},
        {"near galleries: a gallery id", near, pointSelect, REPORT(R"({"gallery_id": 4})"),
         PageId::GALLERY_INFO, PageId::HOME, ""},
        {"near galleries: an id that is not a number", near, pointSelect,
         REPORT(R"({"gallery_id": "4"})"), PageId::HOME, kAny, ""},
    };
}

INSTANTIATE_TEST_SUITE_P(ProfileCalendarMapMoreAndNearGalleries, RoutingRows,
                         ::testing::ValuesIn(profileCalendarMapMoreAndNearGalleries()),
                         testsupport::CaseName());

// A visit made on the gallery home is passed on by INFO_LOADED. It may change the information page
// only if liked is set and the id is that of the gallery shown, so the test sends another id, then
// no params at all, and last the matching pair.
TEST_F(Routing, AVisitFromTheGalleryHomeMarksTheInformationPageOfThatGalleryOnly) {
    prepareController();
    show(PageId::HOME);
    MainLX& c = controller();
    platform::FakeHttpTransport fake;
    // The client is a shared instance and fake lives only in this function, so the pointer set
    // here must be taken out again before the function ends.
    platform::HttpClient::instance().setTransport(&fake);
    // The answer says visited 0, so btn4 starts out visible and its disappearance can be put down
    // to the last report.
    fake.on("http://127.0.0.1:8765/galleries/4/",
            platform::FakeHttpResponse::answer(
                200, R"({"code":200,"data":{"id":4,"title":"Four","visited":0,"paid":0}})"));
    c.goGalleryInfoByID(JsonValue(4));
    settle();
    ASSERT_TRUE(c.galleryInfoPage()->btn4->visible());

    c.galleryHomePage()->dispatchEvent(
        BMEvent(BMEvent::INFO_LOADED, params(R"({"id": 5, "liked": true})")));
    EXPECT_TRUE(c.galleryInfoPage()->btn4->visible()) << "another gallery";
    c.galleryHomePage()->dispatchEvent(BMEvent(BMEvent::INFO_LOADED, BMParams()));
    EXPECT_TRUE(c.galleryInfoPage()->btn4->visible()) << "not a visit";
    // Both conditions hold now, with id 4 and liked true, so the button goes and visited() turns
    // true.
    c.galleryHomePage()->dispatchEvent(
        BMEvent(BMEvent::INFO_LOADED, params(R"({"id": 4, "liked": true})")));
    EXPECT_FALSE(c.galleryInfoPage()->btn4->visible());
    EXPECT_TRUE(c.galleryInfoPage()->visited());
    platform::HttpClient::instance().setTransport(nullptr);
}

// Sends many small reports to one controller, so their order counts: the map editor opened at the
// start is the one the later map checks look at, and a page change made by one step has to be over
// before the next one is checked.
TEST_F(Routing, OtherReportsOfThePages) {
    prepareController();
    show(PageId::HOME);
    MainLX& c = controller();

    // Sending addToMap with an exhibit brings up the map editor for it. The checks follow without
    // settle(), so the request for the list and the window must both be there when the dispatch
    // returns.
    c.exhibitInfoPage()->dispatchEvent(
        BMEvent(BMEvent::POINTS_SELECT, params(R"({"addToMap": true, "exhibit": 5})")));
    EXPECT_EQ(c.mapSelector()->exhibit(), 5);
    EXPECT_TRUE(c.mapSelector()->listLoadingLaunched()) << "the maps of exhibit 5 are asked for";
    EXPECT_TRUE(c.mapSelector()->visible());
    ASSERT_TRUE(c.mapSelector()->select_win);
    EXPECT_TRUE(c.mapSelector()->select_win->visible()) << "the maps window comes in at once";
    // The map's title travels in the report and ends up in the window's header in capitals and
    // quotes: Mine becomes MAP: "MINE".
    c.mapPage()->dispatchEvent(BMEvent(
        BMEvent::POINTS_SELECT, params(R"({"type": "exhibits-list", "id": 12, "title": "Mine"})")));
    EXPECT_TRUE(c.mapPage()->hidden()) << "the editor shows over the map page";
    // The map view comes from the platform's services and not from the page, so it is checked on
    // its own as well as the page's hidden().
    EXPECT_FALSE(platform::Services::mapView()->visible());
    ASSERT_TRUE(c.mapSelector()->exhibits_win);
    EXPECT_EQ(c.mapSelector()->exhibits_win->getWinState(), MapSelectorWindow::INTERACTIVE);
    auto header =
        platform::child<platform::TextField>(*c.mapSelector()->exhibits_win, "header_mc/txt");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), "MAP: \"MINE\"");

    // Neither of these two events may set needsUpdate() on the map page.
    c.exhibitInfoPage()->dispatchEvent(BMEvent(BMEvent::MAP_LOADED, BMParams()));
    c.mapSelector()->dispatchEvent(BMEvent(BMEvent::INFO_CHANGED, BMParams()));
    EXPECT_FALSE(c.mapPage()->needsUpdate()) << "only My maps goes stale";
    c.mapSelector()->dispatchEvent(BMEvent(BMEvent::WIN_CLOSE, BMParams()));
    EXPECT_TRUE(c.mapPage()->hidden()) << "the map is not on screen";

    // The counts pick the window: 2 of 5 shows FOUND_ONE with the text 2 OF 5, and 5 of 5 in the
    // next report shows FOUND_ALL.
    c.workInfoPage()->dispatchEvent(BMEvent(
        BMEvent::MISC,
        params(R"({"arthunt": true, "data": {"artworks_hunted": 2, "artworks_count": 5}})")));
    host.advance(250);
    EXPECT_EQ(c.arthuntWindows()->info(ArthuntMultiwindows::FOUND_ONE), "<font size='75'>2 OF 5");
    EXPECT_EQ(c.arthuntWindows()->shownWindow(), ArthuntMultiwindows::FOUND_ONE);
    c.workInfoPage()->dispatchEvent(BMEvent(
        BMEvent::MISC,
        params(R"({"arthunt": true, "data": {"artworks_hunted": 5, "artworks_count": 5}})")));
    host.advance(250);
    EXPECT_EQ(c.arthuntWindows()->shownWindow(), ArthuntMultiwindows::FOUND_ALL);

    c.workInfoPage()->dispatchEvent(
        BMEvent(BMEvent::POINTS_SELECT, params(R"({"type": "zoom", "path": "http://p/1.jpg"})")));
    EXPECT_EQ(c.viewer()->path(), "http://p/1.jpg");

    // An id from a record is percent-encoded into the URL template.
    c.goExhibitInfoByID(JsonValue("7&x=1/.."));
    // Traced for 7&x=1/.. the & becomes %26, the = becomes %3D and the / becomes %2F, while the
    // dots stay. The last slash belongs to the template, so the id remains a single path segment.
    EXPECT_EQ(c.exhibitInfoPage()->url(), "http://127.0.0.1:8765/exhibits/7%26x%3D1%2F../");
    settle();
    // Leaves the exhibit page opened above, so that the page changes below start from Home.
    c.goHome(Direction::Back);
    settle();

    // The art hunt's windows: "intro" opens the art hunt page.
    auto pressButton = [&c](int index) {
        // CODES is ordered by window index, so one index gives both the code and the window that
        // sends it.
        BMParams code;
        code.set("code", ArthuntMultiwindows::CODES[static_cast<std::size_t>(index)]);
        c.arthuntWindows()->window(index)->dispatchEvent(BMEvent(BMEvent::MISC, code));
    };
    pressButton(ArthuntMultiwindows::INTRO);
    settle();
    EXPECT_EQ(c.hscroll(), PageId::ARTHUNT);
    // The login gate takes the art hunt as the place to continue, so a guest who logs in can go on
    // to what was asked for.
    pressButton(ArthuntMultiwindows::NEED_TO_LOGIN);
    settle();
    EXPECT_EQ(c.hscroll(), PageId::REGISTER);
    EXPECT_EQ(c.continueAfterLogin(), PageId::ARTHUNT);
}

// Runs one controller first as a guest and then as a signed-in user, so the guest's checks have to
// stay above the line that sets the token. The opener collects each address it is given, and
// back() is the newest, so each address has to be checked before the next report opens another.
TEST_F(Routing, TopBarAndFormReports) {
    prepareController();
    show(PageId::HOME);
    MainLX& c = controller();
    auto opener = services.urlOpener;

    c.goMore();
    settle();
    c.topBar()->dispatchEvent(platform::Event(Top::HOME));
    settle();
    EXPECT_EQ(c.hscroll(), PageId::HOME);
    // hscroll() tells which page is current; x() at 0 shows that the page has also arrived at its
    // place.
    EXPECT_DOUBLE_EQ(c.homePage()->x(), 0);

    // The guest's place to continue is HOME here, whereas the art hunt's window stores its own
    // page.
    c.topBar()->dispatchEvent(platform::Event(TopLX::PROFILE));
    settle();
    EXPECT_EQ(c.hscroll(), PageId::REGISTER) << "a guest meets the login gate";
    EXPECT_EQ(c.continueAfterLogin(), PageId::HOME);

    // The same PROFILE event that led to the login gate now has to open the page itself.
    IndexLX::TOKEN = "token-1";
    c.homeCover()->setShownSinceReset(true);
    c.topBar()->dispatchEvent(platform::Event(TopLX::PROFILE));
    settle();
    EXPECT_EQ(c.hscroll(), PageId::PROFILE);

    c.topBar()->dispatchEvent(platform::Event(TopLX::BOT));
    EXPECT_EQ(opener->opened().back(), "http://127.0.0.1:8765/pages/bot.html");
    // Calling back() on an empty list is undefined, so the test ends here if nothing was recorded.
    ASSERT_FALSE(services.analytics->calls().empty());
    EXPECT_EQ(services.analytics->calls().back().text, "access-bot");

    c.morePage()->dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, params(R"({"id": "privacy"})")));
    EXPECT_EQ(opener->opened().back(), "http://127.0.0.1:8765/pages/privacy.html");

    c.galleryInfoPage()->dispatchEvent(
        BMEvent(BMEvent::POINTS_SELECT, params(R"({"address": "1 Main St & 2nd"})")));
    // The address goes into a query, so it is percent-encoded: each space becomes %20 and the &
    // becomes %26, which would otherwise end the value of q.
    EXPECT_EQ(opener->opened().back(), "https://maps.example.com/?q=1%20Main%20St%20%26%202nd");

    // The tour's id and name travel in the report and have to reach the request page, which would
    // otherwise not know the tour it is for.
    c.toursPage()->dispatchEvent(
        BMEvent(BMEvent::POINTS_SELECT,
                params(R"({"code": "request-tour", "tourID": 3, "tourName": "Old town"})")));
    settle();
    EXPECT_EQ(c.hscroll(), PageId::TOUR_REQUEST);
    EXPECT_EQ(c.tourRequestPage()->tourId(), 3);
    EXPECT_EQ(c.tourRequestPage()->tourName(), "Old town");
    // Completing the form leads back to the tours page it was opened from.
    c.tourRequestPage()->dispatchEvent(BMEvent(BMEvent::STEPS_COMPLETED, BMParams()));
    settle();
    EXPECT_EQ(c.hscroll(), PageId::TOURS);

    // This report has the type POINTS_SELECTED, not the POINTS_SELECT used by the other pages
    // here. It leads from the register page to About, where the top bar has to be visible.
    c.registerPage()->dispatchEvent(
        BMEvent(BMEvent::POINTS_SELECTED, params(R"({"code": "currator"})")));
    settle();
    EXPECT_EQ(c.hscroll(), PageId::ABOUT);
    EXPECT_TRUE(c.topBar()->visible());

    // On Home the menus swap the plus button for the plain one and back.
    c.goHome(Direction::Back);
    settle();
    EXPECT_EQ(c.topBar()->listButtonLook(), "plus");
    // The look is read straight after the event without settle(), so the swap must happen within
    // the dispatch.
    c.topBar()->dispatchEvent(BMEvent(BMEvent::OPEN_MENU, params(R"({"delay": 0})")));
    EXPECT_EQ(c.topBar()->listButtonLook(), "plain");
    c.topBar()->dispatchEvent(BMEvent(BMEvent::CLOSE_MENU, params(R"({"delay": 0})")));
    EXPECT_EQ(c.topBar()->listButtonLook(), "plus");
    // With noList set, opening a menu leaves the button as it is, so the look stays plus where the
    // same event without it gave plain.
    c.topBar()->dispatchEvent(
        BMEvent(BMEvent::OPEN_MENU, params(R"({"delay": 0, "noList": true})")));
    EXPECT_EQ(c.topBar()->listButtonLook(), "plus");
}

}  // namespace
