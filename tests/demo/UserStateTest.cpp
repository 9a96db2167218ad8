/*
 * Drives the demo server's user actions over HTTP and reads the result back through later
 * requests. The tests cover likes, visits, guestbooks, maps, notes, inquiries, tour requests and
 * the art hunt, mostly by acting with one user's token and comparing what that user, another user
 * or a guest then sees. The expected ids and counts build on the seeded records, so they hold only
 * if a test starts from that seed, and the order of requests within a test matters.
 */
#include "tests/demo/DemoTest.h"

namespace demo::testing {
namespace {

class UserStateTest : public DemoTest {};

TEST_F(UserStateTest, ALikeShowsInTheNextAnswerForItsOwnerOnly) {
    // Ann acts while Sam is the control: a like stored per exhibit instead of per user would show
    // up in his record too.
    std::string ann = annToken(), sam = samToken();
    ASSERT_EQ(exhibitRecord(103, ann)["liked"], 0);
    ASSERT_EQ(post("/api/exhibits/103/like/", {{"token", ann}})->status, 200);
    EXPECT_EQ(exhibitRecord(103, ann)["liked"], 1);
    EXPECT_EQ(exhibitRecord(103, sam)["liked"], 0);
    EXPECT_EQ(exhibitRecord(103, "")["liked"], 0);
    // The new like joins the end of the list, after the two exhibits Ann already had.
    EXPECT_EQ(dataIds("/api/me/exhibits/?page=1&token=" + ann), (std::vector<int>{101, 104, 103}));
    EXPECT_TRUE(dataIds("/api/me/exhibits/?page=1&token=" + sam).empty());

    // A second token of the same user sees the same state.
    std::string annAgain = annToken();
    // The tokens must differ, or the next check would not prove that the state hangs on the user
    // behind the token.
    EXPECT_NE(annAgain, ann);
    EXPECT_EQ(exhibitRecord(103, annAgain)["liked"], 1);

    ASSERT_EQ(post("/api/exhibits/103/unlike/", {{"token", ann}})->status, 200);
    EXPECT_EQ(exhibitRecord(103, ann)["liked"], 0);
}

TEST_F(UserStateTest, ArtworkLikesVisitsAndGuestbooksAreKeptPerUser) {
    std::string ann = annToken(), sam = samToken();
    ASSERT_EQ(post("/api/artworks/503/like/", {{"token", sam}})->status, 200);
    EXPECT_EQ(json(get("/api/artworks/503/?token=" + sam))["data"]["liked"], true);
    EXPECT_EQ(json(get("/api/artworks/503/?token=" + ann))["data"]["liked"], false);
    EXPECT_EQ(dataIds("/api/me/artworks/?page=1&token=" + sam), (std::vector<int>{503}));

    ASSERT_EQ(post("/api/galleries/8/visit/", {{"token", sam}})->status, 200);
    EXPECT_EQ(json(get("/api/galleries/8/?token=" + sam))["data"]["visited"], 1);
    EXPECT_EQ(json(get("/api/galleries/8/?token=" + ann))["data"]["visited"], 0);
    // Ann's own visits are unchanged, so Sam's visit to gallery 8 was not added to her list.
    EXPECT_EQ(dataIds("/api/me/galleries/?page=1&token=" + ann), (std::vector<int>{5, 6}));

    // Signs the same guestbook twice on purpose: both requests answer 200, yet the stored list
    // holds gallery 3 once.
    ASSERT_EQ(post("/api/galleries/3/guestbook/", {{"token", sam}})->status, 200);
    ASSERT_EQ(post("/api/galleries/3/guestbook/", {{"token", sam}})->status, 200);
    EXPECT_EQ(userState(43)["guestbooks"], Json::array({3}));
}

TEST_F(UserStateTest, ActionsOnRecordsThatDoNotExistAreNotFound) {
    std::string ann = annToken();
    const std::vector<std::string> targets{
        "/api/exhibits/701/like/",  // an event id, from the event page's reused like URL
        "/api/exhibits/999/unlike/", "/api/artworks/999/like/", "/api/galleries/99/visit/",
        "/api/artworks/999/notes/",  "/api/tours/9/request/",
    };
    for (const std::string& target : targets) {
        // One form serves all the targets: the note field is there for the notes route, so that a
        // 404 there is about the missing artwork and not about the text.
        auto result = post(target, {{"token", ann}, {"note", "x"}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404) << target;
    }
    EXPECT_EQ(json(post("/api/exhibits/701/like/", {{"token", ann}}))["message"],
              "No such exhibit.");
}

TEST_F(UserStateTest, MapsAreEditedByTheirOwnerAndReadByAnyone) {
    std::string ann = annToken(), sam = samToken();
    // The title carries quotes and angle brackets and has to come back character for character,
    // not escaped or stripped.
    Json created = json(post("/api/me/maps/", {{"token", ann}, {"title", "Rooftops <\"'>"}}));
    int id = created["data"]["id"].get<int>();
    // The addresses below spell out map 13, so the test depends on this being the next free id.
    EXPECT_EQ(id, 13);
    EXPECT_EQ(created["data"]["title"], "Rooftops <\"'>");

    ASSERT_EQ(post("/api/me/maps/13/exhibits/101/", {{"token", ann}})->status, 200);
    EXPECT_EQ(exhibitRecord(101, ann)["on_map"], 2);  // "Weekend picks" holds it too
    Json membership = json(get("/api/me/maps/for-exhibit/101/?token=" + ann))["data"];
    // Membership lists all four of Ann's maps, with a flag for whether each holds the exhibit,
    // rather than just the maps that do.
    ASSERT_EQ(membership.size(), 4u);
    EXPECT_EQ(membership[0]["added"], true);   // 10
    EXPECT_EQ(membership[1]["added"], false);  // 11
    EXPECT_EQ(membership[3]["added"], true);   // 13

    // Shared links open for guests; the editor of someone else's map is refused.
    Json shared = json(get("/api/maps/13/?token="))["data"];
    EXPECT_EQ(shared["owner"]["name"], "Ann Lee");
    EXPECT_EQ(shared["exhibitions"][0]["id"], 101);
    // The refusal is 404 and not 403, the same answer that a map which does not exist gives
    // further down.
    EXPECT_EQ(post("/api/me/maps/13/exhibits/102/", {{"token", sam}})->status, 404);
    EXPECT_EQ(remove("/api/me/maps/13/?token=" + sam)->status, 404);

    // Taking the exhibit off "every map" clears both.
    ASSERT_EQ(post("/api/exhibits/101/remove-from-map/", {{"token", ann}})->status, 200);
    EXPECT_EQ(exhibitRecord(101, ann)["on_map"], 0);
    // The tour list reflects the maps as well: with 101 off both of them, 104 and 102 remain.
    EXPECT_EQ(dataIds("/api/me/tour/?page=1&token=" + ann), (std::vector<int>{104, 102}));

    ASSERT_EQ(remove("/api/me/maps/13/?token=" + ann)->status, 200);
    EXPECT_EQ(get("/api/maps/13/")->status, 404);
    // The fallback variable form of the delete.
    ASSERT_EQ(remove("/api/me/maps/?id=12&token=" + ann)->status, 200);
    EXPECT_EQ(dataIds("/api/me/maps/?token=" + ann), (std::vector<int>{10, 11}));
}

TEST_F(UserStateTest, MapTitlesAreCheckedBeforeAMapIsMade) {
    std::string ann = annToken();
    // The limit is 20 characters after the blank check: 21 fail and 20 pass. The last title has 16
    // characters but 21 bytes in UTF-8, so a limit counted in bytes would wrongly turn it down.
    const std::vector<std::pair<std::string, int>> cases{
        {"", 422},
        {"   ", 422},
        {"twenty-one characters", 422},
        {"exactly twenty chars", 200},
        {"WEEKEND PICKS", 422},  // taken, whatever the case
        {"Ünïcödé ŧitle ok", 200},
    };
    for (const auto& [title, status] : cases) {
        auto result = post("/api/me/maps/", {{"token", ann}, {"title", title}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status) << "'" << title << "' " << result->body;
    }
}

TEST_F(UserStateTest, NotesAndInquiriesListNewestFirst) {
    std::string ann = annToken();
    // The seeded notes come back with the higher id first, so the note added next, id 9, is
    // expected at index 0.
    EXPECT_EQ(dataIds("/api/me/notes/?page=1&token=" + ann), (std::vector<int>{8, 7}));
    ASSERT_EQ(
        post("/api/artworks/505/notes/", {{"token", ann}, {"note", "Bring the catalogue"}})->status,
        200);
    Json notes = json(get("/api/me/notes/?page=1&token=" + ann))["data"];
    EXPECT_EQ(notes[0]["id"], 9);
    EXPECT_EQ(notes[0]["note"], "Bring the catalogue");
    EXPECT_EQ(notes[0]["artwork"]["title"], "Driftwood Figure");
    EXPECT_EQ(notes[0]["updated_at"], kClock);

    ASSERT_EQ(post("/api/artworks/505/inquiries/", {{"token", ann}, {"message", "Price?"}})->status,
              200);
    Json inquiries = json(get("/api/me/inquiries/?page=1&token=" + ann))["data"];
    EXPECT_EQ(inquiries[0]["id"], 10);
    EXPECT_EQ(inquiries[0]["status"], "waiting");
    // Index 3 is the oldest of the four inquiries after the new one went in front; it has no
    // artwork key at all, so a reader of this list has to test for the key.
    EXPECT_EQ(inquiries[3]["id"], 7);
    EXPECT_FALSE(inquiries[3].contains("artwork"));

    // The control interface moves an inquiry on.
    ASSERT_EQ(
        postJson("/__demo/state", {{"user", 42}, {"inquiry", 10}, {"status", "contacted"}})->status,
        200);
    EXPECT_EQ(json(get("/api/me/inquiries/?page=1&token=" + ann))["data"][0]["status"],
              "contacted");
    // An unknown status word and a status of the wrong type are both 422, while an unknown user is
    // 404.
    EXPECT_EQ(
        postJson("/__demo/state", {{"user", 42}, {"inquiry", 10}, {"status", "lost"}})->status,
        422);
    EXPECT_EQ(postJson("/__demo/state", {{"user", 42}, {"inquiry", 10}, {"status", 5}})->status,
              422);
    EXPECT_EQ(postJson("/__demo/state", {{"user", 77}, {"did_answer", 1}})->status, 404);
}

TEST_F(UserStateTest, TextsAreLimitedTo255Characters) {
    std::string ann = annToken();
    std::string limit(255, 'a'), over(256, 'a');
    std::string accents;
    for (int i = 0; i < 255; ++i)
        accents += "é";  // 255 characters, 510 bytes
    // A note may be empty but an inquiry message may not. The accented text is 510 bytes long and
    // still passes, which fixes the limit at 255 characters instead of bytes.
    const std::vector<std::tuple<std::string, std::string, std::string, int>> cases{
        {"/api/artworks/501/notes/", "note", limit, 200},
        {"/api/artworks/501/notes/", "note", over, 422},
        {"/api/artworks/501/notes/", "note", accents, 200},
        {"/api/artworks/501/notes/", "note", "", 200},
        {"/api/artworks/501/inquiries/", "message", limit, 200},
        {"/api/artworks/501/inquiries/", "message", over, 422},
        {"/api/artworks/501/inquiries/", "message", "", 422},
    };
    for (const auto& [target, field, text, status] : cases) {
        auto result = post(target, {{"token", ann}, {field, text}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status) << target << " " << text.size() << " bytes";
    }
}

TEST_F(UserStateTest, TourRequestsAreChecked) {
    std::string ann = annToken();
    Form good{{"token", ann},         {"id", "1"},    {"name", "Ann Lee"}, {"phone", "+1 555 0199"},
              {"date", "2025-05-10"}, {"party", "3"}, {"note", ""}};
    // Copies the valid form and replaces one field, so a refusal can only come from that field.
    // The name must already be in the form: an unknown one changes nothing.
    auto with = [&](const std::string& field, const std::string& value) {
        Form form = good;
        for (auto& [name, current] : form)
            if (name == field) current = value;
        return form;
    };
    // The date rows allow 2025-05-01 but not the day before, accept a time after the date, and
    // reject another date order as well as 30 February. The party rows put the range at 1 to 20 by
    // testing 0, 20 and 21.
    const std::vector<std::tuple<std::string, std::string, int>> cases{
        {"date", "2025-05-10", 200}, {"date", "2025-05-01 14:30:00", 200},
        {"date", "2025-04-30", 422}, {"date", "10/05/2025", 422},
        {"date", "2025-02-30", 422}, {"phone", "12", 422},
        {"phone", "call me", 422},   {"party", "0", 422},
        {"party", "21", 422},        {"party", "20", 200},
        {"name", "", 422},
    };
    for (const auto& [field, value, status] : cases) {
        auto result = post("/api/tours/1/request/", with(field, value));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status) << field << "=" << value << " " << result->body;
        if (status == 422) {
            // The errors object is keyed by the field's name, which is how a form can place the
            // message beside its input.
            EXPECT_TRUE(json(result)["errors"].contains(field)) << field;
        }
    }
    // Three of the rows above expect 200, so the refused ones must have stored nothing.
    EXPECT_EQ(userState(42)["tour_requests"].size(), 3u);
    // Index 0 is the token, so this relies on the order of the fields in the form above.
    good[0].second = "";
    EXPECT_EQ(post("/api/tours/1/request/", good)->status, 401);
}

TEST_F(UserStateTest, FindingAHuntArtworkByPhotoCountsForTheHunt) {
    std::string ann = annToken();
    // Reads the count afresh from artwork 501 on each call; 501 serves only as the place where the
    // hunt's progress is shown.
    auto hunted = [&] {
        return json(get("/api/artworks/501/?token=" + ann))["data"]["arthunt"]["artworks_hunted"];
    };
    EXPECT_EQ(hunted(), 3);
    get("/api/artworks/by-image/517/?token=" + ann);
    EXPECT_EQ(hunted(), 4);
    get("/api/artworks/by-image/517/?token=" + ann);  // the same one again
    EXPECT_EQ(hunted(), 4);
    get("/api/artworks/517/?token=" + ann);           // opened from a list: not found by photo
    get("/api/artworks/by-image/502/?token=" + ann);  // not in the hunt
    EXPECT_EQ(hunted(), 4);
    // A guest has no progress of their own, so the same record shows 0 without a token.
    EXPECT_EQ(json(get("/api/artworks/501/?token="))["data"]["arthunt"]["artworks_hunted"], 0);
}

}  // namespace
}  // namespace demo::testing
