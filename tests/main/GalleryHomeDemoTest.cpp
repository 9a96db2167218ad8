// The gallery home, its guestbook and the about page opened through the controller against the
// demo server: frames on the virtual clock, the answers over real sockets on 127.0.0.1.
#include <gtest/gtest.h>

#include <iostream>

#include "main/lx/PageId.h"
#include "platform/design/DesignChild.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "tests/main/DetailDemoFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

using detaildemo::DetailDemo;
using platform::JsonValue;

// Fixture for the pages reached from a gallery home. Panel buttons are driven by their ids through
// ghomePointSelect: in these tests "1" is the visit, "4" the guestbook and "5" the information
// page.
class GalleryHomeDemo : public DetailDemo {
protected:
    GalleryHome& home() { return *controller().galleryHomePage(); }
    GalleryInfo& info() { return *controller().galleryInfoPage(); }
    // The short record an opening starts from: the id and the address the full record is loaded
    // from. Id 3 gives the server's base address followed by /galleries/3/.
    JsonValue item(int id) {
        JsonValue record = JsonValue::object();
        record.set("id", id);
        record.set("config",
                   detaildemo::demoServer().baseUrl() + "/galleries/" + std::to_string(id) + "/");
        return record;
    }
    // Waits for the id as well as the end of loading, because a gallery shown earlier would
    // already count as not loading.
    void openHome(int id) {
        controller().goGalleryHome(item(id));
        ASSERT_TRUE(waitFor([&] { return home().galleryID() == id && !home().loading(); }))
            << "gallery " << id << " arrived";
        settle();
    }
    // The cover's own time, so that the tiles take taps.
    void coverGone() {
        ASSERT_TRUE(waitFor([&] { return !home().cover()->visible(); }));
    }
    // Looks in the user's state and not at the page's icon, so a test can tell a stored visit from
    // one that is merely shown.
    bool visited(int user, int gallery) {
        for (const auto& id : state(user)["visited_galleries"].elements())
            if (id.asInt() == gallery) return true;
        return false;
    }
    bool visitSettled() { return !home().visitInFlight(); }
    // Returns while the visit is still out. Wait for visitSettled() before checking the outcome.
    void tapVisit() {
        BMParams params;
        params.set("id", "1");
        controller().ghomePointSelect(params);
    }
};

TEST_F(GalleryHomeDemo, Gallery3ShowsItsCoverAndTilesAndATileLeadsToTheExhibitAndBack) {
    // The login comes before the opening because whether a gallery is visited depends on the user.
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openHome(3);
    EXPECT_TRUE(home().cover()->visible());
    ASSERT_TRUE(waitFor([&] { return home().cover()->logo() != nullptr; })) << "the logo came";
    coverGone();
    // The pointer form of any_cast gives null for an empty tile or another type, so the ASSERT
    // below must come before the records are read.
    const auto* first = std::any_cast<JsonValue>(&home().img1_mc->conf);
    const auto* second = std::any_cast<JsonValue>(&home().img2_mc->conf);
    ASSERT_TRUE(first && second);
    EXPECT_EQ((*first)["id"].asInt(), 101);
    EXPECT_EQ((*second)["id"].asInt(), 201);
    EXPECT_FALSE(home().likedShown()) << "ann has not visited gallery 3";

    // Counted before leaving the page, so that any later request for the gallery shows as a
    // difference.
    const std::size_t loads = logged("/galleries/3/").size();
    tapPart(*home().img1_mc->bg_mc);
    ASSERT_TRUE(waitFor([&] { return shown(); }));
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::EXHIBIT_INFO);
    EXPECT_EQ(exhibit().fromPage(), PageId::GALLERY_HOME);
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::GALLERY_HOME);
    // Gives a reload, if one were started by going back, time to reach the server's log.
    idle();
    EXPECT_EQ(logged("/galleries/3/").size(), loads) << "back without a reload";
    EXPECT_FALSE(home().cover()->visible());
}

TEST_F(GalleryHomeDemo, AConfirmedVisitMarksTheGalleryAndItsInformationPage) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openHome(3);
    tapVisit();
    // The icon changes at the tap, before the answer is in. The check after the wait shows that
    // the answer kept it.
    EXPECT_TRUE(home().likedShown());
    ASSERT_TRUE(waitFor([&] { return visitSettled(); }));
    EXPECT_TRUE(home().likedShown());
    EXPECT_TRUE(visited(42, 3));
    const auto posts = logged("/galleries/3/visit");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["method"].asString(), "POST");
    BMParams params;
    params.set("id", "5");
    controller().ghomePointSelect(params);
    // The end of loading is not enough by itself, since it could also hold before the page has
    // been filled. The title shows that a record arrived.
    ASSERT_TRUE(waitFor([&] { return !info().title_txt->text().empty() && !info().loading(); }));
    EXPECT_TRUE(info().visited());
    EXPECT_EQ(info().fromPage(), PageId::GALLERY_HOME);
}

TEST_F(GalleryHomeDemo, ARefusedOrLostVisitRevertsTheButton) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openHome(3);
    // A well-formed answer whose data is not ok counts as a refusal. The count of 1 uses this
    // fault up on the first tap, so the second tap meets the dropped connection.
    inject(R"({"route":"gallery-info/visit-src","kind":"body","body":{"data":"error"},"count":1})");
    tapVisit();
    ASSERT_TRUE(waitFor([&] { return visitSettled(); }));
    EXPECT_FALSE(home().likedShown());
    inject(R"({"route":"gallery-info/visit-src","kind":"drop","count":1})");
    // This tap can send again because the refusal took back the mark and ended the visit in
    // flight.
    tapVisit();
    EXPECT_TRUE(home().likedShown());
    ASSERT_TRUE(waitFor([&] { return visitSettled(); }));
    EXPECT_FALSE(home().likedShown()) << "a lost answer is no visit";
    EXPECT_FALSE(visited(42, 3));
}

TEST_F(GalleryHomeDemo, ASlowVisitAnsweredAfterAnotherGalleryOpenedLeavesThatGalleryAlone) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openHome(3);
    // The visit to gallery 3 is held at the server, so that its answer can be let go once gallery
    // 4 is on the page.
    inject(R"({"route":"gallery-info/visit-src","kind":"hold","count":1})");
    tapVisit();
    controller().homeCover()->setShownSinceReset(true);
    controller().goHome(Direction::Back);
    settle();
    openHome(4);
    // Released after gallery 4 has loaded: the answer belongs to gallery 3 while the page holds
    // another id.
    demotest::releaseHeld("gallery-info/visit-src");
    ASSERT_TRUE(waitFor([&] { return visitSettled(); }));
    EXPECT_TRUE(visited(42, 3));
    EXPECT_EQ(home().galleryID(), 4);
    EXPECT_FALSE(home().likedShown()) << "gallery 4 is not visited";
    // The record is checked besides the icon, since a late answer could mark the held data without
    // changing what is drawn.
    EXPECT_FALSE(GalleryHome::isVisited(home().galleryData()["visited"]));
}

TEST_F(GalleryHomeDemo, Gallery4WithOnlyItsWebsiteHasNoCoverAndItsInformationIsNotPaid) {
    // The count of 2 lets a load by the information page get the same record as the home's load.
    // The record has no logo, exhibition or artists.
    const char* fault = R"({"route":"gallery-info/search-point-src","kind":"body","count":2,
        "body":{"code":200,"data":{"id":4,"title":"Atelier Verde",
        "website":"https://atelierverde.example","paid":0,"visited":0}}})";
    inject(fault);
    openHome(4);
    EXPECT_FALSE(home().cover()->visible());
    // Without an exhibition neither tile gets a record, and both show their empty mark instead.
    EXPECT_FALSE(home().img1_mc->conf.has_value());
    EXPECT_FALSE(home().img2_mc->conf.has_value());
    EXPECT_TRUE(platform::findChild(*home().img1_mc, "nodata_mc")->visible());
    EXPECT_TRUE(platform::findChild(*home().img2_mc, "nodata_mc")->visible());
    BMParams params;
    params.set("id", "5");
    controller().ghomePointSelect(params);
    ASSERT_TRUE(waitFor([&] { return !info().title_txt->text().empty() && !info().loading(); }));
    settle();
    EXPECT_EQ(info().title_txt->text(), "ATELIER VERDE") << "the held record's own page";
    // The record's paid value of 0 hides btn5 but leaves btn3 in place.
    EXPECT_FALSE(info().paid());
    EXPECT_FALSE(info().btn5->visible());
    EXPECT_TRUE(info().btn3->visible());
    // The bar is brought in and settled first, because the whole frame is compared with the
    // reference.
    controller().topBar()->showMe();
    settle();
    EXPECT_TRUE(
        testsupport::matchesReferencePng(host.frame().surface(), EASELRY_SOURCE_DIR
                                         "/tests/main/references/gallery-info-website-only.png"));
}

// One answer to the sign-up and the state the window must end in. Both a refusal and a lost
// connection end in Error.
struct GuestbookCase {
    const char* name;
    friend void PrintTo(const GuestbookCase& c, std::ostream* os) { *os << c.name; }
    // The fault on the sign-up, or "" for none.
    const char* fault;
    GuestbookWin::State state;
};

class GuestbookDemo : public GalleryHomeDemo,
                      public ::testing::WithParamInterface<GuestbookCase> {};

TEST_P(GuestbookDemo, TheSignUpShowsItsAnswerAndClosesThreeSecondsLater) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openHome(3);
    if (*GetParam().fault) inject(GetParam().fault);
    BMParams params;
    params.set("id", "4");
    controller().ghomePointSelect(params);
    GuestbookWin& win = *controller().guestbookPage();
    ASSERT_TRUE(win.visible());
    settle();
    win.submit();
    ASSERT_TRUE(waitFor([&] { return !win.sending(); }));
    EXPECT_EQ(win.state(), GetParam().state);
    // Holds for the dropped case too: the request reaches the server before the connection is cut,
    // and the window does not send it again.
    EXPECT_EQ(logged("/galleries/3/guestbook").size(), 1u);
    EXPECT_TRUE(win.visible());
    // A little past the three seconds. The check just before shows that the answer itself does not
    // close the window.
    host.advance(3100);
    EXPECT_FALSE(win.visible());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GuestbookDemo,
    ::testing::Values(
        GuestbookCase{"ok", "", GuestbookWin::State::Sent},
        GuestbookCase{
            "alreadySigned",
            R"({"route":"register/collect","kind":"body","body":{"data":"already signed"},"count":1})",
            GuestbookWin::State::Error},
        GuestbookCase{"dropped", R"({"route":"register/collect","kind":"drop","count":1})",
                      GuestbookWin::State::Error}),
    [](const ::testing::TestParamInfo<GuestbookCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(GalleryHomeDemo, TheAboutPageFailsOnceAndIsAskedAgainAtItsNextOpeningOnly) {
    // Fails the first request only; the later opening gets the server's own answer.
    inject(R"({"route":"about/src","kind":"drop","count":1})");
    controller().goMore();
    settle();
    // The parameters are built by a lambda called on the spot, so the event can be made in one
    // expression. It stands in for a tap on the About entry of the More page.
    controller().morePage()->dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, [] {
        BMParams p;
        p.set("id", "about");
        return p;
    }()));
    About& about = *controller().aboutPage();
    ASSERT_TRUE(waitFor([&] { return about.failed(); }));
    settle();
    // A failed load still leaves the page open, so going back has to work from there.
    EXPECT_EQ(controller().hscroll(), PageId::ABOUT);
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::MORE) << "opened from More, back goes there";
    controller().goAbout();
    ASSERT_TRUE(waitFor([&] { return !about.answer().isNull(); }));
    settle();
    // One request for the failed opening and one for the repeat.
    EXPECT_EQ(logged("/about").size(), 2u) << "a failed record is asked for again";
    EXPECT_FALSE(about.failed());
    EXPECT_FALSE(about.title_txt->text().empty());
    controller().backClick();
    settle();
    controller().goAbout();
    // Leaves time for a third request to show up in the log. The count has to stay at 2.
    idle();
    EXPECT_EQ(logged("/about").size(), 2u) << "a shown record once per run";
}

TEST_F(GalleryHomeDemo, TheAboutPageGoesBackWhereItCameFrom) {
    About& about = *controller().aboutPage();
    controller().goAbout();
    ASSERT_TRUE(waitFor([&] { return !about.answer().isNull(); }));
    settle();
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::HOME) << "opened from Home";
    // Going back clears the remembered page, so the next opening can record its own.
    EXPECT_EQ(about.fromPage(), IHScrollPage::NO_PAGE);
    EXPECT_EQ(about.links()[1], "https://social.example/fb/elena.curates");
    EXPECT_EQ(about.links()[2], "") << "the demo curator has no third link";
    // A button whose link is empty is drawn at half strength.
    EXPECT_DOUBLE_EQ(about.btns[2]->alpha(), 0.5);

    show(PageId::REGISTER);
    // Opened from the account screen, the page brings the top bar in with it, and going back has
    // to take the bar away again.
    controller().goAbout(Direction::Forward, TopBarEntry::Show);
    settle();
    EXPECT_TRUE(controller().topBar()->visible());
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::REGISTER) << "opened from the account screen";
    EXPECT_FALSE(controller().topBar()->visible());
    // Two openings from different pages share one loaded record.
    EXPECT_EQ(logged("/about").size(), 1u);
}

}  // namespace
