// The art hunt screen and its windows as components: which answers describe a game, the window
// texts they give, the retry of a failed load, the tabs, and the windows' codes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/lx/ArthuntData.h"
#include "main/lx/ArthuntMultiwindows.h"
#include "main/lx/IndexLX.h"
#include "main/lx/WorkInfoWin2.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "tests/main/DetailPageFixture.h"
#include "tests/support/CaseName.h"

namespace {

// Failure messages name a table's row rather than dumping its bytes.
template <typename Case>
requires requires(const Case& row) {
    row.name;
}
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case structs. The constraint keeps it away from types that have no name member.
void PrintTo(const Case& row, std::ostream* os) {
    *os << row.name;
}

using detailtest::DetailPageFixture;
using platform::JsonValue;

// The fixture writes this address into the section's info-src and the tests serve their answers
// under it. The two have to agree, or the screen's request meets no served answer.
constexpr const char* kGameUrl = "http://demo.test/arthunt/";

// Builds the body of a game answer from a complete seven-key record with some keys changed. A key
// in changes replaces the record's value, null and false included, and the text "<drop>" leaves
// the key out. For example, {"exhibitions":"<drop>"} gives six keys, while {"exhibitions":false}
// keeps seven.
std::string game(const std::string& changes = "{}") {
    const JsonValue base = detailtest::json(R"({"title":"Harbour Art Walk",
        "subtitle":"Seven galleries, one afternoon","opening_date":"2026-09-08",
        "closing_date":"2026-10-30 18:00:00",
        "prize_description":"Win <b>a signed print</b>.",
        "galleries":[{"id":3,"title":"North Hall Gallery","image":{"src":"http://demo.test/g3.jpg"}},
                     {"id":4,"title":"Quay Rooms","image":{"src":"http://demo.test/g4.jpg"}}],
        "exhibitions":[{"id":101,"title":"Light and Matter","image":{"src":"http://demo.test/e.jpg"}}]})");
    const JsonValue changed = detailtest::json(changes);
    JsonValue data = JsonValue::object();
    for (const auto& [key, value] : base.members()) {
        if (!changed.has(key)) {
            data.set(key, value);
        } else if (changed[key].asString() != "<drop>") {
            data.set(key, changed[key]);
        }
    }
    // Keys the record does not know are added as they are; here "<drop>" has no special meaning
    // and would be stored as text.
    for (const auto& [key, value] : changed.members())
        if (!base.has(key)) data.set(key, value);
    // The record goes under "data", because the screen looks for the game there. The NoData row
    // shows that an answer without that key is held but is no game.
    JsonValue answer = JsonValue::object();
    answer.set("data", data);
    return answer.dump();
}

// Puts the real screen and its windows on the stage, joined as in use, and writes down what the
// screen announces. Tests feed answers through load() and then compare the screen's state, the
// windows' texts and the heard list.
class ArthuntScreen : public DetailPageFixture {
protected:
    void SetUp() override {
        DetailPageFixture::SetUp();
        auto& library = platform::DesignLibrary::instance();
        windows = library.build<ArthuntMultiwindows>("ArthuntMultiwindows");
        screen = library.build<ArthuntData>("ArthuntData");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use both
        // pointers without checking them.
        ASSERT_TRUE(windows && screen);
        host.stage().addChild(screen);
        host.stage().addChild(windows);
        screen->init(640, 1136, 1136, 1);
        windows->init(640, 1136, 1136, 1);
        screen->setWindows(windows);
        // The curator's name is "Elena & Co" once the XML is parsed. The guest announcement has to
        // escape it again, which is why its expected text contains "ELENA &amp; CO".
        section = platform::XmlDocument::parse(
            std::string("<arthunt-data><info-src>") + kGameUrl +
            "</info-src><curator-name>Elena &amp; Co</curator-name></arthunt-data>");
        ASSERT_TRUE(section);
        screen->build(section->root(), "", ObjectsList::MIDDLE_ALIGN);
        screen->showMe();
        // Each announcement becomes one string in order of arrival: the type alone, or the type, a
        // space and the code when the event carries one. Type is captured by value because the
        // loop variable is gone by the time an event comes.
        for (const char* type : {BMEvent::INFO_LOADED, BMEvent::MISC, BMEvent::POINTS_SELECT}) {
            screen->addEventListener(type, [this, type](platform::Event& event) {
                auto* report = dynamic_cast<BMEvent*>(&event);
                heard.push_back(std::string(type) +
                                (report && report->params.has("code")
                                     ? " " + report->params.json("code").asString()
                                     : ""));
            });
        }
    }
    // The answer must be served before the request goes out, and settle() gives it time to arrive
    // and be applied. A second call serves a new answer and loads again on the same screen.
    void load(const std::string& body, int status = 200) {
        serve(kGameUrl, body, status);
        screen->loadGameInfo();
        settle();
    }
    std::shared_ptr<ArthuntMultiwindows> windows;
    std::shared_ptr<ArthuntData> screen;
    std::optional<platform::XmlDocument> section;
    std::vector<std::string> heard;
};

// One served answer and what must follow from it. Held means the answer was read and kept; hasGame
// also needs the full shape, so a row can be held without having a game but not the other way
// round.
struct GameCase {
    const char* name;
    int status;
    std::string body;
    bool held;
    bool hasGame;
    // The announcements' sub-text and the first line of their body, when a game.
    const char* titleLine;
    const char* dateLine;
};

class GameInfo : public ArthuntScreen, public ::testing::WithParamInterface<GameCase> {};

// Sorts answers into three outcomes: not held at all, held but no game, and a game. Only the last
// one is announced, frees the tabs and fills the windows; the others leave the intro's sub-text
// empty.
TEST_P(GameInfo, OnlyAnAnswerWithTheSevenKeysIsAGame) {
    const GameCase& c = GetParam();
    load(c.body, c.status);
    EXPECT_EQ(screen->dataLoaded(), c.held);
    EXPECT_EQ(screen->hasGame(), c.hasGame);
    EXPECT_EQ(heard,
              c.hasGame ? std::vector<std::string>{"info-loaded"} : std::vector<std::string>{});
    EXPECT_EQ(screen->tabs_mc->touchable(), c.hasGame) << "the tabs wait for a game";
    // This holds for the status 500 row too: an answer that arrived with an error status does not
    // start the retry timer.
    EXPECT_FALSE(screen->retryPending()) << "only a transport failure is retried";
    if (!c.hasGame) {
        EXPECT_EQ(windows->info2(ArthuntMultiwindows::INTRO), "");
        return;
    }
    EXPECT_EQ(windows->info2(ArthuntMultiwindows::INTRO), c.titleLine);
    EXPECT_EQ(windows->info2(ArthuntMultiwindows::NEED_TO_LOGIN), c.titleLine);
    const std::string intro = windows->info(ArthuntMultiwindows::INTRO);
    // The intro is checked in two halves around the triple break, since the first half comes from
    // the record and the second is fixed. Without the break, find() gives npos, so this line would
    // compare the whole text and the next substr() would throw.
    EXPECT_EQ(intro.substr(0, intro.find("<BR><BR><BR>")), c.dateLine);
    EXPECT_EQ(intro.substr(intro.find("<BR><BR><BR>")),
              "<BR><BR><BR>READY? HERE ARE THE FOUR SIMPLE STEPS");
    // The 7 is not the length of the galleries list: the record has two galleries, and the
    // GalleriesFalse row expects the same sentence. The curator's name is upper-cased before it is
    // escaped, otherwise the entity would read &AMP;.
    const std::string guest = windows->info(ArthuntMultiwindows::NEED_TO_LOGIN);
    EXPECT_EQ(guest.substr(guest.find("<BR><BR><BR>")),
              "<BR><BR><BR>JOIN THE WALK THROUGH<BR>7 GALLERIES, FEATURING SOME OF THE MOST "
              "EXCITING SHOWS IN CHELSEA RIGHT NOW, SPECIALLY SELECTED BY ELENA &amp; CO FOR YOU");
    // The title and subtitle are escaped, but this text keeps its own markup, such as <b>a signed
    // print</b>. It is read back from the served body, so rows may change it without a new
    // expected value.
    EXPECT_EQ(windows->info2(ArthuntMultiwindows::PRIZE),
              detailtest::json(c.body)["data"]["prize_description"].asString())
        << "the prize goes in unchanged";
}

const char* const kHarbourTitle = "<font size='75'>HARBOUR ART WALK";
// The dates keep only month and day: "2026-09-08" gives 09/08 and "2026-10-30 18:00:00" gives
// 10/30, the time being cut off. The upper-cased subtitle follows the break.
const char* const kHarbourDates = "09/08 - 10/30<br>SEVEN GALLERIES, ONE AFTERNOON";

// A key must be present, but false is accepted for the galleries; leaving a key out fails the
// shape, and so does a title or date that is not text. A date of the wrong length is still text,
// so that row remains a game.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameInfo,
    ::testing::Values(
        GameCase{"SevenKeys", 200, game(), true, true, kHarbourTitle, kHarbourDates},
        GameCase{"GalleriesFalse", 200, game(R"({"galleries":false})"), true, true, kHarbourTitle,
                 kHarbourDates},
        GameCase{"NoPrizeDescription", 200, game(R"({"prize_description":"<drop>"})"), true, false,
                 "", ""},
        GameCase{"NoExhibitions", 200, game(R"({"exhibitions":"<drop>"})"), true, false, "", ""},
        GameCase{"BothDatesWithoutTime", 200, game(R"({"closing_date":"2026-10-30"})"), true, true,
                 kHarbourTitle, kHarbourDates},
        // Upper-cased as text, then escaped: the markup neither breaks nor grows.
        GameCase{"AmpersandAndTagInTheTitle", 200,
                 game(R"({"title":"Salt & <b>Light</b>","subtitle":"a<br>b"})"), true, true,
                 "<font size='75'>SALT &amp; &lt;B&gt;LIGHT&lt;/B&gt;",
                 "09/08 - 10/30<br>A&lt;BR&gt;B"},
        GameCase{"TitleNotText", 200, game(R"({"title":12})"), true, false, "", ""},
        GameCase{"DateNotText", 200, game(R"({"opening_date":null})"), true, false, "", ""},
        // A date too short for its fields shows nothing of itself.
        GameCase{"ShortDate", 200, game(R"({"opening_date":"2026"})"), true, true, kHarbourTitle,
                 " - 10/30<br>SEVEN GALLERIES, ONE AFTERNOON"},
        GameCase{"Status500WithAGame", 500, game(), false, false, "", ""},
        GameCase{"NotJson", 200, "<html><body>Bad Gateway</body></html>", false, false, "", ""},
        GameCase{"NoData", 200, R"({"code":200})", true, false, "", ""}),
    testsupport::CaseName());

// Follows the retry on the clock. The first request fails at once, 4900 ms is still too early, and
// 5100 ms has seen the second. Another 10000 ms leads to 15100 ms and covers the tries near 10 and
// 15 seconds, which makes four.
TEST_F(ArthuntScreen, TheGameRequestCarriesNoTokenAndAFailureIsRetriedEveryFiveSeconds) {
    // A token is set so that the exact comparison of the address below would notice one being
    // added.
    IndexLX::TOKEN = "tok-1";
    fake.on(kGameUrl, platform::FakeHttpResponse::failure(platform::HttpErrorKind::Io, "down"));
    screen->loadGameInfo();
    settle(100);
    ASSERT_EQ(requestsTo(kGameUrl).size(), 1u);
    EXPECT_EQ(requestsTo(kGameUrl)[0].url, kGameUrl) << "no variables, no token";
    settle(4800);
    EXPECT_EQ(requestsTo(kGameUrl).size(), 1u);
    settle(200);
    EXPECT_EQ(requestsTo(kGameUrl).size(), 2u);
    settle(10000);
    EXPECT_EQ(requestsTo(kGameUrl).size(), 4u);

    // The failing route is removed first so that the next retry meets the game. One more interval
    // is enough, and the success must leave no retry pending.
    fake.clearRoutes();
    serve(kGameUrl, game());
    settle(5000);
    EXPECT_TRUE(screen->hasGame());
    EXPECT_FALSE(screen->retryPending());
}

// The flag is cleared while a retry is waiting. The 20 seconds that follow would hold four more
// tries, so a count still at one shows that the waiting retry was cancelled as well.
TEST_F(ArthuntScreen, ClearingWasLaunchedDropsTheGameAndStopsTheRetries) {
    fake.on(kGameUrl, platform::FakeHttpResponse::failure(platform::HttpErrorKind::Io, "down"));
    screen->loadGameInfo();
    settle(100);
    screen->setWasLaunched(false);
    settle(20000);
    EXPECT_EQ(requestsTo(kGameUrl).size(), 1u);
    EXPECT_FALSE(screen->dataLoaded());
}

// Follows the cards through two games. The first game shows the rules with no cards, the tabs fill
// the lists, and the second game must go back to the rules and throw away the cards of the old
// one.
TEST_F(ArthuntScreen, EveryAppliedGameSelectsTheRulesAndOnceAListWasUsedClearsTheCards) {
    load(game());
    EXPECT_TRUE(screen->rules_mc->visible());
    EXPECT_TRUE(screen->cards().empty());

    BMParams galleries;
    galleries.set("id", 1);
    // The event is sent from the tab bar itself, so the screen reacts as to a real choice. In
    // these tests id 1 asks for the galleries and id 2 for the exhibitions.
    screen->tabs_mc->dispatchEvent(BMEvent(BMEvent::TAB_SELECTED, galleries));
    EXPECT_FALSE(screen->rules_mc->visible());
    ASSERT_EQ(screen->cards().size(), 2u);
    EXPECT_EQ(screen->listType(), ObjectsList::GALLERIES);
    // Read straight after the dispatch with no time advanced, so the fill and the release of the
    // bar have to be complete when the event returns.
    EXPECT_EQ(screen->alpha(), 1.0);
    EXPECT_TRUE(screen->tabs_mc->touchable()) << "the bar is free again after the fill";

    BMParams exhibits;
    exhibits.set("id", 2);
    screen->tabs_mc->dispatchEvent(BMEvent(BMEvent::TAB_SELECTED, exhibits));
    ASSERT_EQ(screen->cards().size(), 1u);
    EXPECT_EQ(screen->listType(), ObjectsList::GAME_EXHIBITS);

    // Drops the announcement of the first game, so that the next comparison sees only what the
    // second load reports.
    heard.clear();
    load(game(R"({"exhibitions":false})"));
    EXPECT_EQ(heard, std::vector<std::string>{"info-loaded"});
    EXPECT_TRUE(screen->rules_mc->visible());
    EXPECT_TRUE(screen->cards().empty()) << "a new game clears the cards";
    EXPECT_EQ(screen->selectedTab(), ArthuntData::RULES_TAB);
    // The same tab gave one card before. With exhibitions set to false the game is still valid,
    // but its list has nothing to show.
    screen->tabs_mc->dispatchEvent(BMEvent(BMEvent::TAB_SELECTED, exhibits));
    EXPECT_TRUE(screen->cards().empty()) << "false is an empty list";
}

TEST_F(ArthuntScreen, ATapOnTheViewButtonOpensThePrizeAndADragDoesNot) {
    load(game());
    settle(300);
    auto button = screen->view_btn;
    ASSERT_TRUE(button);
    const platform::Point centre = centreOf(*button);
    // The third argument turns the tap into a drag that starts on the button. It comes before the
    // real tap, so a window wrongly opened by it would be seen while none is expected.
    tap(centre.x, centre.y, 120);
    settle(300);
    EXPECT_EQ(windows->shownWindow(), -1) << "a drag is no tap";
    tap(centre.x, centre.y);
    // No time is advanced between the tap and this check, so the window has to count as shown
    // before any opening animation has run.
    EXPECT_EQ(windows->shownWindow(), ArthuntMultiwindows::PRIZE) << "at once";
}

// The windows: index 5 does nothing, the codes of the three "close only" windows stop at the
// screen, and the two announcements' codes go on.
TEST_F(ArthuntScreen, WindowIndexFiveDoesNothing) {
    windows->setInfo(5, "x");
    windows->setInfo2(5, "x");
    windows->showWindow(5);
    screen->showWindow(5);
    settle(300);
    // Both ways in were tried, through the windows and through the screen. Reading the index must
    // also be harmless: it gives an empty text and a null window.
    EXPECT_EQ(windows->shownWindow(), -1);
    EXPECT_EQ(windows->info(5), "");
    EXPECT_FALSE(windows->window(5));
}

// A window by its index, and whether the screen repeats the code of that window's button to its
// own listeners.
struct CodeCase {
    const char* name;
    int window;
    bool passedOn;
};

class WindowCodes : public ArthuntScreen, public ::testing::WithParamInterface<CodeCase> {};

// The listeners sit on the screen, not on the windows, so heard shows only what the screen passes
// on. An empty list therefore means that the code stopped there, while the window closed all the
// same.
TEST_P(WindowCodes, TheButtonClosesItsWindowAndOnlyTheAnnouncementsGoOn) {
    const CodeCase& c = GetParam();
    windows->showWindow(c.window);
    settle(400);
    ASSERT_EQ(windows->shownWindow(), c.window);
    auto win = windows->window(c.window);
    tapPart(*platform::findChild(*win->windowLayer(), "btn_btn"));
    EXPECT_EQ(windows->shownWindow(), -1);
    // The codes are looked up by window index, so the order of CODES has to follow the numbering
    // of the windows. The expected entry is the type and the code, for example "misc " followed by
    // the intro's code.
    const std::string code = ArthuntMultiwindows::CODES[static_cast<std::size_t>(c.window)];
    EXPECT_EQ(heard,
              c.passedOn ? std::vector<std::string>{"misc " + code} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowCodes,
                         ::testing::Values(CodeCase{"Intro", 0, true},
                                           CodeCase{"FoundOne", 1, false},
                                           CodeCase{"FoundAll", 2, false},
                                           CodeCase{"Prize", 3, false},
                                           CodeCase{"NeedToLogin", 4, true}),
                         testsupport::CaseName());

}  // namespace
