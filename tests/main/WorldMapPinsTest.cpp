/*
 * Serves monument lists to a map and checks the records, pins and events that result. Most tests
 * call useMap, then load, and read the map's lists or the recorded events afterwards. Each
 * position gets four pins, one main and three copies, and these must agree on their monuments and
 * found state. Found ids belong to the map and not to a list, so they can be set before a load and
 * survive the next one. Network failures are asked again after 15 seconds, whereas an answer that
 * arrives but cannot be used is dropped whole.
 */
#include <any>
#include <string>
#include <vector>

#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "platform/time/Random.h"
#include "tests/main/WorldMapFixture.h"
#include "tests/support/CaseName.h"

// The world map's monument list: records, shared pins, found states, the retry and the
// answers it drops.

namespace {

using Records = WorldMap::Records;

// The frame the pin displays, or -1 if its view is not a clip. No expected state is -1, so such a
// view fails the comparison instead of crashing the test.
int frameOf(const WorldMap::Pin& pin) {
    auto clip = std::dynamic_pointer_cast<platform::Clip>(pin.view);
    return clip ? clip->currentFrame() : -1;
}

TEST_F(WorldMapFixture, EachElementBecomesARecordInAnswerOrder) {
    useMap();
    // The second element repeats the tags key in its extra part, and the later value is the one
    // expected. Its empty texts for featured and credits must count as not set.
    load(answer(
        {element(7, "911", "353", "Paris", R"(,"featured":1,"credits":"Photo: A. B.")"),
         element(8, "120", "300", "Lima",
                 R"(,"featured":"","credits":"","tags":[{"name":"Big  Bell"},{"name":"Ät"}])")}));
    ASSERT_EQ(map->mapData().size(), 2u);
    const MonumentRecord& first = *map->mapData()[0];
    EXPECT_EQ(first.id.asInt(), 7);
    EXPECT_EQ(first.x, 911);
    ASSERT_TRUE(first.latitude);
    EXPECT_EQ(*first.latitude, 48.8);
    EXPECT_TRUE(first.featured);
    EXPECT_EQ(first.credits, "Photo: A. B.");
    EXPECT_EQ(first.tags, (std::vector<std::string>{"old", "tower"}));
    EXPECT_EQ(first.info.name, "Monument 7");
    EXPECT_EQ(first.info.imagePath, "http://img.test/7.jpg");
    // Each record keeps an answer of its own: the code of the whole answer with a data list
    // holding just this element, although two were served.
    auto source = platform::JsonValue::parse(first.source);
    ASSERT_TRUE(source);
    EXPECT_EQ((*source)["code"].asInt(), 200);
    ASSERT_EQ((*source)["data"].size(), 1u);
    EXPECT_EQ((*source)["data"][0]["id"].asInt(), 7);
    const MonumentRecord& second = *map->mapData()[1];
    EXPECT_FALSE(second.featured);
    // The two blanks in "Big  Bell" leave an empty word between them, and "Ät" shows that
    // lower-casing reaches beyond ASCII.
    EXPECT_EQ(second.tags, (std::vector<std::string>{"big", "", "bell", "ät"}))
        << "split at every blank, repeats and empty words kept, lower-cased";
    // The lists hold record pointers, so this demands the very records of mapData and not equal
    // copies.
    EXPECT_EQ(map->featured(), Records{map->mapData()[0]});
    EXPECT_EQ(map->credits(), Records{map->mapData()[0]});
}

TEST_F(WorldMapFixture, MapLoadedGoesOutBeforeTheInfoCountsAsLoaded) {
    useMap();
    EXPECT_FALSE(map->infoLoaded());
    load(answer({element(1, "100", "100")}));
    ASSERT_EQ(count(BMEvent::MAP_LOADED), 1u);
    // A listener that asks infoLoaded() while handling this event still gets false; the flag is up
    // only once the load has finished.
    EXPECT_FALSE(reports[0].infoLoadedThen);
    EXPECT_TRUE(reports[0].params.empty());
    EXPECT_TRUE(map->infoLoaded());
}

TEST_F(WorldMapFixture, TwoMonumentsAtOnePositionShareOnePinWhoseTapListsBoth) {
    useMap();
    load(answer({element(11, "400", "400", "Paris"), element(12, "400", "400", "Paris 2"),
                 element(13, "500", "400", "Cairo")}));
    // Three monuments at two positions make 2 x 4 = 8 pins, not 12.
    ASSERT_EQ(map->pins().size(), 8u) << "four copies per position";
    const WorldMap::Pin* shared = mainPin("400,400");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->info.size(), 2u);
    for (const auto& pin : map->pins())
        if (pin.coords == "400,400") {
            EXPECT_EQ(pin.id.size(), 2u) << "every copy holds both";
        }

    const platform::Point tip = tipOf(*shared);
    host->click(tip.x, tip.y - 20);
    ASSERT_EQ(count(BMEvent::PIN_SELECT), 1u);
    const BMParams& params = reports.back().params;
    // The single values describe the first monument at the position, and title carries its
    // location, not the title from the list.
    EXPECT_EQ(params.json("id").asInt(), 11);
    EXPECT_EQ(params.json("title").asString(), "Paris");
    const auto* all = params.get<Records>("arr");
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[1]->id.asInt(), 12);
    const auto* first = params.get<WorldMap::RecordPointer>("obj");
    ASSERT_TRUE(first);
    // obj is the same record as the first entry of arr, not a second object.
    EXPECT_EQ(*first, (*all)[0]);
    const auto* found = params.get<std::vector<bool>>("found");
    ASSERT_TRUE(found);
    // One flag per entry of arr, in the same order.
    EXPECT_EQ(*found, (std::vector<bool>{false, false}));
}

TEST_F(WorldMapFixture, TheFourCopiesSitOnePictureApart) {
    useMap();
    load(answer({element(1, "911", "353")}));
    std::vector<std::pair<double, double>> places;
    for (const auto& pin : map->pins())
        places.push_back({pin.x, pin.y});
    // The order is main, above, left, above-left. Positions are in unscaled picture pixels, so the
    // offsets are 1800 and 1200 whatever the scale: 911 - 1800 = -889 and 353 - 1200 = -847.
    EXPECT_EQ(places, (std::vector<std::pair<double, double>>{
                          {911, 353}, {911, 353 - 1200}, {911 - 1800, 353}, {-889, -847}}));
    EXPECT_TRUE(map->pins()[0].main);
    EXPECT_FALSE(map->pins()[1].main);
    EXPECT_DOUBLE_EQ(map->pins()[0].view->scaleX(), WorldMap::PINS_SCALE);
    auto waves = platform::findChild(*map->pins()[0].view, "waves_mc");
    ASSERT_TRUE(waves);
    EXPECT_TRUE(waves->visible());
}

// The x and y as raw JSON text, so that a row can also give an empty text or null.
struct PlaceCase {
    const char* name;
    std::string x;
    std::string y;
};

class WorldMapNoPin : public WorldMapFixture, public ::testing::WithParamInterface<PlaceCase> {};

// Zero on either axis means no place, just as an empty text or null does. The record still enters
// every list, and the loaded event still goes out.
TEST_P(WorldMapNoPin, AMonumentWithoutAPlaceHasNoPinButStaysListed) {
    useMap();
    load(answer(
        {element(5, GetParam().x, GetParam().y, "Rome", R"(,"featured":true,"credits":"c")")}));
    EXPECT_TRUE(map->pins().empty());
    EXPECT_EQ(map->mapData().size(), 1u);
    EXPECT_EQ(map->featured().size(), 1u);
    EXPECT_EQ(map->credits().size(), 1u);
    EXPECT_EQ(count(BMEvent::MAP_LOADED), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, WorldMapNoPin,
                         ::testing::Values(PlaceCase{"x zero", "0", "300"},
                                           PlaceCase{"y zero", "300", "0"},
                                           PlaceCase{"x empty text", R"("")", "300"},
                                           PlaceCase{"y null", "300", "null"}),
                         testsupport::CaseName());

TEST_F(WorldMapFixture, AMapWithoutXOrYKeysPlacesNoPin) {
    useMap();
    // The element also lacks title, location and image. Only tags, map and coordinates have to be
    // there for an answer to be accepted.
    load(R"({"data":[{"id":1,"tags":[],"map":{},"coordinates":{}}]})");
    EXPECT_TRUE(map->pins().empty());
    EXPECT_EQ(map->mapData().size(), 1u);
}

// Calls to findPin and the states expected from them: 1 when all monuments of a pin are found, 2
// when none is, 3 when only some are.
struct FoundCase {
    const char* name;
    bool beforeLoad;
    std::vector<std::pair<int, bool>> finds;
    int sharedState;  // the pin of monuments 21 and 22
    int singleState;  // the pin of monument 23
};

class WorldMapFound : public WorldMapFixture, public ::testing::WithParamInterface<FoundCase> {};

TEST_P(WorldMapFound, APinShowsWhetherAllSomeOrNoneOfItsMonumentsWereFound) {
    const FoundCase& row = GetParam();
    useMap();
    // No pin exists yet at this point, so the ids must be remembered and applied when the list
    // arrives.
    if (row.beforeLoad)
        for (const auto& [id, found] : row.finds)
            map->findPin(id, found);
    load(answer({element(21, "300", "300"), element(22, "300", "300"), element(23, "900", "500")}));
    if (!row.beforeLoad)
        for (const auto& [id, found] : row.finds)
            map->findPin(id, found);
    for (const auto& pin : map->pins()) {
        const int expected = pin.coords == "300,300" ? row.sharedState : row.singleState;
        // The stored state and the displayed frame are checked on all copies, since a dragged map
        // may show any of them.
        EXPECT_EQ(pin.state, expected) << pin.coords << (pin.main ? " main" : " copy");
        EXPECT_EQ(frameOf(pin), expected);
    }
}

// In the fourth row the shared pin goes from 2 to 3 with monument 21, to 1 with 22, and back to 3
// when 22 is forgotten. The pin of monument 23 stays at 2 throughout.
INSTANTIATE_TEST_SUITE_P(
    Table, WorldMapFound,
    ::testing::Values(
        FoundCase{"nothing found", false, {}, 2, 2},
        FoundCase{"one of two found", false, {{21, true}}, 3, 2},
        FoundCase{"both found", false, {{21, true}, {22, true}}, 1, 2},
        FoundCase{"both then one forgotten", false, {{21, true}, {22, true}, {22, false}}, 3, 2},
        FoundCase{"found before the list", true, {{23, true}}, 2, 1},
        FoundCase{"found and forgotten before the list", true, {{23, true}, {23, false}}, 2, 2},
        FoundCase{"an unknown id", false, {{99, true}}, 2, 2}),
    testsupport::CaseName());

TEST_F(WorldMapFixture, FoundIdsStayForTheNextLoad) {
    useMap();
    map->findPin(23, true);
    map->findPin(23, true);
    EXPECT_EQ(map->foundPins(), std::vector<std::int64_t>{23}) << "an id is kept once";
    load(answer({element(23, "900", "500")}));
    // Monument 23 is still found and 24 is not, so the pin they now share must show 3.
    load(answer({element(23, "900", "500"), element(24, "900", "500")}));
    EXPECT_EQ(map->pins().size(), 4u) << "earlier pins are removed";
    EXPECT_EQ(map->pins()[0].state, 3);
    // The layer is counted as well, because views of the first list left on it would not appear in
    // pins().
    EXPECT_EQ(map->pinsLayer()->numChildren(), 4u);
}

TEST_F(WorldMapFixture, TheListIsAskedAgainEveryFifteenSecondsWhileTheNetworkIsOff) {
    useMap();
    transport.on(URL, platform::FakeHttpResponse::failure(platform::HttpErrorKind::Network,
                                                          "network unreachable"));
    map->loadPinsData(URL);
    // When each request went out, watched frame by frame over a minute and a quarter.
    ASSERT_EQ(transport.requests().size(), 1u);
    // The first request goes out within loadPinsData itself, so its time is the current one.
    std::vector<double> sent{host->nowMs()};
    while (host->nowMs() < 76'000) {
        const std::size_t before = transport.requests().size();
        host->step();
        if (transport.requests().size() > before) sent.push_back(host->nowMs());
    }
    // Requests are due at about 0, 15, 30, 45, 60 and 75 seconds, and the loop ends at 76.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(transport.requests()[0].method, platform::HttpMethod::Get);
    for (std::size_t i = 1; i < sent.size(); ++i) {
        // 15 s after the failure, which the transport reports within a frame or two.
        EXPECT_GE(sent[i] - sent[i - 1], 15'000 - 1e-6) << i;
        EXPECT_LE(sent[i] - sent[i - 1], 15'000 + 3 * platform::HeadlessHost::FRAME_MS) << i;
    }
    EXPECT_EQ(count(BMEvent::MAP_LOADED), 0u);
    // Replaces the failing route while a retry is pending. That retry must pick up the new answer
    // without another loadPinsData call.
    serve(answer({element(1, "100", "100")}));
    ms(15'000);
    EXPECT_EQ(count(BMEvent::MAP_LOADED), 1u);
    EXPECT_EQ(map->pins().size(), 4u);
    const std::size_t asked = transport.requests().size();
    // Four retry periods pass, so a timer still running after the success would send further
    // requests.
    ms(60'000);
    EXPECT_EQ(transport.requests().size(), asked) << "no request once an answer came";
}

TEST_F(WorldMapFixture, ABrokenConnectionIsRetriedToo) {
    useMap();
    platform::FakeHttpResponse dropped = platform::FakeHttpResponse::answer(200, "{\"da");
    // The status arrives and the connection then breaks. This counts as a network failure and is
    // retried, unlike a complete body that is not JSON.
    dropped.ending = platform::FakeHttpResponse::Ending::FailAfterStatus;
    // The latest route of equal prefixes answers first; the dropped one retires after one use.
    transport.on(URL, platform::FakeHttpResponse::answer(200, answer({element(1, "100", "100")})));
    transport.on(URL, dropped, 1);
    map->loadPinsData(URL);
    ms(100);
    EXPECT_EQ(count(BMEvent::MAP_LOADED), 0u);
    ms(15'000);
    EXPECT_EQ(count(BMEvent::MAP_LOADED), 1u);
}

TEST_F(WorldMapFixture, TheStatusPlaysNoPart) {
    useMap();
    // The body is usable although the status reports a server error, and it must load like any
    // other.
    serve(answer({element(1, "100", "100")}), 500);
    map->loadPinsData(URL);
    ms(50);
    EXPECT_EQ(count(BMEvent::MAP_LOADED), 1u);
}

// A body that arrives completely but cannot be taken as a monument list.
struct UnusableCase {
    const char* name;
    std::string body;
};

class WorldMapUnusable : public WorldMapFixture,
                         public ::testing::WithParamInterface<UnusableCase> {};

// Starts from a good list, so that a partial update would be noticed. The view pointer is compared
// as well as the count, since pins rebuilt from the old data would give the same number.
TEST_P(WorldMapUnusable, AnUnusableAnswerChangesNothingAndIsNotRetried) {
    useMap();
    load(answer({element(1, "100", "100")}));
    const auto pinsBefore = map->pins().size();
    const auto firstPin = map->pins()[0].view;
    load(GetParam().body);
    EXPECT_EQ(count(BMEvent::MAP_LOADED), 1u);
    EXPECT_TRUE(map->infoLoaded());
    EXPECT_EQ(map->pins().size(), pinsBefore);
    EXPECT_EQ(map->pins()[0].view, firstPin);
    EXPECT_EQ(map->mapData().size(), 1u);
    const std::size_t asked = transport.requests().size();
    // Longer than the 15 second retry delay, so a retry would have been sent by now.
    ms(20'000);
    EXPECT_EQ(transport.requests().size(), asked);
}

// Without an earlier good list the map must look as if no answer had come: no records, no event
// and the flag still down.
TEST_P(WorldMapUnusable, AsAFirstAnswerItLeavesTheInfoUnloaded) {
    useMap();
    load(GetParam().body);
    EXPECT_FALSE(map->infoLoaded());
    EXPECT_TRUE(map->mapData().empty());
    EXPECT_EQ(count(BMEvent::MAP_LOADED), 0u);
}

// An element needs tags, map and coordinates, though the last two may be empty objects. In the
// final row the first element is good and the second is a bare number; the whole answer is
// dropped, so the good one must not appear either.
INSTANTIATE_TEST_SUITE_P(
    Table, WorldMapUnusable,
    ::testing::Values(
        UnusableCase{"not json", "<html>busy</html>"}, UnusableCase{"empty body", ""},
        UnusableCase{"no data", R"({"code":200})"},
        UnusableCase{"data not a list", R"({"data":{"id":1}})"},
        UnusableCase{"element without tags",
                     R"({"data":[{"id":2,"map":{"x":1,"y":1},"coordinates":{}}]})"},
        UnusableCase{"element without map", R"({"data":[{"id":2,"tags":[],"coordinates":{}}]})"},
        UnusableCase{"element without coordinates",
                     R"({"data":[{"id":2,"tags":[],"map":{"x":1,"y":1}}]})"},
        UnusableCase{"one bad element among good ones",
                     R"({"data":[{"id":3,"tags":[],"map":{"x":5,"y":5},"coordinates":{}},7]})"}),
    testsupport::CaseName());

TEST_F(WorldMapFixture, ARandomFeaturedRecordRoundsTheDrawToAnIndex) {
    useMap();
    // With no featured record there is nothing to draw, and the result is null.
    EXPECT_EQ(map->randomFeaturedPoint(), nullptr);
    load(answer({element(1, "1", "1", "a", R"(,"featured":true)"), element(2, "2", "2"),
                 element(3, "3", "3", "c", R"(,"featured":true)"),
                 element(4, "4", "4", "d", R"(,"featured":true)")}));
    // Three records are featured: 1, 3 and 4. The draw is multiplied by the last index, 2, and
    // rounded: 0.24 gives 0.48 and index 0, 0.26 gives 0.52 and index 1, 0.99 gives 1.98 and index
    // 2. The first and last records therefore get half the share of the middle one.
    for (auto [draw, id] :
         std::vector<std::pair<double, int>>{{0, 1}, {0.24, 1}, {0.26, 3}, {0.99, 4}}) {
        // A constant source, because the record is drawn twice in each round and both draws must
        // agree.
        platform::Random::setSource([draw = draw] { return draw; });
        ASSERT_TRUE(map->randomFeaturedPoint());
        EXPECT_EQ(map->randomFeaturedPoint()->id.asInt(), id) << draw;
    }
    // The source is process-wide and not reset by the fixture, so the fixed draw is removed here.
    platform::Random::setSource({});
}

}  // namespace
