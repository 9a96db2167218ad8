// The map editor against the demo server over real HTTP, on the virtual clock: the maps of an
// exhibit with their ticks, toggles the server keeps, a new map, deletes, one map's exhibits in
// both modes, the window switches, a change of account, and the server's faults.
#include "main/lx/MapSelector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <httplib.h>
#include "main/ConfigDocument.h"
#include "tests/main/MapEditorFixture.h"
#include "tests/main/SharedDemoServer.h"

using platform::JsonValue;

namespace {

// The id under which the server keeps ann's state. It has to belong to the same account that
// signInAnn logs in, or the state read back would be another user's.
constexpr int kAnn = 42;

// Looks at the editor from two sides: its rows and windows, and the server's own state and request
// log read through control(). SetUp makes the editor but doesn't build it, so a test can sign in
// and queue faults before openFor loads the maps.
class MapSelectorDemoTest : public MapEditorFixture {
protected:
    void SetUp() override {
        MapEditorFixture::SetUp();
        demotest::sharedDemoServer();
        control().Post("/__demo/reset");
        std::ifstream file(std::string(EASELRY_SOURCE_DIR) + "/config/lx-config.xml");
        std::stringstream text;
        text << file.rdbuf();
        document = ConfigDocument::prepare(text.str(), demotest::sharedDemoServer().baseUrl());
        ASSERT_TRUE(document);
        makeEditor();
    }
    // This client goes to the server directly and blocks until the answer is there. It is separate
    // from the app's HttpClient and needs no frames of the virtual clock.
    static httplib::Client& control() {
        static httplib::Client client("127.0.0.1", demotest::sharedDemoServer().port());
        return client;
    }
    void inject(const std::string& json) {
        auto answer = control().Post("/__demo/inject", json, "application/json");
        ASSERT_TRUE(answer && answer->status == 200) << json;
    }
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        // The search goes on one character after a hit, so overlapping hits count too: "aa" is
        // found twice in "aaa".
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    // The quotes are part of the search, so a route isn't found inside a longer one:
    // "map/maps-list" would not match "map/maps-list-exhibit". Without an answer the result is -1,
    // which can't be taken for zero requests.
    int requestsTo(const std::string& route) {
        auto answer = control().Get("/__demo/log");
        return answer ? count(answer->body, "\"" + route + "\"") : -1;
    }
    // The form body is joined as given, so the caller must pass percent-encoded values: "%40"
    // stands for the @ sign. A missing or unreadable answer gives an empty token and doesn't fail
    // the test here.
    std::string login(const std::string& mail, const std::string& password) {
        auto answer = control().Post("/login/", "email=" + mail + "&password=" + password,
                                     "application/x-www-form-urlencoded");
        if (!answer) return {};
        auto json = JsonValue::parse(answer->body);
        return json ? (*json)["token"].asString() : std::string();
    }
    void signInAnn() { IndexLX::TOKEN = login("ann%40example.org", "gallery42"); }
    // The exhibits of the map of that title on the server, for ann.
    std::vector<std::int64_t> serverMap(const std::string& title) {
        // An empty result can mean no answer, no such map or a map without exhibits, so the tests
        // compare with lists that have something in them. The ids keep the server's order.
        auto answer = control().Get("/__demo/state?user=" + std::to_string(kAnn));
        std::vector<std::int64_t> ids;
        if (!answer) return ids;
        auto json = JsonValue::parse(answer->body);
        if (!json) return ids;
        for (const JsonValue& map : (*json)["data"]["maps"].elements())
            if (map["title"].asString() == title)
                for (const JsonValue& id : map["exhibits"].elements())
                    ids.push_back(id.asInt());
        return ids;
    }
    int serverMaps() {
        auto answer = control().Get("/__demo/state?user=" + std::to_string(kAnn));
        auto json = answer ? JsonValue::parse(answer->body) : std::nullopt;
        // As with the request count, -1 marks a missing or unreadable answer, so it isn't mistaken
        // for an account without maps.
        return json ? static_cast<int>((*json)["data"]["maps"].size()) : -1;
    }
    template <typename Done>
    bool runUntil(Done done) {
        // Up to 1500 frames of 16 ms, or 24 s of virtual time; the last check also catches what
        // the final frame brought.
        for (int frame = 0; frame < 1500 && !done(); ++frame) {
            host->advance(16);
        }
        return done();
    }
    bool settled() {
        // Settled means that none of the four windows is loading and no change of a tick is in
        // flight. The ticks are counted separately because they keep a row busy, not a window.
        // Fades may still be running, so callers often advance the clock a little more.
        return runUntil([&] {
            // A braced list needs one element type, so the two windows of derived types are cast
            // to their base.
            for (MapSelectorWindow* window :
                 {editor->select_win.get(),
                  static_cast<MapSelectorWindow*>(editor->exhibits_win.get()),
                  editor->confirm_win.get(),
                  static_cast<MapSelectorWindow*>(editor->create_win.get())})
                if (window->loading()) return false;
            return editor->membershipRequests() == 0;
        });
    }
    void openFor(int exhibit) {
        // The exhibit is set before build, as a change of exhibit is what makes the next build
        // load the list again: 101 twice in a row asks the server once, 101 and then 102 asks
        // twice.
        editor->setExhibit(exhibit);
        editor->build(section());
        editor->showMe();
        ASSERT_TRUE(settled());
        host->advance(100);
    }
    platform::XmlNode section() { return document->root().child("map"); }
    // Compares the exact title, case included, and gives null when no row has it. Tests look the
    // row up again after a change instead of keeping a record from an older list.
    std::shared_ptr<MapSelectorRecord> rowTitled(const std::string& title) {
        for (const auto& record : editor->listItems())
            if (fieldText(*record->item, "txt") == title) return record;
        return nullptr;
    }
    // A tap on a row's body, left of its buttons.
    void tapRow(const platform::DisplayObject& row) {
        const platform::Point at = centreOf(row);
        host->click(at.x - 150, at.y);
        host->advance(16);
    }
    // Waits 100 ms, enough for a switch of windows to finish. tapRow gives a single frame, so that
    // a row can still be seen busy.
    void tapPart(const MapSelectorRecord& record, const char* name) {
        tap(*platform::findChild(*record.item, name));
        host->advance(100);
    }
    // Takes a user's steps: tap the field, type, leave it. The create window must already be on
    // screen for the tap to reach its field.
    void typeName(const std::string& name) {
        tap(*editor->create_win->input_mc);
        keyboard().type(name);
        keyboard().blur();
    }
    std::vector<std::string> titles() { return rowTitles(editor->listItems()); }

    std::optional<platform::XmlDocument> document;
};

TEST_F(MapSelectorDemoTest, OpensOnceForAnExhibitAndAgainForAnother) {
    signInAnn();
    openFor(101);
    EXPECT_EQ(requestsTo("map/maps-list-exhibit"), 1);
    // The order ignores case: "sculpture" comes before "Weekend picks", although a plain byte
    // comparison would put the capital first.
    EXPECT_EQ(titles(), (std::vector<std::string>{"sculpture", "Weekend picks", "with Sam"}));
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(editor->maps_mc->visible());
    EXPECT_EQ(editor->select_win->state(), MapSelectorWindow::BLANK_STATE);
    EXPECT_TRUE(editor->select_win->buttonEnabled("create_btn"));

    editor->hideMe();
    openFor(101);
    EXPECT_EQ(requestsTo("map/maps-list-exhibit"), 1) << "the list outlives the overlay";
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));

    // The maps are the same but the ticks are those of the new exhibit. The log isn't cleared
    // within a test, so the count goes from 1 to 2.
    openFor(102);
    EXPECT_EQ(requestsTo("map/maps-list-exhibit"), 2);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
}

TEST_F(MapSelectorDemoTest, TogglesAreKeptByTheServer) {
    signInAnn();
    openFor(101);
    // Both answers are held back until releaseHeld. Otherwise the first could arrive before the
    // second tap, and the test could not see two requests running together.
    inject(R"({"route":"map/add-exhibit","kind":"hold","count":1})");
    inject(R"({"route":"map/delete-exhibit","kind":"hold","count":1})");
    // This row has no tick, so the tap adds the exhibit; the next one has a tick, so its tap
    // removes it. That is why the faults are queued on two different routes.
    tapRow(*rowTitled("sculpture")->item);
    EXPECT_DOUBLE_EQ(rowTitled("sculpture")->item->alpha(), MapSelector::BUSY_ALPHA);
    tapRow(*rowTitled("Weekend picks")->item);
    EXPECT_EQ(editor->membershipRequests(), 2u) << "two rows in flight at once";
    demotest::releaseHeld("");
    ASSERT_TRUE(settled());
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
    // The added exhibit stands after the one that was there, and the other map keeps 104 after
    // losing 101.
    EXPECT_EQ(serverMap("sculpture"), (std::vector<std::int64_t>{102, 101}));
    EXPECT_EQ(serverMap("Weekend picks"), (std::vector<std::int64_t>{104}));
    // One report for each changed row, although the two requests ran at the same time.
    EXPECT_EQ(reportTypes(),
              (std::vector<std::string>{BMEvent::INFO_CHANGED, BMEvent::INFO_CHANGED}));
}

// One case of the tests below: the injection goes to inject() as it stands, and the name becomes
// the end of the test's name, so it may hold only letters, digits and underscores.
struct MembershipFault {
    const char* name;
    const char* injection;
};

class MapSelectorMembershipFaults : public MapSelectorDemoTest,
                                    public ::testing::WithParamInterface<MembershipFault> {};

TEST_P(MapSelectorMembershipFaults, RestoreTheMark) {
    signInAnn();
    openFor(101);
    inject(GetParam().injection);
    // The row has no tick, so the tap sends an add, the route on which both faults are set.
    tapRow(*rowTitled("sculpture")->item);
    ASSERT_TRUE(settled());
    // The same ticks as on opening. The row takes touches again, and no change is reported because
    // the server kept none.
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(rowTitled("sculpture")->item->touchable());
    EXPECT_TRUE(reportTypes().empty());
    EXPECT_EQ(serverMap("sculpture"), (std::vector<std::int64_t>{102}));
}

// The lambda turns the name of a case into the suffix, as in "RestoreTheMark/Status500", so a
// failure tells which fault it was.
INSTANTIATE_TEST_SUITE_P(
    Faults, MapSelectorMembershipFaults,
    ::testing::Values(
        MembershipFault{"Status500", R"({"route":"map/add-exhibit","kind":"status","status":500})"},
        MembershipFault{"Drop", R"({"route":"map/add-exhibit","kind":"drop"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapSelectorDemoTest, CreatesAMapInItsSortedPlace) {
    signInAnn();
    openFor(101);
    // Scrolled by hand first, so that the position of 0 expected at the end shows a real return to
    // the top.
    editor->maps_mc->points_mc->setY(-40);
    tap(*editor->select_win->getButton("create_btn"));
    host->advance(100);
    EXPECT_FALSE(editor->select_win->visible());
    ASSERT_TRUE(editor->create_win->visible());
    // The confirm button waits for a name: it is off on arrival and on once something has been
    // typed.
    EXPECT_FALSE(editor->create_win->buttonEnabled("confirmCreate_btn"));
    typeName("Rooftops");
    ASSERT_TRUE(editor->create_win->buttonEnabled("confirmCreate_btn"));
    tap(*editor->create_win->getButton("confirmCreate_btn"));
    ASSERT_TRUE(settled());
    host->advance(100);
    // "Rooftops" sorts before "sculpture", so the new row goes to the front and the others move
    // down by one. The tick of "Weekend picks" therefore moves from the second place to the third.
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Rooftops", "sculpture", "Weekend picks", "with Sam"}));
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true, false})) << "a new map is empty";
    EXPECT_DOUBLE_EQ(editor->maps_mc->points_mc->y(), 0) << "back at the top";
    EXPECT_TRUE(editor->select_win->visible());
    EXPECT_FALSE(editor->create_win->visible());
    EXPECT_EQ(reportTypes(), std::vector<std::string>{BMEvent::INFO_CHANGED});
    // The three maps ann had and the new one.
    EXPECT_EQ(serverMaps(), 4);
}

struct CreateFault {
    const char* name;
    const char* injection;
};

class MapSelectorCreateFaults : public MapSelectorDemoTest,
                                public ::testing::WithParamInterface<CreateFault> {};

TEST_P(MapSelectorCreateFaults, ShowTheCreateErrorWithRetry) {
    signInAnn();
    openFor(101);
    // Queued before the window is opened; it acts when the confirm button sends the request to
    // create the map.
    inject(GetParam().injection);
    tap(*editor->select_win->getButton("create_btn"));
    host->advance(100);
    typeName("Rooftops");
    tap(*editor->create_win->getButton("confirmCreate_btn"));
    ASSERT_TRUE(settled());
    // After a failure the window stays open and offers both ways on, trying again or giving up.
    EXPECT_EQ(editor->create_win->state(), MapSelectorWindow::LOAD_ERROR_STATE);
    EXPECT_TRUE(editor->create_win->buttonEnabled("retry_btn"));
    EXPECT_TRUE(editor->create_win->buttonEnabled("cancelCreate_btn"));
    EXPECT_EQ(titles().size(), 3u) << "the list is not changed";
    EXPECT_TRUE(reportTypes().empty());

    // Nothing is typed again: the retry works with the name already entered.
    tap(*editor->create_win->getButton("retry_btn"));
    // Checked right after the tap and before settled() runs any frames, so the button must go off
    // together with the start of the request.
    EXPECT_FALSE(editor->create_win->buttonEnabled("cancelCreate_btn")) << "off while it runs";
    ASSERT_TRUE(settled());
    host->advance(100);
    EXPECT_EQ(titles().size(), 4u) << "the retry went through";
    EXPECT_TRUE(editor->select_win->visible());
}

// Two of the three cases carry a body instead of an error status. It can't be used as a map: one
// has the id 0, the other an empty title, so a new map counts as made only with both in place.
INSTANTIATE_TEST_SUITE_P(
    Faults, MapSelectorCreateFaults,
    ::testing::Values(CreateFault{"IdZero", R"({"route":"map/create-map","kind":"body","count":1,)"
                                            R"("body":{"data":{"id":0,"title":"Rooftops"}}})"},
                      CreateFault{"EmptyTitle",
                                  R"({"route":"map/create-map","kind":"body","count":1,)"
                                  R"("body":{"data":{"id":13,"title":""}}})"},
                      CreateFault{"Status422",
                                  R"({"route":"map/create-map","kind":"status","status":422,)"
                                  R"("count":1})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapSelectorDemoTest, DeletesAfterTheConfirmation) {
    signInAnn();
    openFor(101);
    // Read before the deletion and compared with 0 afterwards: the second row did stand lower, so
    // finding it at 0 shows that it moved up.
    const double secondY = editor->listItems()[1]->item->y();
    tapPart(*rowTitled("sculpture"), "cross_btn");
    ASSERT_TRUE(editor->confirm_win->visible());
    // The confirmation names the map about to be deleted, and the text is empty again once the
    // deletion is done.
    EXPECT_EQ(fieldText(*editor->confirm_win, "info_mc/txt"), "sculpture");
    tap(*editor->confirm_win->getButton("confirmDelete_btn"));
    ASSERT_TRUE(settled());
    host->advance(100);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Weekend picks", "with Sam"}));
    EXPECT_DOUBLE_EQ(editor->listItems()[0]->item->y(), 0);
    EXPECT_GT(secondY, 0);
    EXPECT_EQ(fieldText(*editor->confirm_win, "info_mc/txt"), "");
    EXPECT_TRUE(editor->select_win->visible());
    EXPECT_EQ(reportTypes(), std::vector<std::string>{BMEvent::INFO_CHANGED});
    EXPECT_EQ(serverMaps(), 2);
}

TEST_F(MapSelectorDemoTest, DeletingTheLastMapLeavesTheEmptyState) {
    // This account starts without maps, so the first load already ends in the empty state. That
    // state has its own create button, create2_btn, where the filled list uses create_btn.
    IndexLX::TOKEN = login("sam%40example.org", "gallery43");
    openFor(101);
    EXPECT_EQ(editor->select_win->state(), MapSelectorWindow::EMPTY_STATE);
    EXPECT_FALSE(editor->maps_mc->visible());
    tap(*editor->select_win->getButton("create2_btn"));
    host->advance(100);
    typeName("Only one");
    tap(*editor->create_win->getButton("confirmCreate_btn"));
    ASSERT_TRUE(settled());
    host->advance(100);
    ASSERT_EQ(titles(), std::vector<std::string>{"Only one"});
    // The list must come into view first. Only then does the empty state at the end show the
    // effect of the deletion and not what was left from opening.
    EXPECT_TRUE(editor->maps_mc->visible());
    tapPart(*editor->listItems()[0], "cross_btn");
    tap(*editor->confirm_win->getButton("confirmDelete_btn"));
    ASSERT_TRUE(settled());
    host->advance(100);
    EXPECT_TRUE(editor->listItems().empty());
    EXPECT_EQ(editor->select_win->state(), MapSelectorWindow::EMPTY_STATE);
    EXPECT_FALSE(editor->maps_mc->visible());
}

struct DeleteFault {
    const char* name;
    const char* injection;
};

class MapSelectorDeleteFaults : public MapSelectorDemoTest,
                                public ::testing::WithParamInterface<DeleteFault> {};

TEST_P(MapSelectorDeleteFaults, ShowTheConfirmError) {
    signInAnn();
    openFor(101);
    inject(GetParam().injection);
    // The cross opens the confirmation and sends nothing yet; the fault acts on the request that
    // the confirm button sends.
    tapPart(*rowTitled("sculpture"), "cross_btn");
    tap(*editor->confirm_win->getButton("confirmDelete_btn"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(editor->confirm_win->state(), MapSelectorWindow::LOAD_ERROR_STATE);
    EXPECT_TRUE(editor->confirm_win->buttonEnabled("retry_btn"));
    EXPECT_TRUE(editor->confirm_win->buttonEnabled("cancelDelete_btn"));
    EXPECT_EQ(titles().size(), 3u);
    // Giving up leads back to the list, and the server still has all three maps.
    tap(*editor->confirm_win->getButton("cancelDelete_btn"));
    host->advance(100);
    EXPECT_TRUE(editor->select_win->visible());
    EXPECT_EQ(serverMaps(), 3);
}

// In the first case the refusal is in the body, whose data is a text and not an error status, so
// the editor has to look at the answer's content. The second case fails by its status.
INSTANTIATE_TEST_SUITE_P(
    Faults, MapSelectorDeleteFaults,
    ::testing::Values(DeleteFault{"NotAllowed", R"({"route":"map/delete-map","kind":"body",)"
                                                R"("body":{"data":"not allowed"}})"},
                      DeleteFault{"Status404", R"({"route":"map/delete-map","kind":"status",)"
                                               R"("status":404})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapSelectorDemoTest, PassiveExhibitsAndBackKeepTheMarks) {
    signInAnn();
    openFor(101);
    tapPart(*rowTitled("Weekend picks"), "list_btn");
    ASSERT_TRUE(settled());
    host->advance(100);
    // The title is put in quotes and upper-cased for the heading: "Weekend picks" is shown as
    // "WEEKEND PICKS".
    EXPECT_EQ(fieldText(*editor->exhibits_win, "header_mc/txt"), "MAP: \"WEEKEND PICKS\"");
    EXPECT_EQ(rowTitles(editor->exhibitsItems()),
              (std::vector<std::string>{"Light and Matter", "Night Garden"}));
    // This footer belongs to looking at a map from the list; a shared map shows footer2_mc
    // instead.
    EXPECT_TRUE(editor->exhibits_win->footer_mc->visible());
    tapRow(*editor->exhibitsItems()[0]->item);
    EXPECT_TRUE(reportTypes().empty()) << "looking only";
    tap(*editor->exhibits_win->getButton("back_btn"));
    host->advance(100);
    EXPECT_TRUE(editor->select_win->visible());
    // Going back uses the list already loaded: the ticks are as before and the log still has a
    // single request.
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(requestsTo("map/maps-list-exhibit"), 1);
}

TEST_F(MapSelectorDemoTest, SwitchesFadeOutThenInAndEnableOnArrival) {
    signInAnn();
    openFor(101);
    tap(*editor->select_win->getButton("create_btn"));
    // Asked before the clock moves, so the buttons must go off in the tap itself; otherwise a
    // second tap during the fade could start another switch.
    EXPECT_FALSE(editor->select_win->buttonEnabled("cancel_btn")) << "off at once";
    // The steps add up: 16 ms falls within the fade-out, 64 ms is past its end with the new window
    // showing, and 112 ms is past the fade-in.
    host->advance(16);
    EXPECT_TRUE(editor->select_win->visible());
    EXPECT_LT(editor->select_win->alpha(), 1) << "fading out";
    EXPECT_FALSE(editor->create_win->visible()) << "comes in when the fade-out ends";
    host->advance(48);
    EXPECT_FALSE(editor->select_win->visible());
    EXPECT_FALSE(editor->maps_mc->visible()) << "the list goes with its window";
    EXPECT_TRUE(editor->create_win->visible());
    host->advance(48);
    EXPECT_DOUBLE_EQ(editor->create_win->alpha(), 1);
    EXPECT_TRUE(editor->create_win->buttonEnabled("cancelCreate_btn")) << "enabled on arrival";
    EXPECT_FALSE(editor->create_win->buttonEnabled("confirmCreate_btn")) << "no name yet";
}

TEST_F(MapSelectorDemoTest, ASharedMapListsItsExhibitsAndOpensOne) {
    // Without a token and without setExhibit: a shared map is opened by nobody in particular, and
    // no exhibit is being added to it.
    IndexLX::TOKEN.clear();
    // The second argument puts the editor in the mode where a tap on an exhibit opens it. In the
    // other mode, tested above, the same tap does nothing.
    editor->build(section(), true);
    // An id and a title are enough for showExhibits; the exhibits themselves are loaded by it.
    JsonValue map = JsonValue::object();
    map.set("id", 10);
    map.set("title", "Weekend picks");
    editor->showExhibits(map);
    ASSERT_TRUE(settled());
    host->advance(100);
    EXPECT_EQ(requestsTo("map/maps-list-exhibit"), 0) << "no maps of an exhibit";
    EXPECT_TRUE(editor->exhibits_win->footer2_mc->visible());
    EXPECT_TRUE(editor->exhibits_win->getButton("cross_btn")->visible());
    ASSERT_EQ(editor->exhibitsItems().size(), 2u);
    tapRow(*editor->exhibitsItems()[1]->item);
    // The choice is reported right after the tap, while the editor is still to fade. The report
    // carries the kind of thing chosen and its record.
    ASSERT_EQ(reportTypes(), std::vector<std::string>{BMEvent::POINTS_SELECT});
    EXPECT_EQ(reports[0].params.string("code").value_or(""), "exhibit");
    EXPECT_EQ(reports[0].params.json("data")["id"].asInt(), 104);
    host->advance(50);
    EXPECT_FALSE(editor->visible()) << "closed when the list has faded";
}

TEST_F(MapSelectorDemoTest, ClosingReportsAtOnce) {
    signInAnn();
    openFor(101);
    tap(*editor->select_win->getButton("cross_btn"));
    // The report goes out before the fade begins to count, so whoever listens hears of the closing
    // while the editor is still visible; 50 ms later it is gone.
    EXPECT_EQ(reportTypes(), std::vector<std::string>{BMEvent::WIN_CLOSE});
    EXPECT_TRUE(editor->visible());
    host->advance(50);
    EXPECT_FALSE(editor->visible());
}

TEST_F(MapSelectorDemoTest, TheNextAccountSeesItsOwnMaps) {
    signInAnn();
    openFor(101);
    ASSERT_EQ(titles().size(), 3u);
    // What the controller does at log-out and at the next log-in.
    editor->hideMe();
    // The value -1 differs from 101, so the next openFor(101) counts as a change of exhibit and
    // loads again. Without it the list kept from ann's session would be shown, as when the same
    // exhibit is opened twice.
    editor->setExhibit(-1);
    IndexLX::TOKEN = login("sam%40example.org", "gallery43");
    openFor(101);
    EXPECT_EQ(requestsTo("map/maps-list-exhibit"), 2);
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(editor->select_win->state(), MapSelectorWindow::EMPTY_STATE);
}

TEST_F(MapSelectorDemoTest, AFailedMapsLoadIsRetriedAndLoadedAgainByTheNextBuild) {
    signInAnn();
    // The count of 1 lets the first load fail and the retry go through.
    inject(R"({"route":"map/maps-list-exhibit","kind":"status","status":500,"count":1})");
    openFor(101);
    EXPECT_EQ(editor->select_win->state(), MapSelectorWindow::LOAD_ERROR_STATE);
    EXPECT_FALSE(editor->maps_mc->visible());
    EXPECT_TRUE(editor->select_win->buttonEnabled("cancel_btn"));
    // The flag is clear after the failure, so the next build is free to load the list again.
    EXPECT_FALSE(editor->listLoadingLaunched());
    tap(*editor->select_win->getButton("retry_btn"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(titles().size(), 3u);
    EXPECT_FALSE(editor->listLoadingLaunched()) << "a retry leaves it clear";
    editor->hideMe();
    openFor(101);
    // Three requests in all: the failed load, the retry, and the load by the new build. The last
    // one comes although the exhibit is the same and the retry worked, because a retry doesn't set
    // the flag.
    EXPECT_EQ(requestsTo("map/maps-list-exhibit"), 3);
}

}  // namespace
