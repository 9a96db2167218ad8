// The exhibit, event and artist pages opened through the controller against the demo server:
// frames on the virtual clock, the answers over real sockets on 127.0.0.1.
#include <gtest/gtest.h>

#include <iostream>

#include <httplib.h>
#include "demo/src/DemoServer.h"
#include "main/ConfigDocument.h"
#include "main/lx/PageId.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "platform/net/HttpClient.h"
#include "tests/main/DetailDemoFixture.h"
#include "tests/main/ShellFixture.h"

namespace {

using detaildemo::DetailDemo;
using platform::JsonValue;

// The page's flag and the demo server's record for account 42 are compared after each tap, so a
// button that changed only on screen would fail. Ann starts with 101 liked, which makes the first
// tap an unlike and the second a like.
TEST_F(DetailDemo, TheFirstSeedAccountLikesAndUnlikesExhibit101) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    ASSERT_FALSE(IndexLX::TOKEN.empty());
    openExhibit(101);
    EXPECT_EQ(controller().hscroll(), PageId::EXHIBIT_INFO);
    EXPECT_EQ(exhibit().title_txt->text(), "LIGHT AND MATTER");
    EXPECT_EQ(visits(), 1);
    EXPECT_TRUE(exhibit().liked()) << "the seed state: ann likes 101";
    EXPECT_TRUE(exhibit().removeFromMap_btn->visible()) << "101 is on one of ann's maps";

    // The answer comes over a real socket, so the flag is read only once likeRequestRunning is
    // false. Read straight after the tap, it could show a state that the answer still changes.
    tapPart(*exhibit().like_btn);
    ASSERT_TRUE(waitFor([&] { return !exhibit().likeRequestRunning(); }));
    EXPECT_FALSE(exhibit().liked());
    EXPECT_FALSE(liked(42, 101));
    tapPart(*exhibit().like_btn);
    ASSERT_TRUE(waitFor([&] { return !exhibit().likeRequestRunning(); }));
    EXPECT_TRUE(exhibit().liked());
    EXPECT_TRUE(liked(42, 101));
    // Two taps leave one record here, because the first went to the unlike address and only the
    // second to the like address.
    const auto likes = logged("/exhibits/101/like");
    ASSERT_EQ(likes.size(), 1u);
    EXPECT_EQ(likes[0]["method"].asString(), "POST");
    // The whole record is searched as text, so the check holds wherever in the request the token
    // travels.
    EXPECT_NE(likes[0].dump().find("token"), std::string::npos) << likes[0].dump();

    // The same URL again sends nothing and logs no second visit.
    controller().goHome(Direction::Back);
    settle();
    // The like and unlike requests fall under this path too, so the count is kept as a baseline
    // instead of being compared with a fixed number.
    const std::size_t records = logged("/exhibits/101/").size();
    openExhibit(101);
    idle();
    EXPECT_EQ(logged("/exhibits/101/").size(), records);
    EXPECT_EQ(visits(), 1);
}

// Sam starts without a like on 101, so the page's flag must be back at false after each of the two
// failures, and account 43 must still have no like at the end.
TEST_F(DetailDemo, ALikeRefusedOrDroppedRevertsTheButton) {
    IndexLX::TOKEN = login("sam@example.org", "gallery43");
    openExhibit(101);
    ASSERT_FALSE(exhibit().liked());
    // This failure is an answer that arrives but carries "error" as its data. With a count of 1
    // the first tap uses it up, and the second tap meets the dropped connection instead.
    inject(R"({"route":"exhibits/like-src","kind":"body","body":{"data":"error"},"count":1})");
    tapPart(*exhibit().like_btn);
    ASSERT_TRUE(waitFor([&] { return !exhibit().likeRequestRunning(); }));
    EXPECT_FALSE(exhibit().liked());
    // The HTTP library sends a request again once when a kept connection dies: two drops.
    inject(R"({"route":"exhibits/like-src","kind":"drop","count":2})");
    tapPart(*exhibit().like_btn);
    ASSERT_TRUE(waitFor([&] { return !exhibit().likeRequestRunning(); }));
    EXPECT_FALSE(exhibit().liked());
    EXPECT_FALSE(liked(43, 101));
}

TEST_F(DetailDemo, ARemovalReachesTheMapPage) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    // The map page was left on My maps (the tab set alone: no load).
    controller().mapPage()->gtabs_mc->setId(2);
    openExhibit(101);
    ASSERT_TRUE(exhibit().removeFromMap_btn->visible());
    tapPart(*exhibit().removeFromMap_btn);
    // The two map buttons replace each other, so the add button coming into view is the sign to
    // wait for, and the remove button must be hidden by then.
    ASSERT_TRUE(waitFor([&] { return exhibit().addToMap_btn->visible(); }));
    EXPECT_FALSE(exhibit().removeFromMap_btn->visible());
    EXPECT_TRUE(controller().mapPage()->needsUpdate()) << "My maps reloads when shown again";
    // All maps of the account are searched, since an exhibit left on a second map would be missed
    // by looking at one.
    for (const auto& map : state(42)["maps"].elements())
        for (const auto& id : map["exhibits"].elements())
            EXPECT_NE(id.asInt(), 101);
}

// Events are shown on the same page object as exhibits, so the like button is there to be tapped.
// The page has to hold the request back itself.
TEST_F(DetailDemo, AnEventShowsAndSendsNoExhibitAction) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    controller().goEventInfoByID(JsonValue(701));
    ASSERT_TRUE(waitFor([&] { return shown(); }));
    EXPECT_TRUE(exhibit().isEvent());
    EXPECT_EQ(exhibit().title_txt->text(), "ARTIST TALK: MARA QUELL");
    EXPECT_EQ(visits(), 1);
    tapPart(*exhibit().like_btn);
    // A request that must not happen can only be checked after giving it time to reach the server,
    // hence the idle before the log is read.
    idle();
    EXPECT_TRUE(logged("/exhibits/701/").empty());
}

TEST_F(DetailDemo, ElevenDroppedRequestsLeaveTheFailureLookThenTheSameExhibitLoadsAgain) {
    // The HTTP library may send a request again on a kept connection that dies, so the server
    // drops more than eleven; the page itself sends eleven.
    inject(R"({"route":"exhibits/point-src","kind":"drop","count":40})");
    exhibit().setFromPage(PageId::HOME);
    controller().goExhibitInfoByID(JsonValue(101));
    // Reaching eleven does not prove that the page stops there. The idle that follows leaves room
    // for a twelfth request, and the exact count is checked after it.
    ASSERT_TRUE(waitFor([&] { return sentTo("/exhibits/101/") == 11; }));
    idle(80);
    EXPECT_EQ(sentTo("/exhibits/101/"), 11u);
    // The server's log may hold more than the page's own eleven, because the HTTP library's
    // repeats land there as well. That is why this is a lower bound and the line above an exact
    // number.
    EXPECT_GE(logged("/exhibits/101/").size(), 11u);
    EXPECT_EQ(exhibit().preloader_mc->currentFrame(), 2);
    EXPECT_FALSE(exhibit().bpanel_mc->visible());
    controller().backClick();
    settle();
    // Eleven requests, each repeated at most once, use up no more than 22 of the 40 drops. The
    // rest must be deleted, or the next load would be dropped too.
    ASSERT_TRUE(client->Delete("/__demo/inject"));
    controller().goExhibitInfoByID(JsonValue(101));
    ASSERT_TRUE(waitFor([&] { return shown(); }));
    // One more than the eleven failed sends. A URL that loaded well is not requested again, but
    // one that failed must be.
    EXPECT_EQ(sentTo("/exhibits/101/"), 12u) << "the same URL after a failure loads again";
    EXPECT_EQ(exhibit().title_txt->text(), "LIGHT AND MATTER");
    EXPECT_TRUE(exhibit().bpanel_mc->visible());
}

// The same page object serves both accounts, so it has to be emptied at log-out. The checks
// between the two logins look at it before the second account could fill it.
TEST_F(DetailDemo, LoggingOutAndInAsTheSecondAccountShowsTheirOwnState) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openExhibit(101);
    ASSERT_TRUE(exhibit().liked());
    controller().goRegistration(LogOut::Yes);
    settle();
    // The token is static and shared by the whole application, and the test sets and clears it by
    // hand around the page changes.
    IndexLX::TOKEN.clear();
    EXPECT_FALSE(exhibit().liked()) << "nothing of ann stays on the page";
    EXPECT_TRUE(exhibit().title_txt->text().empty());
    IndexLX::TOKEN = login("sam@example.org", "gallery43");
    // The home cover of this sign-in would lie over the pages the test opens.
    controller().homeCover()->setShownSinceReset(true);
    // The controller is handed the finished report directly, so no registration form has to be
    // filled in.
    BMParams done;
    done.set("finished", JsonValue(true));
    controller().registrationCompleted(done);
    settle();
    openExhibit(101);
    EXPECT_FALSE(exhibit().liked());
    EXPECT_TRUE(exhibit().addToMap_btn->visible());
    tapPart(*exhibit().like_btn);
    ASSERT_TRUE(waitFor([&] { return !exhibit().likeRequestRunning(); }));
    // Both accounts are read from the server: 43 must have gained the like and 42 must still have
    // its own.
    EXPECT_TRUE(liked(43, 101));
    EXPECT_TRUE(liked(42, 101)) << "ann's like is untouched";
}

// Walks exhibit, artist and works, then back twice. Each step back must land on the page before
// it, with its text still in place.
TEST_F(DetailDemo, Artist201ItsWorksAndBack) {
    openExhibit(101);
    BMParams artist;
    artist.set("artist", JsonValue(201));
    controller().exhibitInfoPointSelect(artist);
    settle();
    // The reference stays in use after the visit to the works page, so the later title check looks
    // at the same page object.
    ArtistInfo& page = *controller().artistInfoPage();
    ASSERT_TRUE(waitFor([&] { return !page.title_txt->text().empty() && !page.loading(); }));
    EXPECT_EQ(controller().hscroll(), PageId::ARTIST_INFO);
    EXPECT_EQ(page.title_txt->text(), "MARA QUELL");
    EXPECT_EQ(page.date_txt->text(), "2 Jun, 1971");
    ASSERT_TRUE(page.panelBtn0->visible());
    tapPart(*page.panelBtn0);
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::WORKS);
    // The works page gets the artist through its configuration, where the number 201 is read back
    // as the text "201".
    EXPECT_EQ(controller().worksPage()->configuration().childText("artist-id"), "201");
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::ARTIST_INFO);
    EXPECT_EQ(page.title_txt->text(), "MARA QUELL") << "the artist page keeps what it shows";
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::EXHIBIT_INFO);
    EXPECT_EQ(exhibit().title_txt->text(), "LIGHT AND MATTER");
}

// Headless pictures of the pages as a user sees them, with the top bar over them.
class DetailSnapshots : public DetailDemo {
protected:
    void snap(const std::string& name) {
        // The bar is shown before settling, so that its movement is over when the picture is
        // taken.
        controller().topBar()->showMe();
        settle();
        const std::string path = std::string(EASELRY_BINARY_DIR) + "/" + name + ".png";
        // A failed assertion leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(host.snapshot(path));
        std::cout << "snapshot: " << path << "\n";
        const auto& frame = host.frame();
        // The mask drops the top byte and leaves the colour: 0xFFFFFFFF becomes 0xFFFFFF. The
        // point lies near the left edge, 8 pixels in.
        EXPECT_EQ(frame.pixel(8, 700) & 0xFFFFFF, 0xFFFFFFu) << "the page is white";
    }
};

TEST_F(DetailSnapshots, TheExhibitPageLiked) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openExhibit(101);
    // The picture arrives separately from the record, so a filled page may still lack it. Without
    // this wait the snapshot could show an empty frame.
    ASSERT_TRUE(waitFor([&] { return exhibit().picture() != nullptr; }));
    ASSERT_TRUE(exhibit().liked());
    snap("exhibit-page-liked");
    // The heart of the bottom bar is the accent.
    auto icon = platform::findChild(*exhibit().like_btn, "icon_mc");
    // The point is given in the icon's own coordinates and converted to the stage, so the check
    // follows the button wherever the layout puts it.
    const platform::Point heart = icon->localToGlobal({22, 26});
    EXPECT_EQ(host.frame().pixel(static_cast<int>(heart.x), static_cast<int>(heart.y)) & 0xFFFFFF,
              0xF15B29u);
}

TEST_F(DetailSnapshots, AnEvent) {
    controller().goEventInfoByID(JsonValue(701));
    ASSERT_TRUE(waitFor([&] { return shown() && exhibit().picture() != nullptr; }));
    snap("event-page");
}

TEST_F(DetailSnapshots, TheArtistPage) {
    controller().artistInfoPage()->setFromPage(PageId::HOME);
    BMParams artist;
    artist.set("artist", JsonValue(201));
    openExhibit(101);
    controller().exhibitInfoPointSelect(artist);
    ArtistInfo& page = *controller().artistInfoPage();
    // The title comes with the record and the picture after it, so both are awaited before the
    // snapshot.
    ASSERT_TRUE(waitFor([&] { return !page.title_txt->text().empty() && page.picture(); }));
    snap("artist-page");
}

TEST_F(DetailSnapshots, TheFailureLook) {
    inject(R"({"route":"exhibits/point-src","kind":"drop","count":40})");
    exhibit().setFromPage(PageId::HOME);
    controller().goExhibitInfoByID(JsonValue(101));
    ASSERT_TRUE(waitFor([&] { return sentTo("/exhibits/101/") == 11; }));
    idle(60);
    ASSERT_EQ(exhibit().preloader_mc->currentFrame(), 2);
    snap("exhibit-page-failed");
}

// The gallery information page against the demo server.
class GalleryInfoDemo : public DetailDemo {
protected:
    GalleryInfo& info() { return *controller().galleryInfoPage(); }
    void openInfo(int id) {
        controller().goGalleryInfoByID(JsonValue(id));
        // The title shows that the record was filled in, and loading() that the request is over. A
        // failure here ends only this helper, not the test that called it.
        ASSERT_TRUE(waitFor([&] { return !info().title_txt->text().empty() && !info().loading(); }))
            << "gallery " << id << " arrived";
        settle();
    }
    // The headless opener records addresses instead of opening them. The list is returned by
    // value, so each call gives the state at that moment.
    std::vector<std::string> opened() const { return services.urlOpener->opened(); }
};

TEST_F(GalleryInfoDemo, Gallery3ShowsItsContactsAndTheRowsOpenOutside) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openInfo(3);
    EXPECT_EQ(controller().hscroll(), PageId::GALLERY_INFO);
    EXPECT_EQ(info().title_txt->text(), "NORTH HALL GALLERY");
    for (const auto& row : {info().btn0, info().btn1, info().btn2, info().btn3})
        EXPECT_TRUE(row->visible());
    EXPECT_TRUE(info().btn5->visible()) << "paid";
    EXPECT_TRUE(info().btn4->visible()) << "ann has not visited gallery 3";
    int visits = 0;
    for (const auto& call : services.analytics->calls())
        if (call.text == "gallery-info-visit") ++visits;
    EXPECT_EQ(visits, 1);

    // The order of the taps fixes the indexes below: phone first, website second, address third.
    tapPart(*info().btn1);
    tapPart(*info().btn3);
    tapPart(*info().btn0);
    ASSERT_EQ(opened().size(), 3u);
    EXPECT_EQ(opened()[0], "tel:+15550142");
    EXPECT_EQ(opened()[1], "https://northhall.example");
    // rfind with position 0 matches only at the start, so this asks whether the address begins
    // with https.
    EXPECT_EQ(opened()[2].rfind("https://", 0), 0u) << opened()[2];
    // The street has to be encoded for a URL: each space of "12 Quay Street" becomes %20.
    EXPECT_NE(opened()[2].find("12%20Quay%20Street"), std::string::npos) << opened()[2];
}

TEST_F(GalleryInfoDemo, Gallery4WithOnlyItsWebsiteAndNoHome) {
    // The record has no address, phone or other contact besides the website, so a single row is
    // left to show.
    inject(R"({"route":"gallery-info/search-point-src","kind":"body","count":1,
        "body":{"code":200,"data":{"id":4,"title":"Atelier Verde","website":"https://atelierverde.example","paid":0,"visited":0}}})");
    openInfo(4);
    EXPECT_FALSE(info().btn0->visible());
    EXPECT_FALSE(info().btn1->visible());
    EXPECT_FALSE(info().btn2->visible());
    ASSERT_TRUE(info().btn3->visible());
    // Hidden rows leave no gap: the remaining row moves up to y 110 instead of keeping its usual
    // place.
    EXPECT_DOUBLE_EQ(info().btn3->y(), 110) << "in the address row's place";
    EXPECT_FALSE(info().btn5->visible());
    EXPECT_FALSE(info().paid());
}

TEST_F(GalleryInfoDemo, AScriptWebsiteNeverLeavesTheApp) {
    // The raw string needs the delimiter j because the text alert(1) is followed by a quote, and
    // that pair would end a plain raw string early.
    inject(R"j({"route":"gallery-info/search-point-src","kind":"body","count":1,
        "body":{"code":200,"data":{"id":3,"title":"North Hall Gallery",
        "website":"javascript:alert(1)","phone":"+1 555 0142; evil:x"}}})j");
    openInfo(3);
    tapPart(*info().btn3);
    tapPart(*info().btn1);
    // Comparing the whole list shows two things: the website tap added nothing, and the phone lost
    // its spaces and everything from the semicolon on, so "+1 555 0142; evil:x" became
    // "tel:+15550142".
    EXPECT_EQ(opened(), std::vector<std::string>{"tel:+15550142"});
}

TEST_F(DetailSnapshots, TheGalleryInformationPage) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    controller().goGalleryInfoByID(JsonValue(3));
    auto& page = *controller().galleryInfoPage();
    ASSERT_TRUE(waitFor([&] { return !page.title_txt->text().empty() && !page.loading(); }));
    // The result is not asserted: the snapshot is taken with or without the picture.
    waitFor([&] { return page.picture() != nullptr; });
    snap("gallery-info-demo");
}

}  // namespace
