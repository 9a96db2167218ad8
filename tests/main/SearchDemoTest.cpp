// The search screen opened through the controller against the demo server, on the virtual
// clock: the catalogue of the first showing, keyword and filter searches by POST, paging, the
// choice lists and a result opened and left again.
#include <gtest/gtest.h>

#include "main/lx/Search2.h"
#include "platform/device/TextInputHeadless.h"
#include "tests/main/DetailDemoFixture.h"

namespace {

using platform::JsonValue;

// Works the screen as a user would, by tapping its parts, and waits on the page's own loading
// flags. The checks then compare two sides: the state of the page and the requests the demo server
// logged.
class SearchDemo : public detaildemo::DetailDemo {
protected:
    void SetUp() override {
        // The choice lists are static and outlive a page, so a catalogue or a selection from one
        // test would show up in the next. They are emptied before the base fixture starts and
        // again at the end.
        Search2::resetSortingLists();
        DetailDemo::SetUp();
    }
    void TearDown() override {
        Search2::resetSortingLists();
        DetailDemo::TearDown();
    }
    Search2& search() { return *controller().searchPage(); }
    void openSearch() {
        controller().goSearch();
        settle();
    }
    // Waits for loading to end, not for success, so a failed catalogue also gets through. A failed
    // ASSERT in a helper leaves only the helper; the calling test runs on.
    void openSearchAndWait() {
        openSearch();
        ASSERT_TRUE(waitFor([&] { return !search().catalogueState().loading; }));
        settle();
    }
    // Types through the field that the tap opens, so the field's own character filter and length
    // limit apply to the text. The cast to a reference throws if the field is not the headless
    // one.
    void typeKeyword(const std::string& text) {
        tapPart(*search().form_mc);
        auto& keyboard = dynamic_cast<platform::TextInputHeadless&>(search().input_txt->field());
        ASSERT_TRUE(keyboard.visible()) << "the field opened";
        keyboard.type(text);
        keyboard.blur();
    }
    void submit() {
        tapPart(*search().search2_btn);
        // Loading also ends when a search fails or is refused, so the same helper serves the fault
        // tests; what came of the search is for the caller to check.
        ASSERT_TRUE(waitFor([&] { return !search().loading(); }));
        settle();
    }
    // Taps the tab by its child name, category 1 being btn1_btn. The same tap opens a closed list,
    // switches from another list or closes its own, so the result depends on what was open before.
    void filterTab(int category) {
        auto bar = search().tabs_mc;
        auto button = platform::findChild(*bar, "btn" + std::to_string(category) + "_btn");
        ASSERT_TRUE(button);
        tapPart(*button);
        host.advance(400);
    }
    // Mode 0 is the keyword form and mode 1 the filter tabs.
    void modeTab(int mode) {
        auto button =
            platform::findChild(*search().ttabs_mc, "btn" + std::to_string(mode) + "_btn");
        ASSERT_TRUE(button);
        tapPart(*button);
        settle();
    }
    // The logged requests of a configuration key.
    std::vector<JsonValue> route(const std::string& key) {
        // Keeps the order of the log, so the index of an entry is the order in which the requests
        // arrived.
        std::vector<JsonValue> found;
        for (const JsonValue& entry : logged("/"))
            if (entry["route"].asString() == key) found.push_back(entry);
        return found;
    }
    static std::string pair(const JsonValue& pairs, const std::string& name) {
        for (const JsonValue& item : pairs.elements())
            if (item[0].asString() == name) return item[1].asString();
        return "<none>";
    }
    std::vector<std::string> resultTypes() {
        std::vector<std::string> types;
        for (const auto& card : search().cards())
            types.push_back(card->data["fullData"]["type"].asString());
        return types;
    }
    // Returns the parameters of the first call with that name, "{}" if that call had none, and an
    // empty string if there was no such call.
    std::string analytics(const std::string& name) {
        for (const auto& call : services.analytics->calls())
            if (call.text == name) return call.parameters ? call.parameters->dump() : "{}";
        return "";
    }
};

TEST_F(SearchDemo, TheFirstShowingWaitsForTheCatalogueBehindTheBlockerAndASecondSendsNothing) {
    // The held answer keeps the catalogue pending for as long as the test wants, which makes the
    // blocked state observable without a race.
    inject(R"({"route":"search-data/filters-src","kind":"hold","count":1})");
    openSearch();
    idle(60);
    EXPECT_TRUE(search().blocked());
    EXPECT_TRUE(search().catalogueState().loading);
    demotest::releaseHeld("search-data/filters-src");
    ASSERT_TRUE(waitFor([&] { return search().catalogueState().loaded; }));
    EXPECT_FALSE(search().blocked());
    EXPECT_EQ(Search2::SORTING_LISTS()[0].size(), 3u);
    EXPECT_EQ(Search2::SORTING_LISTS()[1].front().label, "Painting");
    EXPECT_FALSE(search().submitEnabled()) << "nothing typed, nothing chosen";
    controller().backClick();
    settle();
    openSearch();
    idle();
    EXPECT_FALSE(search().blocked());
    // One request after two showings: the lists loaded the first time are used again.
    EXPECT_EQ(route("search-data/filters-src").size(), 1u);
}

struct CatalogueFault {
    const char* name;
    const char* fault;
};

class SearchCatalogueFault : public SearchDemo,
                             public testing::WithParamInterface<CatalogueFault> {};

// A failed catalogue must not be remembered as loaded, or the filters would stay empty for good.
// The test therefore leaves the screen and opens it again after clearing the fault.
TEST_P(SearchCatalogueFault, FreesTheScreenAndTheNextShowingAsksAgain) {
    inject(GetParam().fault);
    openSearch();
    ASSERT_TRUE(waitFor([&] { return !search().catalogueState().loading; }));
    EXPECT_FALSE(search().blocked());
    EXPECT_FALSE(search().catalogueState().loaded);
    EXPECT_TRUE(search().ttabs_mc->touchable()) << "the bars take taps again";
    // The dropped case carries no count, so its fault would also hit the second showing if it were
    // not removed here.
    ASSERT_TRUE(client->Delete("/__demo/inject"));
    // The transport may try a dropped connection once more by itself.
    const std::size_t failed = route("search-data/filters-src").size();
    controller().backClick();
    settle();
    openSearch();
    ASSERT_TRUE(waitFor([&] { return search().catalogueState().loaded; }))
        << "the next showing asked again and got the catalogue";
    EXPECT_EQ(route("search-data/filters-src").size(), failed + 1);
    EXPECT_FALSE(search().blocked());
}

INSTANTIATE_TEST_SUITE_P(
    Search, SearchCatalogueFault,
    testing::Values(
        CatalogueFault{"dropped", R"({"route":"search-data/filters-src","kind":"drop"})"},
        CatalogueFault{
            "status_500",
            R"({"route":"search-data/filters-src","kind":"status","status":500,"count":1})"},
        CatalogueFault{"not_json",
                       R"({"route":"search-data/filters-src","kind":"notjson","count":1})"}),
    [](const testing::TestParamInfo<CatalogueFault>& info) {
        return std::string(info.param.name);
    });

void PrintTo(const CatalogueFault& test, std::ostream* out) {
    *out << test.name;
}

TEST_F(SearchDemo, AKeywordSearchIsPostedWithTheTokenInTheBodyAndPagedByPostUntilAnEmptyPage) {
    // The token is set before the screen opens, so the searches below are sent as this user; the
    // log shows user 42 for them.
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    ASSERT_FALSE(IndexLX::TOKEN.empty());
    openSearchAndWait();
    typeKeyword("harbour");
    EXPECT_TRUE(search().submitEnabled());
    submit();
    ASSERT_FALSE(search().cards().empty());
    EXPECT_EQ(resultTypes().front(), "gallery") << "the groups come in their order";
    EXPECT_EQ(analytics("search-by-word"), R"({"data":"harbour"})");
    EXPECT_FALSE(search().submitEnabled()) << "the same search again";

    // Each drag moves the list up by 700 px to reach the end that asks for the next page. The
    // limit of 8 keeps the test finite if the paging never ends; the check after the loop then
    // fails.
    for (int drag = 0; drag < 8 && !search().allLoaded(); ++drag) {
        host.drag({320, 900}, {320, 200}, 300, 12);
        waitFor([&] { return !search().loading(); });
        // Lets the throw after the drag run out before the next drag starts.
        host.advance(1500);
    }
    EXPECT_TRUE(search().allLoaded()) << "a page without results ended the paging";
    const auto sent = route("search-data/keyword-src");
    ASSERT_GE(sent.size(), 2u);
    for (std::size_t at = 0; at < sent.size(); ++at) {
        SCOPED_TRACE("page " + std::to_string(at + 1));
        EXPECT_EQ(sent[at]["method"].asString(), "POST");
        // Pages count from 1, so entry 0 of the log is page 1. The page and keyword stay in the
        // query on a POST, while the token is in the form, where the log masks it.
        EXPECT_EQ(pair(sent[at]["query"], "page"), std::to_string(at + 1));
        EXPECT_EQ(pair(sent[at]["query"], "keyword"), "harbour");
        EXPECT_EQ(pair(sent[at]["form"], "token"), "***") << "the token travels in the body";
        EXPECT_EQ(sent[at]["user"].asInt(), 42);
    }
}

TEST_F(SearchDemo, TheKeywordFieldTakesThirtyLettersDigitsAndSpaces) {
    openSearchAndWait();
    typeKeyword("north-hall & quay 12, the harbour side galleries");
    const std::string text = search().input_txt->field().text();
    // The hyphen, ampersand and comma are dropped before the length is counted: 9 letters, two
    // spaces left around the ampersand, then "quay 12 the harbour" make exactly 30. Cutting the
    // raw text first would have ended inside "harbour".
    EXPECT_EQ(text, "northhall  quay 12 the harbour");
    // fake_txt is the label that mirrors the native field, so both must hold the filtered text.
    EXPECT_EQ(search().fake_txt->text(), text);
}

TEST_F(SearchDemo, AKeywordWithASpaceIsEncodedAndAnswersWithItsGroups) {
    openSearchAndWait();
    typeKeyword("north hall");
    submit();
    const auto sent = route("search-data/keyword-src");
    ASSERT_EQ(sent.size(), 1u);
    // The log gives the value back with its space, so the keyword arrived whole as one parameter.
    EXPECT_EQ(pair(sent[0]["query"], "keyword"), "north hall");
    ASSERT_FALSE(search().cards().empty());
    EXPECT_EQ(search().cards().front()->data["title"].asString(), "NORTH HALL GALLERY");
}

TEST_F(SearchDemo, AFilterSearchSendsOneChoicePerCategoryAndLogsTheirLabels) {
    openSearchAndWait();
    modeTab(1);
    EXPECT_TRUE(search().tabs_mc->visible());
    EXPECT_FALSE(search().form_mc->visible());
    filterTab(0);
    ASSERT_EQ(search().openCategory(), 0);
    ASSERT_EQ(search().choiceRows().size(), 3u);
    // A choice does not close the list, so the second row can be tapped straight away and takes
    // over the selection.
    tapPart(*search().choiceRows()[0]);
    tapPart(*search().choiceRows()[1]);
    EXPECT_FALSE(Search2::SORTING_LISTS()[0][0].selected) << "a second choice replaces the first";
    EXPECT_TRUE(Search2::SORTING_LISTS()[0][1].selected);
    filterTab(1);
    ASSERT_EQ(search().openCategory(), 1) << "another tab switches the list";
    ASSERT_EQ(search().choiceRows().size(), 8u);
    EXPECT_GT(search().choiceRows()[1]->x(), 0) << "eight types overlap the button: two columns";
    EXPECT_DOUBLE_EQ(search().choiceRows()[1]->y(), search().choiceRows()[0]->y());
    tapPart(*search().choiceRows()[0]);
    filterTab(1);
    EXPECT_EQ(search().openCategory(), -1) << "the open tab again closes the list";
    EXPECT_TRUE(search().submitEnabled());
    submit();
    const auto sent = route("search-data/filter-src");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"].asString(), "POST");
    // The request carries ids and the analytics text carries labels. For a gender both are the
    // same string, but the type goes out as 1 and is logged as Painting; genre has no choice and
    // is left out.
    EXPECT_EQ(pair(sent[0]["query"], "gender"), "Male");
    EXPECT_EQ(pair(sent[0]["query"], "type"), "1");
    EXPECT_EQ(pair(sent[0]["query"], "genre"), "<none>");
    EXPECT_EQ(analytics("search-by-filter"), R"({"data":"gender:Male; type:Painting; "})");
    ASSERT_FALSE(search().cards().empty());

    // A press outside an open list closes it and opens no card.
    std::size_t reports = 0;
    // Counts card selections, so the click below is shown to close the list without also reaching
    // the card beneath it.
    search().addEventListener(BMEvent::POINTS_SELECT, [&](platform::Event&) { ++reports; });
    filterTab(2);
    ASSERT_EQ(search().openCategory(), 2);
    EXPECT_FALSE(search().cards().front()->visible()) << "an open list hides the cards";
    // Below the open list, over a hidden card.
    host.click(320, 960);
    settle();
    EXPECT_EQ(search().openCategory(), -1);
    EXPECT_TRUE(search().cards().front()->visible());
    EXPECT_EQ(reports, 0u);
    EXPECT_EQ(controller().hscroll(), PageId::SEARCH);

    // Back to the keyword mode: the choices are gone and the results emptied.
    modeTab(0);
    EXPECT_TRUE(search().cards().empty());
    EXPECT_FALSE(Search2::SORTING_LISTS()[0][1].selected);
    EXPECT_FALSE(search().submitEnabled());
}

TEST_F(SearchDemo, AResultOpensItsPageFromSearchAndBackFindsTheResultsAsTheyWere) {
    openSearchAndWait();
    typeKeyword("harbour");
    submit();
    // The first result is a gallery, so the test looks for a card whose type leads to the exhibit
    // page.
    std::shared_ptr<ListPoint> exhibit;
    for (const auto& card : search().cards())
        if (card->data["fullData"]["type"].asString() == "exhibit") {
            exhibit = card;
            break;
        }
    ASSERT_TRUE(exhibit);
    const std::size_t count = search().cards().size();
    // Taken before the card is opened, so that any request sent by coming back would raise the
    // count.
    const std::size_t searches = route("search-data/keyword-src").size();
    tapPart(*exhibit);
    ASSERT_TRUE(waitFor([&] { return controller().hscroll() == PageId::EXHIBIT_INFO; }));
    EXPECT_EQ(controller().exhibitInfoPage()->fromPage(), PageId::SEARCH);
    ASSERT_TRUE(waitFor([&] { return shown(); }));
    settle();
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::SEARCH);
    EXPECT_EQ(search().cards().size(), count);
    EXPECT_EQ(route("search-data/keyword-src").size(), searches) << "nothing asked again";
    EXPECT_EQ(search().input_txt->field().text(), "harbour");
}

TEST_F(SearchDemo, LeavingTheScreenWhileTheKeywordIsTypedClosesTheNativeField) {
    openSearchAndWait();
    tapPart(*search().form_mc);
    // The field is fetched while the screen is showing and checked after Home has replaced it; the
    // search page and its field live on when the screen is left.
    auto& keyboard = dynamic_cast<platform::TextInputHeadless&>(search().input_txt->field());
    ASSERT_TRUE(keyboard.visible());
    keyboard.type("harb");
    controller().backClick();
    settle();
    ASSERT_EQ(controller().hscroll(), PageId::HOME);
    EXPECT_FALSE(keyboard.visible()) << "no field floats over Home";
    EXPECT_FALSE(search().input_txt->visible());
    EXPECT_EQ(search().fake_txt->text(), "harb");
}

struct PressCase {
    const char* name;
    // Where the press lands: between the mode bar and the form, or in the list area.
    bool inListArea;
    bool dragsTheList;
};

TEST_F(SearchDemo, OnlyAPressInTheListAreaDragsTheListOrOpensACard) {
    openSearchAndWait();
    typeKeyword("harbour");
    submit();
    ASSERT_FALSE(search().cards().empty());
    // Both rectangles are taken in stage coordinates, the same that the pointer uses.
    const platform::Rect bar = search().ttabs_mc->getBounds(host.stage());
    const platform::Rect form = search().form_mc->getBounds(host.stage());
    // The middle of the gap between the bottom of the mode bar and the top of the form: a bar
    // ending at 100 and a form starting at 120 would give 110.
    const double gapY = (bar.y + bar.height + form.y) / 2;
    ASSERT_LT(gapY, search().listTop());
    const double listY = (search().listTop() + search().listBottom()) / 2;
    const PressCase presses[] = {{"above the list area", false, false},
                                 {"in the list area", true, true}};
    for (const PressCase& press : presses) {
        SCOPED_TRACE(press.name);
        const double y = press.inListArea ? listY : gapY;
        // Both cases start from -120, so the 60 px pull downwards stays short of the top, and a
        // list that was not dragged keeps exactly this value.
        search().points_mc->setY(-120);
        host.advance(50);
        host.pointerDown(320, y);
        for (int step = 1; step <= 5; ++step) {
            host.advance(16);
            host.pointerMove(320, y + 12 * step);
        }
        EXPECT_EQ(search().points_mc->y() != -120, press.dragsTheList);
        host.pointerUp(320, y + 60);
        // Lets any throw end before the next case sets the position again.
        host.advance(800);
    }
    // The first card scrolled up under the bars, where the mask hides it: a tap there is no tap
    // on the card.
    search().points_mc->setY(-(gapY + 80));
    host.advance(50);
    host.click(320, gapY);
    host.advance(800);
    EXPECT_EQ(controller().hscroll(), PageId::SEARCH);
}

TEST_F(SearchDemo, ASearchUnderDropEndsItsLoadingAndTheSameSearchCanBeSentAgain) {
    openSearchAndWait();
    // The count of 1 uses the fault up on the first request, so the second submit gets a real
    // answer.
    inject(R"({"route":"search-data/keyword-src","kind":"drop","count":1})");
    typeKeyword("harbour");
    submit();
    EXPECT_TRUE(search().cards().empty());
    ASSERT_TRUE(search().preloader_mc);
    EXPECT_TRUE(search().preloader_mc->visible());
    EXPECT_EQ(search().preloader_mc->currentFrame(), 2) << "the error look";
    EXPECT_TRUE(search().ttabs_mc->touchable());
    EXPECT_FALSE(search().searchState().loading);
    // A dropped search does not count as done, so the unchanged keyword stays allowed, unlike a
    // search the server answered with an error.
    EXPECT_TRUE(search().submitEnabled()) << "the same search may go again";
    submit();
    EXPECT_FALSE(search().cards().empty());
    // The dropped request is in the log too, so two entries mean one per submit and no repeat in
    // between.
    EXPECT_EQ(route("search-data/keyword-src").size(), 2u);
}

struct RefusedSearch {
    const char* name;
    const char* fault;
};

void PrintTo(const RefusedSearch& test, std::ostream* out) {
    *out << test.name;
}

// Covers answers that arrive but cannot be used: an error status and a body that is not JSON.
// These end in the empty view, while a dropped connection shows the error look of the preloader.
class SearchRefused : public SearchDemo, public testing::WithParamInterface<RefusedSearch> {};

TEST_P(SearchRefused, ShowsTheEmptyViewAndFreesTheBars) {
    openSearchAndWait();
    inject(GetParam().fault);
    typeKeyword("harbour");
    submit();
    EXPECT_TRUE(search().cards().empty());
    EXPECT_TRUE(search().empty_mc->visible());
    EXPECT_TRUE(search().tabs_mc->touchable());
    EXPECT_TRUE(search().ttabs_mc->touchable());
    EXPECT_FALSE(search().searchState().loading);
    // The refused search is remembered as the last one, so the button stays off until the keyword
    // changes.
    EXPECT_FALSE(search().submitEnabled()) << "the same search is not sent twice";
}

INSTANTIATE_TEST_SUITE_P(
    Search, SearchRefused,
    testing::Values(
        RefusedSearch{
            "status_500",
            R"({"route":"search-data/keyword-src","kind":"status","status":500,"count":1})"},
        RefusedSearch{"not_json",
                      R"({"route":"search-data/keyword-src","kind":"notjson","count":1})"}),
    [](const testing::TestParamInfo<RefusedSearch>& info) { return std::string(info.param.name); });

}  // namespace
