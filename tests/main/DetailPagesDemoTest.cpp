// The search result and tour pages and the artwork's art hunt report against the demo server.
#include <gtest/gtest.h>

#include <iostream>

#include "main/BMEvent.h"
#include "main/lx/TourInfo.h"
#include "tests/main/DetailDemoFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

using detaildemo::DetailDemo;
using platform::JsonValue;

class DetailPagesDemo : public DetailDemo {
protected:
    std::string base() { return detaildemo::demoServer().baseUrl(); }
    SearchInfo& search() { return *controller().searchInfoPage(); }
};

TEST_F(DetailPagesDemo, TheSearchResultOfArtwork501SlidesInFilled) {
    controller().goSearchInfo("501");
    ASSERT_TRUE(waitFor([&] { return !search().title_txt->text().empty(); }));
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::SEARCH_INFO);
    EXPECT_EQ(controller().topBar()->titleNumber(), 10);
    EXPECT_EQ(search().title_txt->text(), "BLUE INTERIOR");
    EXPECT_EQ(search().author_txt->text(), "BY Mara Quell");
    EXPECT_NE(search().info_txt->text().find("Oil on linen"), std::string::npos);
    EXPECT_EQ(sentTo("/search-info/501/"), 1u);

    controller().goSearchInfo("999");
    // There is no wait before this check, so the old title must be gone by the time goSearchInfo
    // returns.
    EXPECT_EQ(search().title_txt->text(), "") << "emptied before the new load";
    // The title is empty both before and after the failed load, so only loading() can tell that
    // the answer has come.
    ASSERT_TRUE(waitFor([&] { return !search().loading(); }));
    EXPECT_EQ(search().title_txt->text(), "") << "a 404 fills nothing";
}

TEST_F(DetailPagesDemo, TheFirstSeedAccountsArtHuntProgressComesWithArtwork501) {
    IndexLX::TOKEN = login("ann@example.org", "gallery42");
    std::vector<JsonValue> hunts;
    WorkInfo& work = *controller().workInfoPage();
    // The listener is added before the page is opened, so a report sent during the load cannot be
    // missed. The filter keeps only the reports marked as art hunt.
    work.addEventListener(BMEvent::MISC, [&](platform::Event& event) {
        const BMParams& params = static_cast<BMEvent&>(event).params;
        if (params.isTrue("arthunt")) hunts.push_back(params.json("data"));
    });
    controller().goWorkInfoByID(JsonValue(501));
    ASSERT_TRUE(waitFor([&] { return !hunts.empty(); }));
    EXPECT_EQ(hunts[0]["artworks_hunted"].asInt(), 3);
    EXPECT_EQ(hunts[0]["artworks_count"].asInt(), 7);
    settle();
    // With 3 of 7 artworks found the hunt is still open, and the window shown is the one for a
    // single find.
    EXPECT_EQ(controller().arthuntWindows()->shownWindow(), ArthuntMultiwindows::FOUND_ONE);
}

class TourDemo : public DetailPagesDemo {
protected:
    // Builds the page without the controller, so the test plays the controller's part: it lays the
    // page out, listens for selections and gives it the URL. The page is returned once loading is
    // over and its panel shows.
    std::shared_ptr<TourInfo> tour(int id) {
        auto page = platform::DesignLibrary::instance().build<TourInfo>("TourInfo");
        EXPECT_TRUE(page);
        host.stage().addChild(page);
        page->init(640, 1136, 1136, 1);
        page->showMe();
        page->addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event& event) {
            selections.push_back(static_cast<BMEvent&>(event).params);
        });
        page->build(base() + "/tours/" + std::to_string(id) + "/");
        EXPECT_TRUE(waitFor([&] { return !page->loading() && page->panel_mc->visible(); }));
        return page;
    }
    std::vector<BMParams> selections;
};

TEST_F(TourDemo, TheFirstTourListsItsExhibitsAndItsMapStartsAtItsFirstGallery) {
    auto page = tour(1);
    std::vector<int> ids;
    for (const auto& row : page->rows())
        ids.push_back(static_cast<int>(row.conf["id"].asInt()));
    // The ids are not in rising order (106 comes before 105), so this also checks that the rows
    // keep the order of the tour.
    EXPECT_EQ(ids, (std::vector<int>{101, 103, 106, 105, 118}));
    EXPECT_EQ(page->title_txt->text(), "HARBOUR GALLERIES WALK");
    idle(40);
    // The bounds are taken after the idle, because a button still moving would no longer be under
    // the click.
    const platform::Rect button = page->panelBtn0->getBounds(host.stage());
    host.click(button.x + button.width / 2, button.y + button.height / 2);
    settle();
    ASSERT_EQ(selections.size(), 1u);
    const JsonValue sent = selections[0].json("tour");
    EXPECT_EQ(sent["id"].asInt(), 1);
    // A missing latitude would read as the fallback -1, so any other number means the position was
    // sent.
    EXPECT_NE(sent["lat"].asNumber(-1), -1) << "gallery 3 has a position";
}

TEST_F(TourDemo, DrawsTheTourPage) {
    auto page = tour(3);
    // Rows can still be hidden after the load is over, so the picture waits until none is.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& row : page->rows())
            if (!row.view->visible()) return false;
        return true;
    }));
    idle(90);
    const std::string path = std::string(EASELRY_BINARY_DIR) + "/tour-page.png";
    ASSERT_TRUE(host.snapshot(path));
    std::cout << "snapshot: " << path << "\n";
    EXPECT_EQ(host.frame().pixel(8, 700) & 0xFFFFFF, 0xFFFFFFu) << "the page is white";
}

}  // namespace

namespace {

TEST_F(DetailPagesDemo, DrawsTheSearchResult) {
    controller().goSearchInfo("501");
    ASSERT_TRUE(waitFor([&] { return search().picture() != nullptr; }));
    // The frame is compared with a stored image, so the page must be at rest first. The top bar
    // gets its own pause after it is shown.
    idle(60);
    controller().topBar()->showMe();
    idle(20);
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/search-result.png"));
}

}  // namespace
