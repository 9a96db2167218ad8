// The map editor's windows on their own: the request rule, the retry, the button lookup and
// looks, the panels, the fades and the new map's name field.
#include "main/lx/MapSelectorWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/lx/MapSelectorExhibitsList.h"
#include "main/lx/MapSelectorInputWindow.h"
#include "platform/net/FakeHttpTransport.h"
#include "tests/main/MapEditorFixture.h"

using platform::FakeHttpResponse;

namespace {

constexpr const char* kMaps = "http://127.0.0.1/me/maps/";

// Sets only the address; everything else in the request keeps its default.
platform::HttpRequest get(const std::string& url) {
    platform::HttpRequest request;
    request.url = url;
    return request;
}

// Builds single windows from the design without the editor around them, so what follows a report,
// such as a change of state after a load, is not part of these tests.
class MapSelectorWindowTest : public MapEditorFixture {
protected:
    void SetUp() override {
        MapEditorFixture::SetUp();
        platform::HttpClient::instance().setTransport(&transport);
    }
    // Makes a window of the given class, puts it on the stage, registers its buttons and only then
    // starts recording, so reports sent during init() are not in the list. The default class
    // serves windows that need nothing beyond the base.
    template <typename T = MapSelectorWindow>
    std::shared_ptr<T> window(const std::string& symbol, const std::string& name,
                              const std::vector<std::string>& buttons) {
        auto made = build<T>(symbol);
        EXPECT_TRUE(made);
        // gtest's ASSERT macros work only in functions that return void, so a failed build is
        // noted above and handed back as null.
        if (!made) return made;
        host->stage().addChild(made);
        made->init(name, buttons);
        made->place(40, 100);
        record(*made, {BMEvent::INFO_LOADED, BMEvent::SENDING_DATA_ERROR, BMEvent::APPEARED,
                       BMEvent::BUTTON_CLICKED});
        return made;
    }
    std::shared_ptr<MapSelectorWindow> maps() {
        return window("mapSelectorMapsWindow", "select",
                      {"cancel_btn", "create_btn", "create2_btn", "cross_btn", "retry_btn"});
    }
    platform::FakeHttpTransport transport;
};

struct AnswerCase {
    const char* name;
    FakeHttpResponse answer;
    const char* report;
    // The state after the answer, which is not always a different one from the state during the
    // load.
    const char* state;
};

class MapSelectorWindowRule : public MapSelectorWindowTest,
                              public ::testing::WithParamInterface<AnswerCase> {};

// A good answer is only reported: the window stays in its loading state and leaves the next state
// to whoever hears INFO_LOADED. On a failure the window itself moves to the error state and offers
// the retry button.
TEST_P(MapSelectorWindowRule, ReportsByStatusAndBody) {
    auto win = maps();
    transport.on(kMaps, GetParam().answer);
    win->load(get(kMaps));
    EXPECT_EQ(win->state(), MapSelectorWindow::LOADING_STATE);
    EXPECT_TRUE(win->preloader_mc->visible());
    host->advance(50);
    EXPECT_EQ(reportTypes(), std::vector<std::string>{GetParam().report});
    EXPECT_EQ(win->state(), GetParam().state);
    // Making one side a std::string compares the text; two plain character pointers would be
    // compared by address.
    EXPECT_EQ(win->error_mc->visible(), GetParam().state == std::string("load-error-state"));
    if (win->error_mc->visible()) {
        EXPECT_TRUE(win->getButton("retry_btn")->visible()) << "a request to send again";
        EXPECT_TRUE(win->buttonEnabled("retry_btn"));
    }
}

// Success needs both status 200 and a body that parses. The 404 carries good JSON and the web page
// carries a good status, and each of them still ends as an error.
INSTANTIATE_TEST_SUITE_P(
    Answers, MapSelectorWindowRule,
    ::testing::Values(AnswerCase{"Status200Json", FakeHttpResponse::answer(200, R"({"data":[]})"),
                                 BMEvent::INFO_LOADED, MapSelectorWindow::LOADING_STATE},
                      AnswerCase{"Status404Json", FakeHttpResponse::answer(404, R"({"code":404})"),
                                 BMEvent::SENDING_DATA_ERROR, MapSelectorWindow::LOAD_ERROR_STATE},
                      AnswerCase{"Status200NotJson",
                                 FakeHttpResponse::answer(200, "<html>Bad</html>"),
                                 BMEvent::SENDING_DATA_ERROR, MapSelectorWindow::LOAD_ERROR_STATE},
                      AnswerCase{"NetworkFailure",
                                 FakeHttpResponse::failure(platform::HttpErrorKind::Io, "refused"),
                                 BMEvent::SENDING_DATA_ERROR, MapSelectorWindow::LOAD_ERROR_STATE}),
    [](const auto& info) { return std::string(info.param.name); });

// Both loads start before any time passes, so the first is still open when the second replaces it.
// One report and the data "second" show that the first answer was let go, not just overtaken.
TEST_F(MapSelectorWindowTest, TwoLoadsReportOnlyTheSecond) {
    auto win = maps();
    transport.on("http://127.0.0.1/first", FakeHttpResponse::answer(200, R"({"data":"first"})"));
    transport.on("http://127.0.0.1/second", FakeHttpResponse::answer(200, R"({"data":"second"})"));
    win->load(get("http://127.0.0.1/first"));
    win->load(get("http://127.0.0.1/second"));
    host->advance(50);
    EXPECT_EQ(reportTypes(), std::vector<std::string>{BMEvent::INFO_LOADED});
    EXPECT_EQ(win->getLoadedData()["data"].asString(), "second");
}

// The first request gets the single 500, and the retry then falls through to the lasting 200. Two
// sent requests with the same address show that the window kept its request.
TEST_F(MapSelectorWindowTest, RetrySendsTheLastRequestAgainAndIsHiddenWithoutOne) {
    auto win = maps();
    // The later route answers first, once.
    transport.on(kMaps, FakeHttpResponse::answer(200, R"({"data":[]})"));
    transport.on(kMaps, FakeHttpResponse::answer(500, R"({"code":500})"), 1);
    platform::HttpRequest request = get(kMaps);
    request.variables.set("exhibit_id", "101");
    win->load(request);
    host->advance(50);
    ASSERT_EQ(win->state(), MapSelectorWindow::LOAD_ERROR_STATE);
    win->setVisible(true);
    tapButton(*win, "retry_btn");
    host->advance(50);
    ASSERT_EQ(transport.requests().size(), 2u);
    EXPECT_EQ(transport.requests()[1].url, transport.requests()[0].url);
    // The click is reported between the two results: pressing retry sends the request again and is
    // also announced like a press on any other enabled button.
    EXPECT_EQ(reportTypes(),
              (std::vector<std::string>{BMEvent::SENDING_DATA_ERROR, BMEvent::BUTTON_CLICKED,
                                        BMEvent::INFO_LOADED}));

    // The reset makes the window forget its request. The error state then has nothing to send
    // again, so the retry button is hidden, and a tap at its place leaves the count of requests at
    // 2.
    win->reset(true);
    win->setState(MapSelectorWindow::LOAD_ERROR_STATE);
    EXPECT_FALSE(win->getButton("retry_btn")->visible()) << "nothing sent since the reset";
    tap(*win->getButton("retry_btn"));
    EXPECT_EQ(transport.requests().size(), 2u);
}

struct ButtonCase {
    const char* name;
    const char* symbol;
    const char* button;
    // The part that holds the registered button, from the window.
    const char* holder;
};

class MapSelectorButtonLookup : public MapSelectorWindowTest,
                                public ::testing::WithParamInterface<ButtonCase> {};

// A button may sit directly in the window or inside one of its panels or footers, and getButton()
// has to find it by name alone. The test compares the parent, so a button of the same name in
// another part would fail.
TEST_P(MapSelectorButtonLookup, FindsTheButtonWhereTheDesignPutIt) {
    const ButtonCase& row = GetParam();
    std::shared_ptr<MapSelectorWindow> win;
    if (std::string(row.symbol) == "mapSelectorExhibitsWindow") {
        win = window<MapSelectorExhibitsList>(row.symbol, "exhibits",
                                              {"back_btn", "retry_btn", "cross_btn", "close_btn"});
    } else {
        win = maps();
    }
    ASSERT_TRUE(win);
    auto found = win->getButton(row.button);
    ASSERT_TRUE(found);
    // An empty holder stands for the window itself.
    const platform::DisplayObject* holder =
        std::string(row.holder).empty() ? win.get() : platform::findChild(*win, row.holder).get();
    EXPECT_EQ(found->parent(), holder);
}

// The exhibits window has two footers: close_btn must come from footer2_mc and back_btn from
// footer_mc, so a lookup that stopped at either footer would fail one of the cases.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MapSelectorButtonLookup,
    ::testing::Values(ButtonCase{"Footer", "mapSelectorMapsWindow", "cancel_btn", "footer_mc"},
                      ButtonCase{"OwnChild", "mapSelectorMapsWindow", "cross_btn", ""},
                      ButtonCase{"ErrorPanel", "mapSelectorMapsWindow", "retry_btn", "error_mc"},
                      ButtonCase{"EmptyPanel", "mapSelectorMapsWindow", "create2_btn", "empty_mc"},
                      ButtonCase{"SecondFooterWinsForTwins", "mapSelectorExhibitsWindow",
                                 "close_btn", "footer2_mc"},
                      ButtonCase{"FirstFooterOnly", "mapSelectorExhibitsWindow", "back_btn",
                                 "footer_mc"}),
    [](const auto& info) { return std::string(info.param.name); });

// Buttons are off after registration until enableDisable() names them. An unknown name in that
// list is passed over and doesn't keep the others from being switched.
TEST_F(MapSelectorWindowTest, DisabledButtonsAreDimAndDeaf) {
    auto win = maps();
    EXPECT_FALSE(win->buttonEnabled("cancel_btn")) << "registered off";
    auto cancel = win->getButton("cancel_btn");
    EXPECT_DOUBLE_EQ(cancel->alpha(), MapSelectorWindow::DISABLED_ALPHA);
    // With the window visible, the missing report can only be due to the button being off.
    win->setVisible(true);
    tap(*cancel);
    EXPECT_TRUE(reportTypes().empty());
    win->enableDisable(true, false, {"cancel_btn", "no_such_btn"});
    EXPECT_DOUBLE_EQ(cancel->alpha(), 1);
    EXPECT_FALSE(win->buttonEnabled("create_btn")) << "only the named ones";
    tap(*cancel);
    ASSERT_EQ(reportTypes(), std::vector<std::string>{BMEvent::BUTTON_CLICKED});
    EXPECT_EQ(reports[0].params.string("buttonName").value_or(""), "cancel_btn");
    EXPECT_TRUE(win->buttonEnabled("cancel_btn")) << "a tap changes no button";
}

// show() and hide() take and return seconds, while the host advances in milliseconds. A delay of
// 0.1 is over at 100 ms, so at 110 ms the window is visible but still fading and has reported
// nothing; at 150 ms it is opaque and APPEARED has been sent.
TEST_F(MapSelectorWindowTest, FadesInThenReportsAndFadesOut) {
    auto win = maps();
    EXPECT_DOUBLE_EQ(win->show(0.1), 0.1 + MapSelectorWindow::APPEAR_TIME);
    EXPECT_FALSE(win->visible());
    host->advance(110);
    EXPECT_TRUE(win->visible());
    EXPECT_TRUE(reportTypes().empty());
    host->advance(40);
    EXPECT_DOUBLE_EQ(win->alpha(), 1);
    EXPECT_EQ(reportTypes(), std::vector<std::string>{BMEvent::APPEARED});
    EXPECT_DOUBLE_EQ(win->hide(0), MapSelectorWindow::DISAPPEAR_TIME);
    // hide() must not drop the window at once, or there would be nothing left to fade.
    EXPECT_TRUE(win->visible()) << "until the fade ends";
    host->advance(40);
    EXPECT_FALSE(win->visible());
}

// One window goes through all the states in turn, so each step also proves that the panel of the
// state before was hidden. Exactly one panel shows at a time, and a state the window doesn't know
// gets the info panel, as the blank state does.
TEST_F(MapSelectorWindowTest, PanelsFollowTheState) {
    auto win = maps();
    struct Row {
        const char* state;
        bool preloader, error, empty, info;
    };
    for (const Row& row : {Row{"loading-state", true, false, false, false},
                           Row{"load-error-state", false, true, false, false},
                           Row{"empty-state", false, false, true, false},
                           Row{"blank-state", false, false, false, true},
                           Row{"anything-else", false, false, false, true}}) {
        win->setState(row.state);
        EXPECT_EQ(win->preloader_mc->visible(), row.preloader) << row.state;
        EXPECT_EQ(win->error_mc->visible(), row.error) << row.state;
        EXPECT_EQ(win->empty_mc->visible(), row.empty) << row.state;
        EXPECT_EQ(win->info_mc->visible(), row.info) << row.state;
    }
}

// The exhibits window starts passive, with the first footer and no cross. The interactive state
// swaps the footers and shows the cross, so the two footers are never visible together.
TEST_F(MapSelectorWindowTest, ExhibitsWindowModesSwapFootersAndTheCross) {
    auto win = window<MapSelectorExhibitsList>("mapSelectorExhibitsWindow", "exhibits",
                                               {"back_btn", "retry_btn", "cross_btn", "close_btn"});
    EXPECT_EQ(win->getWinState(), MapSelectorWindow::PASSIVE);
    EXPECT_TRUE(win->footer_mc->visible());
    EXPECT_FALSE(win->footer2_mc->visible());
    EXPECT_FALSE(win->getButton("cross_btn")->visible());
    win->setWinState(MapSelectorWindow::INTERACTIVE);
    EXPECT_FALSE(win->footer_mc->visible());
    EXPECT_TRUE(win->footer2_mc->visible());
    EXPECT_TRUE(win->getButton("cross_btn")->visible());
}

// The name field.

struct NameCase {
    const char* name;
    const char* typed;
    // What getInputData() gives back after the field has dropped refused characters and cut the
    // length.
    const char* shown;
    bool confirm;
};

class MapSelectorNameCheck : public MapSelectorWindowTest,
                             public ::testing::WithParamInterface<NameCase> {};

// Resets the field, taps it to open the device's field and types there, then checks that the text
// comes back through the window and switches the create button.
TEST_P(MapSelectorNameCheck, EnablesCreateOnlyForAName) {
    auto win =
        window<MapSelectorInputWindow>("mapSelectorCreateWindow", "create",
                                       {"confirmCreate_btn", "cancelCreate_btn", "retry_btn"});
    win->setVisible(true);
    win->resetInput();
    tap(*win->input_mc);
    // Casting to a reference throws if the field is of another kind, so the test stops here
    // instead of typing into nothing.
    auto& keys = dynamic_cast<platform::TextInputHeadless&>(win->nativeField()->field());
    EXPECT_TRUE(keys.visible());
    EXPECT_EQ(keys.text(), "") << "the placeholder goes on focus";
    keys.type(GetParam().typed);
    EXPECT_EQ(win->getInputData(), GetParam().shown);
    EXPECT_EQ(win->buttonEnabled("confirmCreate_btn"), GetParam().confirm);
    EXPECT_FALSE(win->buttonEnabled("cancelCreate_btn")) << "no other button is touched";
}

INSTANTIATE_TEST_SUITE_P(
    Names, MapSelectorNameCheck,
    ::testing::Values(
        NameCase{"AName", "Rooftops", "Rooftops", true},
        NameCase{"SpacesOnly", "   ", "   ", false},
        NameCase{"PlaceholderInOtherCase", "new map name...", "new map name...", false},
        NameCase{"CutAtTwentyCharacters", "Galleries by the river walk", "Galleries by the riv",
                 true},
        NameCase{"RefusedCharactersDropped", "a|b[c]\u00e9d", "abcd", true},
        NameCase{"SignsAllowed", "Tom's <best> & \"new\"", "Tom's <best> & \"new\"", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two fields work together: the drawn one in the window, and the device's one that takes over
// while typing. The colour tells a typed name from the placeholder, so it must change with the
// first letters and change back when the field is left empty.
TEST_F(MapSelectorWindowTest, LeavingTheFieldEmptyBringsTheGreyPlaceholderBack) {
    auto win =
        window<MapSelectorInputWindow>("mapSelectorCreateWindow", "create",
                                       {"confirmCreate_btn", "cancelCreate_btn", "retry_btn"});
    win->setVisible(true);
    auto drawn = win->drawnField();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->defaultTextFormat().color, MapSelectorInputWindow::PLACEHOLDER_COLOR);
    tap(*win->input_mc);
    auto& keys = dynamic_cast<platform::TextInputHeadless&>(win->nativeField()->field());
    keys.type("Ro");
    EXPECT_EQ(drawn->defaultTextFormat().color, MapSelectorInputWindow::TEXT_COLOR);
    // Key 8 is backspace; two presses take away the two letters of "Ro", so the field is empty
    // when it loses the focus.
    keys.pressKey(8);
    keys.pressKey(8);
    keys.blur();
    EXPECT_FALSE(keys.visible());
    EXPECT_TRUE(drawn->visible());
    EXPECT_EQ(drawn->text(), MapSelectorInputWindow::DEF_SEARCH_TEXT);
    EXPECT_EQ(drawn->defaultTextFormat().color, MapSelectorInputWindow::PLACEHOLDER_COLOR);
    EXPECT_FALSE(win->buttonEnabled("confirmCreate_btn"));
}

// The device's field isn't part of the window's own fade, so it has to go as soon as hide() is
// called. No time passes between that call and the check.
TEST_F(MapSelectorWindowTest, TheDeviceFieldNeverOutstaysItsWindow) {
    auto win =
        window<MapSelectorInputWindow>("mapSelectorCreateWindow", "create",
                                       {"confirmCreate_btn", "cancelCreate_btn", "retry_btn"});
    win->setVisible(true);
    tap(*win->input_mc);
    auto& keys = dynamic_cast<platform::TextInputHeadless&>(win->nativeField()->field());
    keys.type("Roof");
    win->hide(0);
    EXPECT_FALSE(keys.visible());
    EXPECT_EQ(win->getInputData(), "Roof") << "the typed name stays for a later look";
    // The loading state hides the name field too, so nothing can be typed while a request runs.
    win->setState(MapSelectorWindow::LOADING_STATE);
    EXPECT_FALSE(win->input_mc->visible());
}

}  // namespace
