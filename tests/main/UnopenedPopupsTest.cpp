// The two pick windows that nothing in the app opens yet, as components: the three-tile window's
// layout and picks, the one-tile art hunt window's pool, Sundays and the guest's request.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/lx/ArtHuntInfo.h"
#include "main/lx/IndexLX.h"
#include "main/lx/SelectedForYou.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/time/Random.h"
#include "platform/time/WallClock.h"
#include "tests/main/DetailPageFixture.h"
#include "tests/support/CaseName.h"

namespace {

using detailtest::DetailPageFixture;
using platform::JsonValue;

// The answers are registered and the requests looked up under this address without a query,
// although the window adds the token to it when loading.
constexpr const char* kUrl = "http://demo.test/v2/selection";

// Makes one list entry as JSON with an id, a title and an image address built from the id. The
// title is pasted in unescaped, so it must not contain quotes or backslashes.
std::string item(int id, const char* title) {
    return std::string(R"({"id":)") + std::to_string(id) + R"(,"title":")" + title +
           R"(","image":{"src":"http://demo.test/img/)" + std::to_string(id) + R"(.jpg"}})";
}

// Fixes the clock at noon on a weekday in a fixed zone, because the art hunt window behaves
// differently on Sundays and the real date would make the results vary.
class UnopenedPopups : public DetailPageFixture {
protected:
    void SetUp() override {
        DetailPageFixture::SetUp();
        platform::WallClock::setTimeZone("UTC");
        // A Monday.
        platform::WallClock::setNowOverride(platform::WallClock::fromLocal(2024, 6, 3, 12));
    }
    // The random source, clock and time zone are static, so they go back to their defaults before
    // the base fixture is taken down and do not reach the next test.
    void TearDown() override {
        platform::Random::setSource({});
        platform::WallClock::setNowOverride(std::nullopt);
        platform::WallClock::setTimeZone("");
        DetailPageFixture::TearDown();
    }
    // Builds a window from its design symbol, puts it on the stage and then lays it out at the
    // design size. ASSERT cannot be used in a function that returns a value, so a failed build is
    // recorded and handed back as null.
    template <typename T>
    std::shared_ptr<T> make(const char* symbol) {
        auto made = platform::DesignLibrary::instance().build<T>(symbol);
        EXPECT_TRUE(made) << symbol;
        if (!made) return made;
        host.stage().addChild(made);
        made->init(640, 1136, 1136, 1);
        return made;
    }
    // Reads which list index a tile shows from the payload stored in its data. The pointer form of
    // any_cast gives null for an empty or different payload instead of throwing, and that or a
    // missing index reads as -1.
    static int picked(const Image& tile) {
        const JsonValue* payload = std::any_cast<JsonValue>(&tile.data());
        return payload ? static_cast<int>((*payload)["rand"].asInt(-1)) : -1;
    }
};

TEST_F(UnopenedPopups, TheTilesCloseUpUnderTheExhibitAndMoreChangesOnlyTheLongList) {
    serve(kUrl, "{\"exhibits\":[" + item(101, "Show") + "],\"artworks\":[" + item(501, "A") + "," +
                    item(502, "B") + "," + item(503, "C") + "]}");
    auto window = make<SelectedForYou>("SelectedForYou");
    window->build(kUrl);
    settle();
    const auto& tiles = window->tiles();
    EXPECT_TRUE(tiles[0]->visible());
    // The answer has no galleries, so the middle tile hides and stops taking taps. The artwork
    // tile then moves up to one unit below the exhibit tile.
    EXPECT_FALSE(tiles[1]->visible());
    EXPECT_FALSE(tiles[1]->touchable());
    EXPECT_EQ(tiles[2]->y(), tiles[0]->y() + tiles[0]->tileHeight() + 1);
    EXPECT_EQ(window->more_btn->alpha(), 1.0);

    // The pick is random, so one round could pass by luck. With three artworks, a plain draw would
    // differ from the last one two times in three and would get through all six rounds only about
    // 9 times in 100.
    for (int more = 0; more < 6; ++more) {
        const int before = picked(*tiles[2]);
        window->moreClick();
        EXPECT_NE(picked(*tiles[2]), before) << "never the same work twice in a row";
        EXPECT_EQ(picked(*tiles[0]), 0) << "a single exhibit stays";
    }
}

TEST_F(UnopenedPopups, AllListsEmptyShowTheEmptyPartAndDisableMore) {
    // The artworks list is left out altogether, which has to count the same as an empty one.
    serve(kUrl, R"({"exhibits":[],"galleries":[]})");
    auto window = make<SelectedForYou>("SelectedForYou");
    window->build(kUrl);
    settle();
    EXPECT_TRUE(window->empty_mc->visible());
    EXPECT_EQ(window->more_btn->alpha(), 0.4);
    for (const auto& tile : window->tiles())
        EXPECT_FALSE(tile->visible());
    EXPECT_TRUE(window->info1_mc->visible());
}

TEST_F(UnopenedPopups, ATappedTileClosesTheWindowAndReportsItsKind) {
    serve(kUrl, "{\"galleries\":[" + item(3, "North Hall") + "]}");
    auto window = make<SelectedForYou>("SelectedForYou");
    window->build(kUrl);
    settle();
    std::vector<std::string> heard;
    // The order is part of the check: the close is heard before the selection. The close carries
    // no type or title, so its entry ends in the bare space. The listener copies type, because the
    // loop variable changes, and shares heard.
    for (const char* type : {BMEvent::WIN_CLOSE, BMEvent::POINTS_SELECT})
        window->addEventListener(type, [&heard, type](platform::Event& event) {
            auto& report = static_cast<BMEvent&>(event);
            heard.push_back(std::string(type) + " " + report.params.json("type").asString() +
                            report.params.json("data")["title"].asString());
        });
    window->showMe();
    // Gives the entrance time to run, so the tap meets a window that is in place.
    settle(300);
    tapPart(*window->tiles()[1]);
    EXPECT_EQ(heard, (std::vector<std::string>{"win-close ", "point-select galleryNorth Hall"}));
}

TEST_F(UnopenedPopups, TheArtHuntWindowWithOneItemShowsItAndDisablesMore) {
    serve(kUrl, "{\"artworks\":[" + item(501, "Blue Interior") + "]}");
    auto window = make<ArtHuntInfo>("ArtHuntInfo");
    window->build(kUrl);
    settle();
    EXPECT_EQ(window->picked(), 0);
    // The art hunt window puts all kinds into one pool and notes the kind on the item itself, as
    // the served JSON has no type. With a single item there is nothing to change to, so More is
    // dimmed.
    EXPECT_EQ(window->pool().size(), 1u);
    EXPECT_EQ(window->pool()[0]["type"].asString(), "artwork");
    EXPECT_EQ(window->more_btn->alpha(), 0.4);
    EXPECT_EQ(requestsTo(kUrl)[0].url, std::string(kUrl) + "?token=") << "a guest's empty token";
}

TEST_F(UnopenedPopups, OnASundayTheArtHuntWindowNeitherLoadsNorShowsButTheOtherDoes) {
    // Replaces the Monday of SetUp with the Sunday before it, ahead of build, since the day
    // already decides whether anything is loaded.
    platform::WallClock::setNowOverride(platform::WallClock::fromLocal(2024, 6, 2, 12));
    serve(kUrl, "{\"artworks\":[" + item(501, "Blue Interior") + "]}");
    auto hunt = make<ArtHuntInfo>("ArtHuntInfo");
    hunt->build(kUrl);
    hunt->showMe();
    auto selected = make<SelectedForYou>("SelectedForYou");
    selected->build(kUrl);
    selected->showMe();
    settle();
    EXPECT_FALSE(hunt->visible());
    EXPECT_TRUE(selected->visible());
    // Both windows were given the same address, so a count of one shows that the request came from
    // the window that is visible.
    EXPECT_EQ(requestsTo(kUrl).size(), 1u);
}

TEST_F(UnopenedPopups, TheDimLayerClosesTheWindowAgainAfterAHideAndAShow) {
    serve(kUrl, "{\"artworks\":[" + item(501, "Blue Interior") + "]}");
    auto window = make<ArtHuntInfo>("ArtHuntInfo");
    window->build(kUrl);
    settle();
    // The second round proves that hiding does not take the dim layer's tap handling away for
    // good. The point 20, 20 lies outside the window, on the dim layer.
    for (int showing = 0; showing < 2; ++showing) {
        window->showMe();
        settle(300);
        tap(20, 20);
        EXPECT_FALSE(window->visible()) << showing;
    }
}

}  // namespace
