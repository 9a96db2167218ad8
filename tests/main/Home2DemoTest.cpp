/*
 * Drives the home screen and the object lists through whole user flows against the fixture's demo
 * server. A screen is built from a shipped document, runUntil() waits for its loading to end, and
 * taps then go through the host at stage positions. The screen's events collect in reports, where
 * version reports stand among the selections, so tests filter by type. An injected answer must be
 * in place before the step that sends the request it is meant for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/lx/Home2.h"
#include "main/lx/IndexLX.h"
#include "main/lx/ObjectsListWithTabs.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Button.h"
#include "tests/main/ListsDemoFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

using platform::JsonValue;

class Home2Demo : public liststest::ListsDemoFixture {
protected:
    std::shared_ptr<Home2> home() {
        auto screen = page<Home2>("Home2");
        // Recording starts before buildHome(), because the first answer already sends a version
        // report. The wait below uses EXPECT since GoogleTest's ASSERT macros need a function
        // returning void.
        record(*screen, {BMEvent::POINTS_SELECT, BMEvent::VERSION_CONTROL});
        screen->buildHome(shipped("home"));
        EXPECT_TRUE(runUntil([&] { return !screen->loading(); }));
        return screen;
    }
    void chooseTab(Home2& screen, int tab) {
        auto points = screen.tabs_mc->getPoints();
        ASSERT_LT(static_cast<std::size_t>(tab), points.size());
        auto button = platform::child<platform::Button>(*points[tab], "btn_btn");
        ASSERT_TRUE(button);
        // Clicks the tab through the tab strip itself, then waits for the load, so the caller can
        // look at the new cards at once. An ASSERT above ends this helper but not the test that
        // called it.
        screen.tabs_mc->forceTabClick(*button);
        runUntil([&] { return !screen.loading(); });
    }
    void tapPanel(Home2& screen, int digit) {
        auto button = platform::findChild(*screen.panel_mc, "btn" + std::to_string(digit));
        ASSERT_TRUE(button);
        // The bounds are taken on the stage, since a click is given in stage coordinates and not
        // in the panel's own.
        const platform::Rect box = button->getBounds(host.stage());
        host.click(box.x + box.width / 2, box.y + box.height / 2);
    }
    // Leaves out the version reports, which arrive with the answers and would upset an exact
    // comparison.
    std::vector<std::string> selectIds() {
        std::vector<std::string> ids;
        for (const auto& report : reports)
            if (report.type == BMEvent::POINTS_SELECT)
                ids.push_back(report.params.json("id").asString());
        return ids;
    }
};

TEST_F(Home2Demo, AGuestSeesTheTabsAndEachAnswerReportsTheVersion) {
    auto screen = home();
    EXPECT_EQ(screen->cards().size(), 10u);
    EXPECT_EQ(screen->listType(), ObjectsList::EXHIBITS2);
    const auto asked = requests("home/tabs/tab[0]");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0]["user"].isNull()) << "a guest";
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().type, BMEvent::VERSION_CONTROL);
    EXPECT_EQ(reports.back().params.json("version").asString(), "1.0.9");
    EXPECT_TRUE(screen->viewAll0->visible());
    EXPECT_FALSE(screen->viewAll1->visible());
    chooseTab(*screen, 1);
    EXPECT_EQ(screen->listType(), ObjectsList::GALLERIES2);
    EXPECT_TRUE(screen->viewAll1->visible());
}

TEST_F(Home2Demo, AFailedTabLeftAndEnteredAgainShowsItsCards) {
    auto screen = home();
    ASSERT_EQ(screen->cards().size(), 10u);
    // The count of 1 spends the failure on the first request for this tab. Returning to the first
    // tab must then show its 10 cards again, although the blank list came in between.
    inject(R"({"route":"home/tabs/tab[1]","kind":"status","status":500,"count":1})");
    chooseTab(*screen, 1);
    EXPECT_TRUE(screen->cards().empty()) << "a refused first page leaves a blank list";
    chooseTab(*screen, 0);
    EXPECT_EQ(screen->cards().size(), 10u) << "not taken for the page shown before";
}

TEST_F(Home2Demo, TheArtworkHelpShowsOncePerMail) {
    // The address is static and must be set before the tab is opened, as the help is remembered
    // per address.
    IndexLX::USER_MAIL = "ann@example.org";
    auto screen = home();
    chooseTab(*screen, 2);
    ASSERT_TRUE(screen->helpPopup());
    EXPECT_TRUE(screen->helpPopup()->visible());
    screen->helpPopup()->hideMe();
    EXPECT_TRUE(selectIds().empty()) << "closing the artwork help reports nothing";
    chooseTab(*screen, 0);
    chooseTab(*screen, 2);
    // Gives a popup that should stay away the time to appear, so its absence means something.
    run(300);
    EXPECT_FALSE(screen->helpPopup()->visible()) << "once per e-mail";
    IndexLX::USER_MAIL = "sam@example.org";
    chooseTab(*screen, 0);
    chooseTab(*screen, 2);
    run(300);
    EXPECT_TRUE(screen->helpPopup()->visible()) << "another e-mail sees it";
}

TEST_F(Home2Demo, TheMapButtonShowsItsHelpFirstThenReportsFive) {
    auto screen = home();
    tapPanel(*screen, 5);
    run(300);
    EXPECT_TRUE(selectIds().empty());
    EXPECT_TRUE(screen->helpPopup()->visible());
    // Closing the help as the user does completes the delayed tap and reports 5. With the help
    // seen, the second tap reports at once, which makes two.
    screen->helpPopup()->hideMe();
    EXPECT_EQ(selectIds(), std::vector<std::string>{"5"}) << "the user's close reports 5";
    tapPanel(*screen, 5);
    EXPECT_EQ(selectIds(), (std::vector<std::string>{"5", "5"}));
    tapPanel(*screen, 7);
    EXPECT_EQ(selectIds().size(), 2u) << "the art hunt button is off";
    screen->enableGameButton(true);
    tapPanel(*screen, 7);
    EXPECT_EQ(selectIds().back(), "7");
}

TEST_F(Home2Demo, TheCloseAllStepWithTheMapHelpUpOpensNothing) {
    auto screen = home();
    tapPanel(*screen, 5);
    run(300);
    ASSERT_TRUE(screen->helpPopup()->visible());
    // hidePopup() closes the help from the program's side, so the map selection that hideMe()
    // would send must not follow.
    screen->hidePopup();
    EXPECT_FALSE(screen->helpPopup()->visible());
    EXPECT_TRUE(selectIds().empty());
}

TEST_F(Home2Demo, ALockedCardIsReportedWithItsRecord) {
    // The server sends locked as the text "1", and the report must carry it as a true boolean. The
    // path to the exhibit is made from the id 102, and the title is given in capitals.
    inject(R"({"route":"home/tabs/tab[0]","kind":"body","count":1,
               "body":{"data":[{"id":102,"name":"Tidal Forms","locked":"1"}]}})");
    auto screen = home();
    ASSERT_EQ(screen->cards().size(), 1u);
    const platform::Rect box = screen->cards()[0]->getBounds(host.stage());
    host.click(box.x + box.width / 2, box.y + 100);
    ASSERT_EQ(selectIds(), std::vector<std::string>{"view-exhibit"});
    const JsonValue data = reports.back().params.json("data");
    EXPECT_TRUE(data["locked"].asBool());
    EXPECT_EQ(data["title"].asString(), "TIDAL FORMS");
    EXPECT_EQ(data["pointPath"].asString(), server().url("/api/exhibits/102/"));
    EXPECT_FALSE(reports.back().params.has("from"));
}

// Pictures in: every card in view has its picture, or the wait ran out.
bool picturesIn(const ObjectsList& list) {
    int shown = 0;
    for (const auto& card : list.cards()) {
        // A card whose loading has not started is passed over, since the list has not asked for
        // its picture. At least one finished picture is required, so an empty list does not count
        // as ready.
        if (card->loadStarted && !card->loadFinished) return false;
        if (card->loadFinished) ++shown;
    }
    return shown > 0;
}

std::string referencePath(const std::string& name) {
    return std::string(EASELRY_SOURCE_DIR "/tests/main/references/") + name;
}

TEST_F(Home2Demo, SnapshotsOfHomeTheListsAndTheErrorLook) {
    auto screen = home();
    for (int tab : {0, 1, 2}) {
        if (tab > 0) chooseTab(*screen, tab);
        // Opening the artworks tab can bring up its help, which would cover the cards in the
        // picture.
        screen->hidePopup();
        EXPECT_TRUE(runUntil([&] { return picturesIn(*screen); }, 10000)) << tab;
        run(200);
        EXPECT_TRUE(testsupport::matchesReferencePng(
            host.frame().surface(), referencePath("home-tab" + std::to_string(tab) + ".png")));
        EXPECT_EQ(host.frame().pixel(630, 600) & 0xFFFFFF, 0xFFFFFFu) << "white page";
    }
    // Each page is hidden before the next is made, so that the pictures do not show two pages at
    // once.
    screen->setVisible(false);

    auto exhibits = page<ObjectsListWithTabs>("ObjectsListWithTabs");
    exhibits->build(shipped("exhibits"), ObjectsList::EXHIBITS);
    runUntil([&] { return !exhibits->loading() && picturesIn(*exhibits); }, 10000);
    run(200);
    EXPECT_TRUE(testsupport::matchesReferencePng(host.frame().surface(),
                                                 referencePath("exhibits-area-tabs.png")));
    exhibits->setVisible(false);

    auto works = page<ObjectsList>("ObjectsList");
    works->build(shipped("works-list"), ObjectsList::WORKS, ObjectsList::MIDDLE_ALIGN);
    runUntil([&] { return !works->loading() && picturesIn(*works); }, 10000);
    run(200);
    EXPECT_TRUE(
        testsupport::matchesReferencePng(host.frame().surface(), referencePath("works-grid.png")));
    works->setVisible(false);

    auto artists = page<ObjectsList>("ObjectsList");
    artists->build(shipped("artists"), ObjectsList::ARTISTS, ObjectsList::MIDDLE_ALIGN);
    runUntil([&] { return !artists->loading() && picturesIn(*artists); }, 10000);
    run(200);
    EXPECT_TRUE(testsupport::matchesReferencePng(host.frame().surface(),
                                                 referencePath("artists-list.png")));
    artists->setVisible(false);

    // Until cleared: the HTTP library sends a request again once on a reused connection that
    // closes before the status.
    inject(R"({"route":"exhibits/src","kind":"drop"})");
    auto failed = page<ObjectsList>("ObjectsList");
    failed->build(shipped("exhibits"), ObjectsList::EXHIBITS);
    runUntil([&] { return !failed->loading(); });
    run(200);
    EXPECT_TRUE(
        testsupport::matchesReferencePng(host.frame().surface(), referencePath("list-error.png")));
    // The failed list uses its preloader as the error sign: it stays visible and stands on frame
    // 2.
    EXPECT_TRUE(failed->preloader_mc->visible());
    EXPECT_EQ(failed->preloader_mc->currentFrame(), 2);
}

TEST_F(Home2Demo, ADragPastTheEndBringsTheNextPage) {
    auto screen = home();
    run(1500);
    // Brings the end of the cards to 1016. Cards 3000 high would go to -1984, and a stack shorter
    // than 1016 stays at 0. The drag upwards then pulls past the end.
    screen->points_mc->setY(std::min(0.0, 1016 - screen->points_mc->height()));
    run(50);
    host.drag({320, 900}, {320, 500}, 400, 10);
    runUntil([&] { return !screen->loading(); });
    EXPECT_EQ(screen->cards().size(), 20u);
    EXPECT_EQ(requests("home/tabs/tab[0]").size(), 2u);
}

TEST_F(Home2Demo, AButtonPressedAndReleasedOutsideItReportsNothing) {
    auto screen = home();
    const platform::Rect box = screen->viewAll0->getBounds(host.stage());
    // The press falls on the button but the release far below it, so it is no click. The drag
    // after it does the reverse, and only the final click, with both on the button, is reported.
    host.drag({box.x + box.width / 2, box.y + box.height / 2}, {320, 1000}, 1000, 10);
    run(500);
    EXPECT_TRUE(selectIds().empty());
    host.drag({320, 1000}, {box.x + box.width / 2, box.y + box.height / 2}, 300, 10);
    run(100);
    EXPECT_TRUE(selectIds().empty()) << "only a press on the button counts";
    host.click(box.x + box.width / 2, box.y + box.height / 2);
    EXPECT_EQ(selectIds(), std::vector<std::string>{"all-exhibits"});
}

}  // namespace
