// The artwork page opened through the controller against the demo server: likes with the
// token, refusals and drops, the zoom, the recognition road, guests, a log-in and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "tests/main/DetailDemoFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

using detaildemo::DetailDemo;
using platform::JsonValue;

// Runs the artwork page inside the real controller against a live demo server. Answers take real
// time, so the helpers wait for a condition and then compare the page with the server's own state
// and log.
class WorkDemo : public DetailDemo {
protected:
    // Asked from the controller on each use, so a test holds no reference of its own across page
    // changes.
    WorkInfo& work() { return *controller().workInfoPage(); }
    // An empty name means that no artwork is loaded, and the loading flag covers a reload over an
    // old name. Both are needed to call the page ready.
    bool workShown() { return !work().name_txt->text().empty() && !work().loading(); }
    void openWork(int id, int from = PageId::HOME) {
        // The starting page is shown first, because the artwork page remembers where it was opened
        // from and goes back there.
        show(from);
        controller().goWorkInfoByID(JsonValue(id));
        ASSERT_TRUE(waitFor([&] { return workShown(); })) << "artwork " << id << " arrived";
        settle();
        // An artwork of the art hunt brings its progress window over the page.
        controller().arthuntWindows()->closeWindows();
    }
    // Looks at the likes stored on the server, so a test can tell a real change from a button that
    // merely looks changed.
    bool likesArtwork(int user, int artwork) {
        const JsonValue ids = state(user)["liked_artworks"];
        const auto list = ids.elements();
        return std::any_of(list.begin(), list.end(),
                           [&](const JsonValue& id) { return id.asInt() == artwork; });
    }
    int logCount(const std::string& name) {
        int count = 0;
        for (const auto& call : services.analytics->calls())
            if (call.text == name) ++count;
        return count;
    }
    std::string base() { return detaildemo::demoServer().baseUrl(); }
};

TEST_F(WorkDemo, TheFirstSeedAccountUnlikesAndLikesArtwork501) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    ASSERT_FALSE(IndexLX::TOKEN.empty());
    openWork(501);
    EXPECT_EQ(controller().hscroll(), PageId::WORK_INFO);
    EXPECT_EQ(work().name_txt->text(), "BLUE INTERIOR");
    EXPECT_EQ(work().author_txt->text(), "BY MARA QUELL");
    // One visit is logged for one opening, before any tap on the page.
    EXPECT_EQ(logCount("artwork-page-visit"), 1);
    EXPECT_TRUE(work().workLiked()) << "the seed state: ann likes 501";

    tapPart(*work().btn2);
    // A tap only starts the request. The liked state is final once the busy flag drops, so it is
    // not read before that.
    ASSERT_TRUE(waitFor([&] { return !work().likeBusy(); }));
    EXPECT_FALSE(work().workLiked());
    EXPECT_FALSE(likesArtwork(42, 501));
    tapPart(*work().btn2);
    ASSERT_TRUE(waitFor([&] { return !work().likeBusy(); }));
    EXPECT_TRUE(work().workLiked());
    EXPECT_TRUE(likesArtwork(42, 501));
    // The tests count like-artwork after an unlike and a like, so a single entry shows that the
    // unlike was not logged under that name.
    EXPECT_EQ(logCount("like-artwork"), 1);
    // The slash in front of like keeps the unlike requests out of this search, so the two can be
    // counted apart.
    const auto likes = logged("/artworks/501/like");
    ASSERT_EQ(likes.size(), 1u);
    EXPECT_EQ(likes[0]["method"].asString(), "POST");
    EXPECT_NE(likes[0].dump().find("token"), std::string::npos) << likes[0].dump();
    EXPECT_EQ(logged("/artworks/501/unlike").size(), 1u);
}

TEST_F(WorkDemo, ARefusedOrDroppedLikeRestoresTheControl) {
    IndexLX::TOKEN = login("sam@example.org", "gallery43");
    openWork(501);
    ASSERT_FALSE(work().workLiked());
    // The answer itself arrives in good order, but its data is "ok" where the page wants "OK". The
    // comparison is exact, so the like is undone.
    inject(R"({"route":"works-list/like-src","kind":"body","body":{"data":"ok"},"count":1})");
    tapPart(*work().btn2);
    ASSERT_TRUE(waitFor([&] { return !work().likeBusy(); }));
    EXPECT_FALSE(work().workLiked()) << "a lower-case ok is a refusal";
    EXPECT_TRUE(work().btn2->touchable());
    // The HTTP library sends a request again once when a kept connection dies: two drops.
    inject(R"({"route":"works-list/like-src","kind":"drop","count":2})");
    tapPart(*work().btn2);
    ASSERT_TRUE(waitFor([&] { return !work().likeBusy(); }));
    EXPECT_FALSE(work().workLiked());
    EXPECT_TRUE(work().btn2->touchable());
    // Neither the refusal nor the drop may count as a like in the analytics.
    EXPECT_EQ(logCount("like-artwork"), 0);
}

TEST_F(WorkDemo, TheMagnifierHandsTheOriginalToTheZoomViewer) {
    openWork(501);
    // The magnifier is not there from the start, so the test waits for it to appear before
    // tapping.
    ASSERT_TRUE(waitFor([&] { return work().zoomImage_mc->visible(); }));
    tapPart(*work().zoomImage_mc);
    settle();
    const std::string original = work().data()["data"]["image"]["original"].asString();
    EXPECT_FALSE(original.empty());
    EXPECT_TRUE(controller().viewer()->visible());
}

TEST_F(WorkDemo, TheRecognitionRoadLikesTheArtworkByItsOwnIdAlsoAfterTheSameScan) {
    IndexLX::TOKEN = login("sam@example.org", "gallery43");
    show(PageId::HOME);
    // A scan knows the picture's own key, not the artwork's number. The like, unlike, note and
    // inquiry addresses therefore carry an [id] mark that is filled in once the loaded record has
    // given the real id.
    JsonValue source = JsonValue::object();
    source.set("path", base() + "/artworks/by-image/a29138061cc4d519/");
    source.set("work-id", "a29138061cc4d519");
    source.set("like-path", base() + "/artworks/[id]/like/");
    source.set("unlike-path", base() + "/artworks/[id]/unlike/");
    source.set("note-path", base() + "/artworks/[id]/notes/");
    source.set("interested-path", base() + "/artworks/[id]/inquiries/");
    source.set("uuidUsed", true);
    // The page gets its source first. The empty id then tells the controller to open the page with
    // what it already holds, instead of loading by number.
    work().build(source);
    controller().goWorkInfo(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return workShown(); }));
    settle();
    controller().arthuntWindows()->closeWindows();
    tapPart(*work().btn2);
    ASSERT_TRUE(waitFor([&] { return !work().likeBusy(); }));
    EXPECT_TRUE(likesArtwork(43, 501));
    EXPECT_EQ(logged("/artworks/501/like").size(), 1u);
    // The same scan again: nothing loaded, and still the artwork's own id.
    const std::size_t loads = logged("/artworks/by-image/").size();
    // The page recognises the same source and skips the load. The artwork's id, learned from the
    // first answer, has to survive this build, or the next tap would have no number for its
    // address.
    work().build(source);
    idle();
    EXPECT_EQ(logged("/artworks/by-image/").size(), loads);
    settle();
    controller().arthuntWindows()->closeWindows();
    tapPart(*work().btn2);
    ASSERT_TRUE(waitFor([&] { return !work().likeBusy(); }));
    EXPECT_EQ(logged("/artworks/501/unlike").size(), 1u);
    // No like or unlike may go out with the scan key in place of the id. The scan's own load does
    // not match, since its path has by-image before the key.
    EXPECT_TRUE(logged("/artworks/a29138061cc4d519").empty());
}

TEST_F(WorkDemo, AGuestsLikeOpensTheAccountPageAndShareStillWorks) {
    openWork(501);
    // Sharing is tried first, because the like takes the guest away from this page.
    tapPart(*work().btn5);
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::WORK_INFO) << "share needs no account";
    tapPart(*work().btn2);
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::REGISTER);
    // The guest is sent to the account page before anything is posted, so the server sees no like
    // without a user.
    EXPECT_TRUE(logged("/artworks/501/like").empty());
}

TEST_F(WorkDemo, ALogInResetsThePageAndBackFollowsFromPage) {
    openWork(501, PageId::HOME);
    EXPECT_EQ(work().fromPage(), PageId::HOME);
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    // Plays the end of a registration by hand. The token is already in place, as the controller's
    // reset belongs to the new user.
    BMParams done;
    done.set("finished", JsonValue(true));
    controller().registrationCompleted(done);
    settle();
    // What the guest loaded holds no likes of the new user. Emptying the page forces a fresh load,
    // and the second openWork then shows the stored like.
    EXPECT_TRUE(work().name_txt->text().empty()) << "a log-in empties the artwork page";
    EXPECT_FALSE(work().workLiked());
    openWork(501);
    EXPECT_TRUE(work().workLiked());
}

TEST_F(WorkDemo, DrawsTheArtworkPageLiked) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    openWork(501);
    // The picture arrives separately from the record, so a ready page may still lack it. Without
    // this wait the drawn frame could miss it and differ from the reference image.
    ASSERT_TRUE(waitFor([&] { return work().picture() != nullptr; }));
    // The bar is part of the reference image, so it is brought in and settled before the frame is
    // compared.
    controller().topBar()->showMe();
    settle();
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/artwork-page-demo.png"));
}

}  // namespace
