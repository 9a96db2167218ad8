// The older home's welcome card: its filling by the detail base, the tiles, the gap shares, the
// entrance and exit, a tile tap passed on by the host, and the city lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <optional>
#include <ostream>

#include "main/lx/Home.h"
#include "main/lx/HomePopup.h"
#include "main/lx/Image.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "tests/main/DetailPageFixture.h"
#include "tests/support/ImageCompare.h"

namespace detailtest {
namespace {

using platform::JsonValue;
using platform::TextField;

// Serves as the record address in these tests; the answer helper registers it and then loads it.
constexpr const char* kHostUrl = "http://demo.test/home/welcome/";
// Has a query of its own, so an appended token or a changed character would show when the sent
// address is compared whole.
constexpr const char* kCityUrl = "http://geo.test/geocode/json?latlng=40.7,-74.0";

// A detail page whose design holds the card, as the older home's did.
constexpr const char* kHostDesign = R"(<design>
  <symbol name="testCardHost" class="Home">
    <container name="panel_mc" y="400"><shape name="bg_mc"><rect width="640" height="200" fill="white"/></shape></container>
    <instance name="popup_mc" symbol="HomePopup"/>
  </symbol>
  <symbol name="testFlatCard" class="HomePopup">
    <shape name="bg_mc"><rect width="640" height="300" fill="white"/></shape>
    <container name="title_mc" y="20"><shape name="s"><rect width="640" height="100" fill="white"/></shape></container>
    <container name="titles_mc" y="120"><shape name="s"><rect width="640" height="100" fill="white"/></shape></container>
    <container name="images_mc" y="220"><shape name="s"><rect width="640" height="100" fill="white"/></shape></container>
    <container name="nums_mc" y="320"><shape name="s"><rect width="640" height="100" fill="white"/></shape></container>
  </symbol>
</design>)";

// Turns a missing field into a marker instead of a crash. The marker differs from the empty text,
// so a card left unfilled and a card without the field give different failures.
std::string text(const std::shared_ptr<TextField>& field) {
    return field ? field->text() : "(no field)";
}

class WelcomeCard : public DetailPageFixture {
protected:
    // The base set-up runs first. The design library is one instance for the process, so the
    // symbols load once, while the class is registered again for each test.
    void SetUp() override {
        DetailPageFixture::SetUp();
        auto& library = platform::DesignLibrary::instance();
        library.registerClass("Home", [] { return std::make_shared<Home>(); });
        if (!library.hasSymbol("testCardHost")) library.loadText(kHostDesign, "card tests", {});
    }

    // The host inside a holder, laid out: the card now lies on the holder, over the page.
    std::shared_ptr<Home> host_page() {
        // The page hangs in the holder before init, because the card ends up on the page's parent
        // and that parent has to be the holder by then.
        host.stage().addChild(holder);
        auto page = platform::DesignLibrary::instance().build<Home>("testCardHost");
        // EXPECT is used because gtest's ASSERT macros return nothing and cannot stand in a helper
        // that returns a value.
        EXPECT_TRUE(page && page->popup_mc);
        holder->addChild(page);
        page->init(640, 1136, 1136, 1);
        return page;
    }
    // Builds a card without a host page, for tests that call its setters directly. The other
    // symbol, testFlatCard, is known only because SetUp loaded the design.
    std::shared_ptr<HomePopup> card(const char* symbol = "HomePopup") {
        auto made = platform::DesignLibrary::instance().build<HomePopup>(symbol);
        EXPECT_TRUE(made);
        host.stage().addChild(made);
        made->init(640, 1136, 1);
        return made;
    }
    // The host's record answer with the welcome record given.
    void answer(Home& page, const std::string& welcome) {
        // The welcome record sits under data.popup, so a record of {} is sent as
        // {"code":200,"data":{"popup":{}}}. The route must be in place before loadList asks for
        // it.
        serve(kHostUrl, R"({"code":200,"data":{"popup":)" + welcome + "}}");
        page.loadList(kHostUrl);
        // Lets the answer arrive and be handled, so callers can read the card straight after this
        // helper.
        settle();
    }
    std::string name(const HomePopup& shown) {
        return text(platform::child<TextField>(*shown.title_mc, "uname_txt"));
    }
    // Each line is a container of its own with a field called txt inside. A missing container and
    // a missing field give different markers.
    std::string line(const HomePopup& shown, const char* which) {
        auto part = platform::child<platform::Container>(*shown.titles_mc, which);
        return part ? text(platform::child<TextField>(*part, "txt")) : "(no line)";
    }
    // Reads nums_mc in the same two steps as line does for titles_mc.
    std::string number(const HomePopup& shown, const char* which) {
        auto part = platform::child<platform::Container>(*shown.nums_mc, which);
        return part ? text(platform::child<TextField>(*part, "txt")) : "(no number)";
    }

    // gtest builds a new fixture object for each test, so no card from an earlier test is left on
    // this holder.
    std::shared_ptr<platform::Container> holder = std::make_shared<platform::Container>();
};

// The name becomes part of the test's name, where gtest accepts only letters, digits and
// underscores.
struct CountCase {
    const char* name;
    long long count;
    const char* shown;
};

// Lets gtest print the case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CountCase& c) {
    return out << c.name;
}

class WelcomeCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(WelcomeCounts, ShowTheNumberBelowAHundredElseNinetyNinePlus) {
    EXPECT_EQ(HomePopup::countText(GetParam().count), GetParam().shown);
}

// The limit is tested on both sides: 99 still shows as "99", while 100 and 2500 both become "99+".
INSTANTIATE_TEST_SUITE_P(Cases, WelcomeCounts,
                         ::testing::Values(CountCase{"one", 1, "1"},
                                           CountCase{"ninety_nine", 99, "99"},
                                           CountCase{"a_hundred", 100, "99+"},
                                           CountCase{"thousands", 2500, "99+"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The welcome text is the raw JSON of the record. The tiles, first and second flags are compared
// only when filled is true.
struct FillCase {
    const char* name;
    const char* welcome;
    bool filled;
    bool tiles;
    bool first;
    bool second;
};

std::ostream& operator<<(std::ostream& out, const FillCase& c) {
    return out << c.name;
}

constexpr const char* kTwo =
    R"([{"name":"Light and Matter","excerpt":"Ten painters.","image":{"src":""}},
        {"name":"Tidal Forms","excerpt":"","image":{"src":""}}])";

// The fixture is already a gtest test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WelcomeFilling : public WelcomeCard, public ::testing::WithParamInterface<FillCase> {};

// An incomplete record must leave the card as it was built, which shows as an empty name.
TEST_P(WelcomeFilling, TheHostFillsOnlyACompleteRecord) {
    const FillCase& c = GetParam();
    auto page = host_page();
    answer(*page, c.welcome);
    const HomePopup& shown = *page->popup_mc;
    EXPECT_EQ(name(shown), c.filled ? "ANN LEE" : "");
    // Nothing more was written to the card in this case, so the remaining expectations have no
    // meaning for it.
    if (!c.filled) return;
    // The record says "Saturday, 26 December"; the card puts the date in capitals, as it does the
    // name.
    EXPECT_EQ(line(shown, "date_mc"), "SATURDAY, 26 DECEMBER");
    // The first number is the exhibits total, 120, which is cut to "99+"; the second is the tours
    // total, 3, shown as it is.
    EXPECT_EQ(number(shown, "num0_mc"), "99+");
    EXPECT_EQ(number(shown, "num1_mc"), "3");
    // The whole tile block and each single tile are switched separately, so a lone exhibit shows
    // the block with its second tile hidden.
    EXPECT_EQ(shown.images_mc->visible(), c.tiles);
    EXPECT_EQ(shown.holder(0).part->visible(), c.first);
    EXPECT_EQ(shown.holder(1).part->visible(), c.second);
}

// The parts are joined by the compiler, so extra must be a string literal. It starts with a comma
// to keep the JSON valid, and WELCOME("") gives a complete record without a list.
#define WELCOME(extra)                                                                                \
    R"({"user":"Ann Lee","today":"Saturday, 26 December","exhibits_total":120,"tours_total":3)" extra \
    "}"

// The list of exhibits may be absent or empty and only hides the tiles. The user, the date and
// both totals are required, and a total of 0 counts as missing: 5 exhibits with 0 tours leaves the
// card unfilled.
INSTANTIATE_TEST_SUITE_P(
    Cases, WelcomeFilling,
    ::testing::Values(
        FillCase{"two_exhibits_today",
                 WELCOME(R"(,"exhibits_today":)"
                         R"([{"name":"A"},{"name":"B"}])"),
                 true, true, true, true},
        FillCase{"one_exhibit_today", WELCOME(R"(,"exhibits_today":[{"name":"A"}])"), true, true,
                 true, false},
        FillCase{"an_empty_list", WELCOME(R"(,"exhibits_today":[])"), true, false, false, false},
        FillCase{"no_list", WELCOME(""), true, false, false, false},
        FillCase{"no_tours", R"({"user":"Ann Lee","today":"x","exhibits_total":5,"tours_total":0})",
                 false, false, false, false},
        FillCase{"no_exhibits",
                 R"({"user":"Ann Lee","today":"x","exhibits_total":0,"tours_total":2})", false,
                 false, false, false},
        FillCase{"an_empty_user", R"({"user":"","today":"x","exhibits_total":5,"tours_total":2})",
                 false, false, false, false},
        FillCase{"no_date", R"({"user":"Ann Lee","exhibits_total":5,"tours_total":2})", false,
                 false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one tap all the way: the tile hides the card, the card tells the host, and the host
// reports the choice under its own name.
TEST_F(WelcomeCard, TheHostLaysTheCardOverThePageAndPassesATileOn) {
    auto page = host_page();
    record(*page);
    EXPECT_EQ(page->popup_mc->parent(), holder.get()) << "the card lies on the page's parent";
    // A higher child index is drawn later, so this proves that the card covers the page.
    EXPECT_GT(holder->getChildIndex(*page->popup_mc), holder->getChildIndex(*page));
    answer(*page, WELCOME(R"(,"exhibits_today":[{"id":101,"name":"Light and Matter"}])"));
    HomePopup& shown = *page->popup_mc;
    shown.showMe();
    // The tiles take no touch until the entrance has run, so the tap has to wait for it.
    settle(400);
    ASSERT_TRUE(shown.visible());
    tapPart(*shown.holder(0).part);
    EXPECT_FALSE(shown.visible()) << "a tile tap hides the card at once";
    ASSERT_EQ(reportsOf(BMEvent::POINTS_SELECT).size(), 1u);
    // Two ids are involved: the outer one names the action, "view-exhibit", and the one inside
    // data is the exhibit's own, 101.
    const BMParams& sent = reports.back().params;
    EXPECT_EQ(sent.json("id").asString(), "view-exhibit");
    EXPECT_EQ(sent.json("data")["id"].asInt(), 101);
}

TEST_F(WelcomeCard, TileTextsAreCutAndAnEmptyExcerptShowsDots) {
    auto shown = card();
    const auto exhibits = json(kTwo).elements();
    shown->setImage1(exhibits[0]);
    shown->setImage2(exhibits[1]);
    EXPECT_EQ(text(shown->holder(0).title), "LIGHT AND MATTER");
    EXPECT_EQ(text(shown->holder(0).info), "Ten painters.");
    EXPECT_EQ(text(shown->holder(1).info), "...");
    // A null excerpt must read like an empty one and not as the word null.
    shown->setImage2(json(R"({"name":"Night Garden","excerpt":null})"));
    EXPECT_EQ(text(shown->holder(1).info), "...");
    // This title is wider than the tile. The dots at the end and the count of one line together
    // show that it was shortened and not wrapped.
    shown->setImage1(
        json(R"({"name":"A title far too long to stand on a single line of this tile"})"));
    const std::string cut = text(shown->holder(0).title);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(shown->holder(0).title->numLines(), 1);
}

// The highlight follows the pointer's press and release, not the tap, so it must go out even when
// the release lands somewhere else.
TEST_F(WelcomeCard, APressedTileLightsUpUntilTheNextReleaseAnywhere) {
    auto shown = card();
    shown->setImage1(json(R"({"name":"Light and Matter"})"));
    shown->showMe();
    settle(400);
    const platform::Point tile = centreOf(*shown->holder(0).part);
    host.pointerDown(tile.x, tile.y);
    // The highlight is faded in, and the exact comparison below holds only once the fade has
    // ended.
    settle(150);
    EXPECT_DOUBLE_EQ(shown->holder(0).over->alpha(), HomePopup::PRESSED_ALPHA);
    // The pointer leaves the tile before it is released, so the card receives a release but no
    // tap.
    host.pointerMove(600, 1100);
    host.pointerUp(600, 1100);
    settle(150);
    EXPECT_EQ(shown->holder(0).over->alpha(), 0);
    EXPECT_TRUE(shown->visible()) << "a release elsewhere is no tap";
}

// The start positions are the places from the design. The second tile borrows the first one's
// place only while the first is hidden.
TEST_F(WelcomeCard, ALoneSecondExhibitTakesTheFirstTilesPlace) {
    auto shown = card();
    const double firstY = shown->holder(0).startY;
    const double secondY = shown->holder(1).startY;
    // If both tiles began at the same height, the position checks below would pass without proving
    // a move.
    ASSERT_NE(firstY, secondY);
    shown->setNoImage1(true);
    shown->setImage2(json(R"({"name":"Tidal Forms"})"));
    shown->setNoImage2(false);
    EXPECT_TRUE(shown->images_mc->visible());
    EXPECT_FALSE(shown->holder(0).part->visible());
    EXPECT_EQ(shown->holder(1).part->y(), firstY);
    // With the first exhibit back, the second tile must return to its own start position, or the
    // two would overlap.
    shown->setNoImage1(false);
    EXPECT_EQ(shown->holder(1).part->y(), secondY) << "both back at their design places";
    shown->setNoImage1(true);
    shown->setNoImage2(true);
    // The block disappears only when both tiles are without an exhibit.
    EXPECT_FALSE(shown->images_mc->visible());
}

// Free height is the card's height less the four blocks, and each gap takes a share of it. If the
// blocks took 936 of 1136, 200 would be free, and a share of 0.1 would make a gap of 20.
TEST_F(WelcomeCard, TheBlocksStackInTheirSharesOfTheFreeHeight) {
    auto shown = card();
    const auto& shares = shown->gapShares();
    double sum = 0;
    for (double share : shares) {
        EXPECT_GE(share, 0);
        sum += share;
    }
    // The small allowance covers rounding in the sum of the shares.
    EXPECT_LE(sum, 1.0 + 1e-9) << "the gaps never take more than the free height";
    // Share 1 is the gap between the title and the lines below it, so it is added to the title's
    // lower edge.
    EXPECT_EQ(shown->titles_mc->y(),
              shown->title_mc->y() + shown->title_mc->height() +
                  shares[1] * (1136 - shown->title_mc->height() - shown->titles_mc->height() -
                               shown->images_mc->height() - shown->nums_mc->height()));
    // The last block must still end inside the background, whatever the gaps above it add up to.
    EXPECT_LE(shown->nums_mc->y(), std::floor(shown->bg_mc->height() - shown->nums_mc->height()));
}

// Four blocks of 100 make 400 on a background of 300, so there is nothing to share out. The shares
// must be 0, not negative, and the title moves from its design place of 20 to 0.
TEST_F(WelcomeCard, ADesignWithoutFreeHeightStacksWithoutGaps) {
    auto shown = card("testFlatCard");
    for (double share : shown->gapShares())
        EXPECT_EQ(share, 0);
    EXPECT_EQ(shown->title_mc->y(), 0);
    EXPECT_EQ(shown->titles_mc->y(), shown->title_mc->height());
    // A division by a missing free height would give a value that is not finite and would spread
    // to the positions.
    EXPECT_TRUE(std::isfinite(shown->nums_mc->y()));
}

TEST_F(WelcomeCard, TouchesWaitForTheEntranceAndTheCloseButtonFadesItOut) {
    auto shown = card();
    EXPECT_FALSE(shown->visible());
    // The delay is in seconds. Touches open at 0.5 + 1/6, about 667 ms, so the checks at 600 and
    // 700 ms lie on either side.
    shown->showMe(0.5);
    EXPECT_TRUE(shown->visible());
    // The card counts as visible during the delay but is still fully transparent.
    EXPECT_EQ(shown->alpha(), 0);
    settle(600);
    EXPECT_FALSE(shown->touchable()) << "not before delay + 1/6 s";
    settle(100);
    EXPECT_TRUE(shown->touchable());
    EXPECT_EQ(shown->alpha(), 1);
    ASSERT_TRUE(shown->close_btn);
    tapPart(*shown->close_btn);
    // Touches stop as the fade begins, so a second tap cannot reach a card that is on its way out.
    EXPECT_FALSE(shown->touchable());
    EXPECT_TRUE(shown->visible()) << "it fades";
    settle(150);
    EXPECT_FALSE(shown->visible());
}

TEST_F(WelcomeCard, TheLocationLineShowsOnlyWithACity) {
    auto shown = card();
    auto location = platform::findChild(*shown->titles_mc, "location_mc");
    ASSERT_TRUE(location);
    EXPECT_FALSE(location->visible());
    shown->setLocation("Brooklyn");
    EXPECT_TRUE(location->visible());
    EXPECT_EQ(line(*shown, "location_mc"), "BROOKLYN");
    // The line's own width depends on the city's name, so its middle is compared with half the
    // card's width, 640 / 2 = 320, with one pixel for rounding.
    const double middle = location->x() + location->width() / 2;
    EXPECT_NEAR(middle, 320, 1) << "centred across the card ";
    shown->setLocation("");
    EXPECT_FALSE(location->visible());
}

// An empty optional stands for an answer that names no city.
struct CityCase {
    const char* name;
    const char* answer;
    std::optional<std::string> city;
};

std::ostream& operator<<(std::ostream& out, const CityCase& c) {
    return out << c.name;
}

// cityOf is called on the class with plain text, so these cases need no page, stage or network.
class CityAnswers : public ::testing::TestWithParam<CityCase> {};

TEST_P(CityAnswers, TheFirstLocalityInResultOrderNamesTheCity) {
    EXPECT_EQ(Home::cityOf(GetParam().answer), GetParam().city);
}

// The locality type may stand anywhere in a component's types. Results without one are passed
// over, and of two that have one the earlier wins, so Queens beats Bronx. Text that is not JSON
// gives no city instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CityAnswers,
    ::testing::Values(
        CityCase{"first_result",
                 R"({"results":[{"address_components":[{"long_name":"Kings","types":["county"]},
                     {"long_name":"Brooklyn","types":["political","locality"]}]}]})",
                 "Brooklyn"},
        CityCase{
            "second_result",
            R"({"results":[{"address_components":[{"long_name":"5","types":["street_number"]}]},
                     {"address_components":[{"long_name":"Queens","types":["locality"]}]},
                     {"address_components":[{"long_name":"Bronx","types":["locality"]}]}]})",
            "Queens"},
        CityCase{"no_locality",
                 R"({"results":[{"address_components":[{"long_name":"NY","types":["state"]}]}]})",
                 std::nullopt},
        CityCase{"no_results", R"({"status":"ZERO_RESULTS"})", std::nullopt},
        CityCase{"not_json", "<html>busy</html>", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WelcomeCard, TheCityLookupFetchesTheUrlAsItStandsWithoutToken) {
    // A token is set so that the test would notice if it were added, as it is for record requests.
    IndexLX::TOKEN = "secret-token";
    auto page = host_page();
    serve(kCityUrl,
          R"({"results":[{"address_components":[{"long_name":"Hoboken","types":["locality"]}]}]})");
    page->detectCity(kCityUrl);
    settle();
    // Only requests to this host are counted, so others the page may send do not disturb the
    // check.
    const auto sent = requestsTo("http://geo.test/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, kCityUrl);
    // The body is checked too, since a token could also travel there.
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(line(*page->popup_mc, "location_mc"), "HOBOKEN");

    // The newer route replaces the first one, so the second lookup fails while the city from the
    // first is still on the card.
    serve(kCityUrl, "", 500);
    page->detectCity(kCityUrl);
    settle();
    EXPECT_EQ(line(*page->popup_mc, "location_mc"), "HOBOKEN") << "a failure changes nothing";
}

// The lookup exists only to fill the card's location line, so a page without a card must not send
// the request at all.
TEST_F(WelcomeCard, APageWithoutTheCardLooksUpNothing) {
    auto page = exhibitPage();
    page->detectCity(kCityUrl);
    settle();
    EXPECT_TRUE(requestsTo("http://geo.test/").empty());
}

}  // namespace
}  // namespace detailtest

namespace detailtest {
namespace {

TEST_F(WelcomeCard, DrawsTheFilledCard) {
    auto page = host_page();
    // The line breaks fall between JSON members, where they are plain white space and do not reach
    // the texts.
    answer(*page, WELCOME(R"(,"exhibits_today":[{"name":"Light and Matter",
        "excerpt":"Ten painters on northern light, from dawn interiors to winter harbours.",
        "image":{"src":""}},{"name":"Tidal Forms","excerpt":"","image":{"src":""}}])"));
    page->popup_mc->setLocation("Harbour District");
    page->popup_mc->showMe();
    // The entrance must be over before drawing, or the card would be compared while still partly
    // transparent.
    settle(400);
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/welcome-card.png"));
    // The mask keeps the three colour bytes. This point near the left edge is checked apart from
    // the reference picture, so it still holds if that picture is replaced.
    EXPECT_EQ(host.frame().pixel(8, 700) & 0xFFFFFF, 0xFFFFFFu) << "the card is white";
}

}  // namespace
}  // namespace detailtest
