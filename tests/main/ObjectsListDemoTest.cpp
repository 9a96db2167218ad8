/*
 * Runs the list pages against a local demo server and checks both the cards shown and the server's
 * log of requests. A test builds a list, may inject a fault for a route, drags to page or refresh,
 * and waits until loading ends. The helpers first move the content to one end, because it is the
 * drag past an end that asks for the next page or a refresh. The tab tests reuse these helpers and
 * also follow the chosen area through the requests.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <set>
#include <string>
#include <vector>

#include "main/lx/ObjectsList.h"
#include "main/lx/ObjectsListWithTabs.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "tests/main/ListsDemoFixture.h"

namespace {

using platform::JsonValue;

// The value a logged request carried for a query variable; "" when it had none.
std::string queryValue(const JsonValue& entry, const std::string& name) {
    std::string value;
    // The loop runs to the end, so a variable sent twice gives its last value.
    for (const JsonValue& pair : entry["query"].elements())
        if (pair[0].asString() == name) value = pair[1].asString();
    return value;
}

std::vector<std::string> pagesAsked(const std::vector<JsonValue>& entries) {
    std::vector<std::string> pages;
    for (const JsonValue& entry : entries)
        pages.push_back(queryValue(entry, "page"));
    return pages;
}

class ObjectsListDemo : public liststest::ListsDemoFixture {
protected:
    // Waits for loading to end, not for cards, so the failure tests can call it with a fault
    // already injected.
    std::shared_ptr<ObjectsList> exhibits() {
        auto list = page<ObjectsList>("ObjectsList");
        list->build(shipped("exhibits"), ObjectsList::EXHIBITS);
        EXPECT_TRUE(runUntil([&] { return !list->loading(); }));
        return list;
    }
    // Scrolls to the end and drags past it, then waits for the answer.
    void nextPage(ObjectsList& list) {
        toEnd(list);
        drag(-300);
        runUntil([&] { return !list.loading(); });
    }
    // The content at the end of its travel, as a long throw leaves it.
    void toEnd(ObjectsList& list) {
        run(1500);
        // Puts the bottom of the content at 1136: a height of 2000 gives -864, while content
        // shorter than 1136 stays at 0.
        list.points_mc->setY(std::min(0.0, 1136 - list.points_mc->height()));
        run(50);
    }
    // The 1500 run before the drag counts towards the three seconds a refresh has to wait, so a
    // pull straight after an answer is still too early.
    void pull(ObjectsList& list) {
        run(1500);
        list.points_mc->setY(0);
        drag(300);
        runUntil([&] { return !list.loading(); });
        run(500);
    }
    std::vector<int> ids(const ObjectsList& list) {
        std::vector<int> found;
        for (const auto& card : list.cards())
            found.push_back(static_cast<int>(card->data["id"].asInt()));
        return found;
    }
};

TEST_F(ObjectsListDemo, PagesUntilAnEmptyPageThenAsksNoMore) {
    auto list = exhibits();
    ASSERT_EQ(list->cards().size(), 10u);
    nextPage(*list);
    ASSERT_EQ(list->cards().size(), 20u);
    // The fault serves a single request, so one more request after the empty page would no longer
    // get the empty body, and the log check below would show it.
    inject(R"({"route":"exhibits/src","kind":"body","body":{"data":[]},"count":1})");
    nextPage(*list);
    EXPECT_EQ(list->cards().size(), 20u);
    EXPECT_TRUE(list->allLoaded());
    EXPECT_FALSE(list->npreloader_mc) << "the paging spinner went";
    nextPage(*list);
    EXPECT_EQ(pagesAsked(requests("exhibits/src")), (std::vector<std::string>{"1", "2", "3"}))
        << "nothing after the empty page";
    const std::vector<int> shown = ids(*list);
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), shown.size()) << "no card twice";
}

TEST_F(ObjectsListDemo, APullRefreshesOnlyFromThreeSecondsAfterTheLastAnswer) {
    auto list = exhibits();
    pull(*list);
    EXPECT_EQ(requests("exhibits/src").size(), 1u) << "too early";
    run(3000);
    inject(R"({"route":"exhibits/src","kind":"identical","count":1})");
    pull(*list);
    ASSERT_EQ(requests("exhibits/src").size(), 2u);
    EXPECT_EQ(list->cards().size(), 10u) << "an identical first page changes nothing";
    // Page 2 comes next: the identical refresh neither resets nor advances the paging.
    nextPage(*list);
    EXPECT_EQ(pagesAsked(requests("exhibits/src")), (std::vector<std::string>{"1", "1", "2"}));
    ASSERT_EQ(list->cards().size(), 20u);

    // Passes the three-second limit again. The new page holds one record that was not shown
    // before, so 20 cards become one and the paging starts over, with page 2 next.
    run(3500);
    clearFaults();
    inject(R"({"route":"exhibits/src","kind":"body","count":1,
               "body":{"data":[{"id":900,"title":"Fresh Hang","locked":0}]}})");
    pull(*list);
    EXPECT_EQ(ids(*list), std::vector<int>{900}) << "a new first page replaces every card";
    nextPage(*list);
    EXPECT_EQ(pagesAsked(requests("exhibits/src")).back(), "2");
}

TEST_F(ObjectsListDemo, AFailedRefreshOrNextPageAsksForThePageAfterTheLastShown) {
    auto list = exhibits();
    run(3100);
    inject(R"({"route":"exhibits/src","kind":"status","status":500,"count":1})");
    pull(*list);
    EXPECT_EQ(list->cards().size(), 10u) << "the cards stay";
    // With no count the drop lasts until clearFaults. One drag may log more than one request,
    // which is why the test asks for at least four pages and checks the later ones in a loop.
    inject(R"({"route":"exhibits/src","kind":"drop"})");
    nextPage(*list);
    EXPECT_EQ(list->cards().size(), 10u) << "a dropped next page keeps the cards";
    clearFaults();
    nextPage(*list);
    const auto pages = pagesAsked(requests("exhibits/src"));
    ASSERT_GE(pages.size(), 4u);
    EXPECT_EQ(pages[0], "1");
    EXPECT_EQ(pages[1], "1");
    for (std::size_t i = 2; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], "2") << "each retry asks for the page after the last shown";
    EXPECT_EQ(list->cards().size(), 20u);
}

// errorLook tells whether preloader_mc is left visible, on frame 2, after the failure; otherwise
// it is hidden.
struct FreshFailure {
    const char* name;
    const char* fault;
    bool errorLook;
};

class FreshLoadFailure : public ObjectsListDemo,
                         public ::testing::WithParamInterface<FreshFailure> {};

TEST_P(FreshLoadFailure, LeavesTheListEmptyWithTheRightLook) {
    inject(GetParam().fault);
    auto list = exhibits();
    EXPECT_TRUE(list->cards().empty());
    ASSERT_TRUE(list->preloader_mc);
    EXPECT_EQ(list->preloader_mc->visible(), GetParam().errorLook);
    if (GetParam().errorLook) {
        EXPECT_EQ(list->preloader_mc->currentFrame(), 2);
    }
    // "Pull down to try again": the first page is asked for again, at once.
    clearFaults();
    EXPECT_TRUE(list->reloadable());
    // The drag comes sooner than three seconds after the failure and must still send a request:
    // the refresh limit does not hold for a list that failed to load.
    pull(*list);
    EXPECT_EQ(requests("exhibits/src").size(), 2u);
    EXPECT_EQ(list->cards().size(), 10u);
    EXPECT_FALSE(list->preloader_mc->visible());
}

// Of these failures just the lost connection gives the error look; an answer that did arrive, be
// it a 500 or not JSON, leaves the preloader hidden. The two faults without a count last until the
// test clears them.
INSTANTIATE_TEST_SUITE_P(
    ObjectsListDemo, FreshLoadFailure,
    ::testing::Values(
        FreshFailure{"drop", R"({"route":"exhibits/src","kind":"drop","count":1})", true},
        FreshFailure{"status500", R"({"route":"exhibits/src","kind":"status","status":500})",
                     false},
        FreshFailure{"notjson", R"({"route":"exhibits/src","kind":"notjson"})", false}),
    [](const auto& info) { return std::string(info.param.name); });

class AreaTabsDemo : public ObjectsListDemo {
protected:
    std::shared_ptr<ObjectsListWithTabs> galleries(const char* sectionName = "galleries-list") {
        auto list = page<ObjectsListWithTabs>("ObjectsListWithTabs");
        list->build(shipped(sectionName), ObjectsList::GALLERIES, ObjectsList::MIDDLE_ALIGN);
        EXPECT_TRUE(runUntil([&] { return !list->loading(); }));
        return list;
    }
    // Clicks the tab's button in code, without a touch at a stage position. A failed assertion
    // here leaves this helper, not the calling test.
    void choose(ObjectsListWithTabs& list, int tab) {
        auto points = list.tabs_mc->getPoints();
        ASSERT_LT(static_cast<std::size_t>(tab), points.size());
        auto button = platform::child<platform::Button>(*points[tab], "btn_btn");
        ASSERT_TRUE(button);
        list.tabs_mc->forceTabClick(*button);
    }
};

TEST_F(AreaTabsDemo, AFirstPageThatNeverCameIsAskedForAgainByAPullAndBringsTheTabs) {
    // Dropped mid-answer: a connection dropped before the status line may be tried again.
    inject(R"({"route":"galleries-list/src","kind":"drop-after-headers","count":1})");
    auto list = galleries();
    ASSERT_TRUE(list->cards().empty());
    EXPECT_FALSE(list->tabs_mc->visible()) << "no areas without an answer";
    pull(*list);
    EXPECT_FALSE(list->cards().empty());
    EXPECT_TRUE(list->tabs_mc->visible());
}

TEST_F(AreaTabsDemo, AnAreaIsKeptByNextPagesAndRefreshesAndSharedByTheDirectory) {
    auto list = galleries();
    ASSERT_TRUE(list->tabs_mc->visible());
    ASSERT_EQ(list->tabs_mc->tabCount(), 4u);
    auto label =
        platform::child<platform::TextField>(*list->tabs_mc->getPoints()[2], "label_mc/txt");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "OLD TOWN");
    choose(*list, 2);
    runUntil([&] { return !list->loading(); });
    auto asked = requests("galleries-list/src");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(queryValue(asked.back(), "area"), "2");
    ASSERT_FALSE(services.analytics->calls().empty());
    EXPECT_EQ(services.analytics->calls().back().text, "galleries-area-click");

    run(3100);
    pull(*list);
    asked = requests("galleries-list/src");
    EXPECT_EQ(queryValue(asked.back(), "area"), "2") << "the refresh keeps the area";

    // The same page object is built again from another section. The chosen tab outlives reset, so
    // the directory's first request already carries area 2.
    list->reset();
    list->build(shipped("galleries-directory-list"), ObjectsList::GALLERIES,
                ObjectsList::MIDDLE_ALIGN);
    runUntil([&] { return !list->loading(); });
    asked = requests("galleries-directory-list/src");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(queryValue(asked.back(), "area"), "2") << "the directory shares the tabs";
    EXPECT_EQ(list->tabs_mc->id(), 2);
}

TEST_F(AreaTabsDemo, ATabChosenDuringADelayedPageLoadsThatTab) {
    auto list = galleries();
    // The held page keeps loading() true, so the tab is chosen with a request under way. Were the
    // late page still taken in, its cards would mix with the tab's.
    inject(R"({"route":"galleries-list/src","kind":"hold","count":1})");
    toEnd(*list);
    drag(-300);
    run(200);
    ASSERT_TRUE(list->loading()) << "the next page is held back";
    choose(*list, 1);
    runUntil([&] { return !list->loading(); });
    // The held page is let go, had it not been dropped with its connection.
    server().release("galleries-list/src");
    run(500);
    const auto asked = requests("galleries-list/src");
    // The first page, the held page and the tab's page make at least three; the checks look at the
    // last.
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(queryValue(asked.back(), "area"), "1");
    EXPECT_EQ(queryValue(asked.back(), "page"), "1");
    // Asks the server directly for the same page and area, so the expected ids and their order do
    // not come from the list's own code.
    httplib::Client direct("127.0.0.1", server().port());
    auto answer = direct.Get("/api/galleries/?page=1&area=1&token=");
    ASSERT_TRUE(answer);
    std::vector<int> expected;
    for (const JsonValue& element : (*JsonValue::parse(answer->body))["data"].elements())
        expected.push_back(static_cast<int>(element["id"].asInt()));
    EXPECT_EQ(ids(*list), expected) << "only the tab's cards";
    EXPECT_TRUE(list->tabs_mc->touchable()) << "the bar is usable again";
}

TEST_F(AreaTabsDemo, ATappedCardReportsItsRecordWithItsPath) {
    auto list = page<ObjectsList>("ObjectsList");
    list->build(shipped("works-list"), ObjectsList::WORKS, ObjectsList::MIDDLE_ALIGN);
    ASSERT_TRUE(runUntil([&] { return !list->loading(); }));
    // Recording has to start before the click, or the report would be missed.
    record(*list, {BMEvent::POINTS_SELECT});
    ASSERT_GE(list->cards().size(), 2u);
    const auto& second = list->cards()[1];
    EXPECT_DOUBLE_EQ(second->x(), list->cards()[0]->cardWidth() + 2) << "two columns, 2 units apart";
    // The bounds are taken in stage coordinates because the click is given in them.
    const platform::Rect box = second->getBounds(host.stage());
    host.click(box.x + box.width / 2, box.y + box.height / 2);
    ASSERT_EQ(reports.size(), 1u);
    const JsonValue data = reports[0].params.json("data");
    EXPECT_EQ(reports[0].params.json("type").asString(), "works");
    // The path is built from the record's id, so id 12 gives /api/artworks/12/, and the same path
    // is stored in fullData as config.
    EXPECT_EQ(data["pointPath"].asString(),
              server().url("/api/artworks/") + data["id"].asString() + "/");
    EXPECT_EQ(data["fullData"]["config"].asString(), data["pointPath"].asString());
    EXPECT_EQ(list->selection(), data["id"]);
}

}  // namespace
