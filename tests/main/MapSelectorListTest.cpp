// The map editor's lists with rows from the design: which press reports what, the order of the
// rows, and the membership flip with its answers (any answer but 200 undoes it).
#include "main/lx/MapSelector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/data/XmlDocument.h"
#include "platform/display/Button.h"
#include "platform/net/FakeHttpTransport.h"
#include "tests/main/MapEditorFixture.h"

using platform::FakeHttpResponse;

namespace {

// None of these templates has a [token] placeholder, and the membership test relies on that when
// it looks at the sent address. The names in square brackets are filled with ids, so map 2 and
// exhibit 101 give /me/maps/2/exhibits/101/.
constexpr const char* kSection = R"(<map>
  <maps-list-exhibit>http://127.0.0.1/me/maps/for-exhibit/[exhibit_id]/</maps-list-exhibit>
  <maps-list-map>http://127.0.0.1/maps/[map_id]/</maps-list-map>
  <create-map>http://127.0.0.1/me/maps/</create-map>
  <delete-map>http://127.0.0.1/me/maps/[id]/</delete-map>
  <add-exhibit>http://127.0.0.1/me/maps/[map_id]/exhibits/[exhibit_id]/</add-exhibit>
  <delete-exhibit>http://127.0.0.1/me/maps/[map_id]/exhibits/[exhibit_id]/</delete-exhibit>
</map>)";
// This is maps-list-exhibit with 101 put in for [exhibit_id]. It has to agree with the id that
// open() passes to setExhibit(), or the list request misses its route.
constexpr const char* kList = "http://127.0.0.1/me/maps/for-exhibit/101/";
// More rows than the list shows, so that a drag moves them with the finger.
constexpr const char* kEight =
    R"({"data":[{"id":3,"title":"cherry"},{"id":1,"title":"Banana"},{"id":2,"title":"apple"},)"
    R"({"id":4,"title":"damson"},{"id":5,"title":"elder"},{"id":6,"title":"fig"},)"
    R"({"id":7,"title":"grape"},{"id":8,"title":"hazel"}]})";
// The ids are not in title order on purpose. Sorted by title, row 0 is apple (id 2), row 1 is
// Banana (id 1) and row 2 is cherry (id 3), and the tests below pick their addresses from that.
// The added flag comes in three forms: true, false and left out.
constexpr const char* kThree =
    R"({"data":[{"id":3,"title":"cherry"},{"id":1,"title":"Banana","added":true},)"
    R"({"id":2,"title":"apple","added":false}]})";

// Runs the whole editor against a fake transport. A test first calls open(), which loads a list
// and leaves the rows ready, and then presses rows or their parts and reads the reports collected
// by the base fixture.
class MapSelectorListTest : public MapEditorFixture {
protected:
    void SetUp() override {
        MapEditorFixture::SetUp();
        platform::HttpClient::instance().setTransport(&transport);
        document = platform::XmlDocument::parse(kSection);
        // A fatal failure here ends SetUp() and makes gtest skip the test body, so no test reaches
        // document->root() without a document.
        ASSERT_TRUE(document);
        // The slash is there to be noticed: escaped into an address it would read tok%2F1, which
        // is the text the membership test searches for.
        IndexLX::TOKEN = "tok/1";
        makeEditor();
    }
    // The route is registered before the editor can ask for it, and the exhibit is set before
    // build() and showMe(). The 100 ms at the end let the answer arrive, so listItems() can be
    // used as soon as this returns.
    void open(const char* answer = kThree) {
        transport.on(kList, FakeHttpResponse::answer(200, answer));
        editor->setExhibit(101);
        editor->build(document->root());
        editor->showMe();
        host->advance(100);
    }
    // The index counts rows in shown order, not in the order of the answer. at() throws for a row
    // that is missing, so a short list fails the test instead of reading past the end.
    platform::Clip& row(std::size_t index) { return *editor->listItems().at(index)->item; }
    std::shared_ptr<platform::DisplayObject> partOf(std::size_t index, const char* name) {
        return platform::findChild(row(index), name);
    }
    // Keeps the order of the reports. A selection without a code is kept as "" and not dropped, so
    // it still makes a comparison with the expected codes fail.
    std::vector<std::string> selections() const {
        std::vector<std::string> codes;
        for (const auto& report : reports)
            if (report.type == BMEvent::POINTS_SELECTED)
                codes.push_back(report.params.string("code").value_or(""));
        return codes;
    }

    platform::FakeHttpTransport transport;
    std::optional<platform::XmlDocument> document;
};

// The answer lists cherry, Banana, apple and a long title. With case ignored the long one comes
// first and Banana falls between apple and cherry; a plain byte comparison would put Banana before
// apple.
TEST_F(MapSelectorListTest, RowsAreSortedByTheirShownTitleIgnoringCase) {
    open(R"({"data":[{"id":3,"title":"cherry"},{"id":1,"title":"Banana"},)"
         R"({"id":2,"title":"apple"},)"
         R"({"id":4,"title":"Aardvarks and anteaters of the old zoo"}]})");
    const auto titles = rowTitles(editor->listItems());
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[1], "apple");
    EXPECT_EQ(titles[2], "Banana");
    EXPECT_EQ(titles[3], "cherry");
    EXPECT_NE(titles[0].find("..."), std::string::npos) << titles[0];
    // rfind with position 0 can match only at the very start, so this is a prefix test: the long
    // title is shortened with dots but keeps its beginning.
    EXPECT_EQ(titles[0].rfind("Aardvarks", 0), 0u);
    double y = 0;
    for (const auto& record : editor->listItems()) {
        EXPECT_DOUBLE_EQ(record->item->y(), y);
        EXPECT_DOUBLE_EQ(record->item->x(), 1);
        // Rows are stacked without overlap: the first is at 0 and each next one starts at the
        // previous y plus that row's own height plus the gap. Reading the height from the row
        // keeps the check valid for rows of different heights.
        y += record->item->height() + MapSelector::MAPS_LIST_DY;
    }
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false})) << "no added: no tick";
}

// The title holds characters that would vanish or change if it were read as markup. Rows and the
// confirm window must show it letter for letter, while the header puts it in quotes and turns it
// to capitals, tags included.
TEST_F(MapSelectorListTest, TitlesArePlainTextInRowsConfirmAndHeader) {
    open(R"({"data":[{"id":2,"title":"<b>B</b> & co"}]})");
    EXPECT_EQ(rowTitles(editor->listItems()), std::vector<std::string>{"<b>B</b> & co"});
    press(*partOf(0, "cross_btn"));
    host->advance(100);
    EXPECT_EQ(fieldText(*editor->confirm_win, "info_mc/txt"), "<b>B</b> & co");
    tap(*editor->confirm_win->getButton("cancelDelete_btn"));
    host->advance(100);
    // No answer for this map's exhibits is registered here, so the title in the header can only
    // come from the list that is already loaded.
    press(*partOf(0, "list_btn"));
    EXPECT_EQ(fieldText(*editor->exhibits_win, "header_mc/txt"), "MAP: \"<B>B</B> & CO\"");
}

struct HitCase {
    const char* name;
    // The part pressed, on the first row: "" for the row's body.
    const char* pressed;
    // Where the finger is let go: "" where it was pressed, else a part of the same row.
    const char* released;
    // Vertical way of the finger in stage pixels, negative for up. It counts only when released is
    // "", because otherwise the named part fixes the end point.
    double drag;
    bool busy;
    // The codes expected in order; an empty list means that the press must report nothing.
    std::vector<std::string> reported;
};

class MapSelectorListHits : public MapSelectorListTest,
                            public ::testing::WithParamInterface<HitCase> {};

// Plays one press by hand, as down, four moves and up, so that the look can be checked while the
// finger is still down. With kEight the first row is apple, id 2, which is why the route for map 2
// is the one left hanging.
TEST_P(MapSelectorListHits, ReportsOnlyATapOnWhatWasPressed) {
    const HitCase& c = GetParam();
    open(kEight);
    record(*editor->maps_mc, {BMEvent::POINTS_SELECTED});
    transport.on("http://127.0.0.1/me/maps/2/",
                 FakeHttpResponse{.ending = FakeHttpResponse::Ending::Hang});
    if (c.busy) {
        press(row(0));
        ASSERT_FALSE(row(0).touchable()) << "the first tap makes the row busy";
        // The tap that made the row busy reported a selection of its own. Without this it would be
        // counted against the second press, which has to report nothing.
        reports.clear();
    }
    const platform::DisplayObject& from =
        std::string(c.pressed).empty() ? row(0) : *partOf(0, c.pressed);
    const platform::DisplayObject& to =
        std::string(c.released).empty() ? from : *partOf(0, c.released);
    const platform::Point start = centreOf(from);
    // The body's middle lies under the exhibits button: press the body left of the buttons.
    const platform::Point down =
        std::string(c.pressed).empty() ? platform::Point{start.x - 150, start.y} : start;
    // With no release part the end is the press point moved by drag, so -50 ends 50 pixels higher.
    // With one, the end is 150 pixels left of that part's middle, the same shift as for a body
    // press, to stay clear of the buttons.
    const platform::Point endAt = std::string(c.released).empty()
                                      ? platform::Point{down.x, down.y + c.drag}
                                      : platform::Point{centreOf(to).x - 150, centreOf(to).y};
    // Stays null for a press on the body, and the null then decides below whether the button's
    // picture or the row's frame is checked.
    auto button = std::string(c.pressed).empty()
                      ? nullptr
                      : std::dynamic_pointer_cast<platform::Button>(partOf(0, c.pressed));
    // Has to be read before the press, since the pressed look is recognised by this same picture
    // turning up as the button's up state.
    const auto pressedPicture = button ? button->downState() : nullptr;
    host->pointerDown(down.x, down.y);
    host->advance(16);
    if (button) {
        EXPECT_EQ(button->upState(), pressedPicture) << "shows pressed";
    } else if (!c.busy) {
        EXPECT_EQ(row(0).currentFrame(), 2) << "pressed look";
    }
    // The way is covered in quarters, so a drag of -50 passes -12.5, -25 and -37.5 before it ends.
    // Without a drag the moves repeat the press point, which must still count as a tap.
    for (int step = 1; step <= 4; ++step) {
        host->pointerMove(down.x + (endAt.x - down.x) * step / 4,
                          down.y + (endAt.y - down.y) * step / 4);
        host->advance(16);
    }
    host->pointerUp(endAt.x, endAt.y);
    host->advance(16);
    EXPECT_EQ(selections(), c.reported);
    // Holds for every case, whether the press was a tap, became a drag or was ignored: no row may
    // keep its pressed frame.
    EXPECT_EQ(row(0).currentFrame(), 1) << "normal look again";
}

// The two drags fence in the limit: 30 pixels is still a tap, 50 no longer is. Each name becomes
// part of the gtest test name, so it must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Presses, MapSelectorListHits,
    ::testing::Values(HitCase{"BodyTap", "", "", 0, false, {"map-item"}},
                      HitCase{"ListButtonTap", "list_btn", "", 0, false, {"list"}},
                      HitCase{"CrossTap", "cross_btn", "", 0, false, {"cross"}},
                      HitCase{"DragOfFiftyPixels", "", "", -50, false, {}},
                      HitCase{"DragUnderFiftyPixels", "", "", -30, false, {"map-item"}},
                      HitCase{"CrossReleasedOverTheBody", "cross_btn", "up_mc", 0, false, {}},
                      HitCase{"BusyRowIsSkipped", "", "", 0, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// While the finger is down the button shows its down picture by having it as the up state, and
// letting go puts the normal one back. The last check makes sure that the down picture survives
// this and a second press would work too.
TEST_F(MapSelectorListTest, APressedButtonShowsItsPressedPicture) {
    open();
    auto cross = std::dynamic_pointer_cast<platform::Button>(partOf(0, "cross_btn"));
    ASSERT_TRUE(cross);
    const auto normal = cross->upState();
    const auto pressed = cross->downState();
    const platform::Point at = centreOf(*cross);
    host->pointerDown(at.x, at.y);
    host->advance(16);
    EXPECT_EQ(cross->upState(), pressed);
    host->pointerUp(at.x, at.y);
    host->advance(16);
    EXPECT_EQ(cross->upState(), normal);
    EXPECT_EQ(cross->downState(), pressed);
}

// Row 0 is map 2, and its exhibits answer holds a single exhibition, so exactly one row is
// expected. In the passive state a press on that row neither selects it nor leaves it on its
// pressed frame.
TEST_F(MapSelectorListTest, ThePassiveExhibitsListOnlyScrolls) {
    transport.on(
        "http://127.0.0.1/maps/2/",
        FakeHttpResponse::answer(
            200, R"({"data":{"id":10,"title":"Weekend picks","exhibitions":[)"
                 R"({"id":101,"title":"Light and Matter","address":"12 Quay Street"}]}})"));
    open();
    record(*editor->exhibits_mc, {BMEvent::POINTS_SELECTED});
    press(*partOf(0, "list_btn"));
    host->advance(100);
    ASSERT_EQ(editor->exhibitsItems().size(), 1u);
    EXPECT_EQ(editor->exhibits_mc->getWinState(), MapSelectorWindow::PASSIVE);
    reports.clear();
    press(*editor->exhibitsItems()[0]->item);
    EXPECT_TRUE(selections().empty());
    EXPECT_EQ(editor->exhibitsItems()[0]->item->currentFrame(), 1);
}

// The membership flip: only HTTP 200 keeps it.

struct ToggleCase {
    const char* name;
    FakeHttpResponse answer;
    // True if the tick stays after the answer, false if it must go back to what it was before the
    // press.
    bool kept;
};

class MapSelectorToggle : public MapSelectorListTest,
                          public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(MapSelectorToggle, TheMarkEndsAsTheServerSays) {
    open();
    // The route below names map 2, so the test makes sure first that the row to be pressed is
    // apple, whose id is 2.
    ASSERT_EQ(rowTitles(editor->listItems())[0], "apple");
    FakeHttpResponse answer = GetParam().answer;
    // Holding the answer back for 50 ms leaves a moment in which the row is flipped but
    // unconfirmed. The 100 ms step further down then runs past it.
    answer.delayMs = 50;
    // Apple starts with added false, so the press adds it, and the route accepts only a POST.
    transport.on(platform::HttpMethod::Post, "http://127.0.0.1/me/maps/2/exhibits/101/", answer);
    press(row(0), 0);
    EXPECT_EQ(marks()[0], true) << "flipped at once";
    EXPECT_DOUBLE_EQ(row(0).alpha(), MapSelector::BUSY_ALPHA);
    EXPECT_FALSE(row(0).touchable());
    host->advance(100);
    EXPECT_EQ(marks()[0], GetParam().kept);
    EXPECT_DOUBLE_EQ(row(0).alpha(), 1);
    EXPECT_TRUE(row(0).touchable());
    // One check for both outcomes: a kept flip must give exactly one INFO_CHANGED, and an undone
    // one must not.
    EXPECT_EQ(reportTypes() == std::vector<std::string>{BMEvent::INFO_CHANGED}, GetParam().kept);
    ASSERT_FALSE(transport.requests().empty());
    EXPECT_EQ(transport.requests().back().url.find("tok%2F1"), std::string::npos)
        << "no [token] in the template: the token goes as a variable";
}

// The status alone decides here: an empty body with 200 keeps the flip, whereas the windows' own
// loads also need readable JSON. A dropped connection has no status at all and is undone like a
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Answers, MapSelectorToggle,
    ::testing::Values(
        ToggleCase{"Ok", FakeHttpResponse::answer(200, R"({"code":200,"data":"OK"})"), true},
        ToggleCase{"OkWithoutJson", FakeHttpResponse::answer(200, ""), true},
        ToggleCase{"ServerError", FakeHttpResponse::answer(500, R"({"code":500})"), false},
        ToggleCase{"Refused", FakeHttpResponse::answer(401, R"({"code":401})"), false},
        ToggleCase{"Dropped", FakeHttpResponse::failure(platform::HttpErrorKind::Io, "drop"),
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two flips are under way when the exhibit is cleared and the rows are thrown away. The late
// answers must then finish without a row to update, and the count of open requests must still fall
// from 2 to 0.
TEST_F(MapSelectorListTest, AnAnswerForADiscardedRowTouchesNoRow) {
    open();
    FakeHttpResponse ok = FakeHttpResponse::answer(200, R"({"data":"OK"})");
    FakeHttpResponse refused = FakeHttpResponse::answer(500, R"({"code":500})");
    // The delay has to outlast both presses, otherwise the first request could be over before the
    // list is emptied. The count of 2 checked below proves that both are still open.
    ok.delayMs = refused.delayMs = 100;
    transport.on("http://127.0.0.1/me/maps/2/exhibits/101/", ok);
    transport.on("http://127.0.0.1/me/maps/3/exhibits/101/", refused);
    press(row(0));
    press(row(2));
    ASSERT_EQ(editor->membershipRequests(), 2u);
    editor->setExhibit(-1);
    EXPECT_TRUE(editor->listItems().empty());
    host->advance(200);
    EXPECT_EQ(reportTypes(), std::vector<std::string>{BMEvent::INFO_CHANGED})
        << "the 200 still reports; the 500 does nothing";
    EXPECT_EQ(editor->membershipRequests(), 0u);
}

}  // namespace
