/*
 * Moves a map by pointer events and direct calls, then checks its position, scrolling flag, tiles
 * and tap events. Tests built on WorldMapMotion start with two pins loaded and the map at (-300,
 * -70), and many expected values are worked out from that point. Tests built on WorldMapFixture
 * make their own map, because they vary the scale or the symbol. The position wraps by whole
 * pictures, so long drags are compared modulo the picture size. Simulated time moves only when a
 * test steps or advances the host, so the frames between pointer calls decide whether a release
 * glides.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "main/WorldMapLX.h"
#include "tests/main/WorldMapFixture.h"
#include "tests/support/CaseName.h"

// The world map under the finger: taps and drags, the glide, the endless wrap on both axes,
// the untouchable border, the scales, the tiles shown and the centring on a pin.

namespace {

// At scale 1 the screen scale is raised to 1.3: the 1800 x 1200 picture becomes 2340 x 1560 in
// 234 x 156 tiles.
constexpr double WP = 2340;
constexpr double HP = 1560;

// Gives each test a map at scale 1 with monuments 31 and 32 on it. The base set-up has to run
// first, because the map needs the host and the list needs the transport.
class WorldMapMotion : public WorldMapFixture {
protected:
    void SetUp() override {
        WorldMapFixture::SetUp();
        useMap();
        load(answer({element(31, "400", "400", "Rome"), element(32, "1700", "600", "Oslo")}));
    }
    // The map position stays within one picture of the view on both axes.
    void expectWithinBounds(const std::string& where) const {
        // With a 640 x 1000 view the ranges are -1700 to 640 across and -560 to 1000 down. Both
        // ends are allowed although they show the same picture.
        EXPECT_GE(map->mapX(), VIEW_W - WP) << where;
        EXPECT_LE(map->mapX(), VIEW_W) << where;
        EXPECT_GE(map->mapY(), VIEW_H - HP) << where;
        EXPECT_LE(map->mapY(), VIEW_H) << where;
    }
    // A press, moves by `step` on `moves` frames, a still frame, the release, the glide out.
    void stroke(platform::Point from, platform::Point step, int moves) {
        host->pointerDown(from.x, from.y);
        host->step();
        for (int i = 1; i <= moves; ++i) {
            // Each point is worked out from the start of the stroke and followed by one frame, so
            // the bounds are checked after every single move.
            host->pointerMove(from.x + step.x * i, from.y + step.y * i);
            host->step();
            expectWithinBounds("during a stroke");
        }
        // A frame without movement before the release keeps the glide from adding distance. The
        // wrap tests rely on this, as they expect the map to travel exactly as far as the finger.
        // In the glide tests the release follows the last moved frame directly, and the map runs
        // on.
        host->step();
        host->pointerUp(from.x + step.x * moves, from.y + step.y * moves);
        // Longer than the half-second glide, so the map is at rest when the next stroke begins.
        ms(600);
    }
    // Distance from value to the nearest multiple of period, on either side. For a period of 2340,
    // -60 becomes 2280 and gives 60, while 2339.9999 gives 0.0001 instead of almost a whole
    // period. Rounding errors just below a multiple therefore still count as close to 0.
    static double offsetModulo(double value, double period) {
        double rest = std::fmod(value, period);
        if (rest < 0) rest += period;
        return std::min(rest, period - rest);
    }
};

TEST_F(WorldMapMotion, LayoutPutsTheMapAtItsStartAndDragsFollowTheFinger) {
    EXPECT_DOUBLE_EQ(map->mapX(), -300);
    EXPECT_DOUBLE_EQ(map->mapY(), -70);
    EXPECT_FALSE(map->scrolling());
    host->pointerDown(300, 500);
    // The flag rises on the press itself, before the finger has moved.
    EXPECT_TRUE(map->scrolling());
    host->step();
    host->pointerMove(340, 470);
    host->step();
    // The finger went 40 right and 30 up: -300 + 40 = -260 and -70 - 30 = -100.
    EXPECT_DOUBLE_EQ(map->mapX(), -260);
    EXPECT_DOUBLE_EQ(map->mapY(), -100);
    EXPECT_DOUBLE_EQ(map->pinsLayer()->x(), -260) << "the pins follow as one layer";
    EXPECT_DOUBLE_EQ(map->tilesLayer()->y(), -100);
}

// One press and release on a pin: how far the finger moves between them and whether that still
// counts as a tap.
struct ReleaseCase {
    const char* name;
    double dx;
    double dy;
    bool tap;
};

class WorldMapRelease : public WorldMapMotion, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(WorldMapRelease, AReleaseUnderSixtyPixelsOnBothAxesIsATap) {
    const ReleaseCase& row = GetParam();
    const platform::Point tip = tipOf(*mainPin("400,400"));
    // The tip is the pin's lowest point of interest, so the press goes 20 pixels above it, onto
    // the pin's body.
    const platform::Point from{tip.x, tip.y - 20};
    host->pointerDown(from.x, from.y);
    host->step();
    host->pointerMove(from.x + row.dx, from.y + row.dy);
    host->step();
    // Without this check, a row expecting no tap could pass merely because the release missed the
    // pin.
    ASSERT_TRUE(mainPin("400,400")->view->hitTestPoint(from.x + row.dx, from.y + row.dy,
                                                       platform::HitTest::Shape))
        << "the pin travelled with the finger";
    host->pointerUp(from.x + row.dx, from.y + row.dy);
    // Counted with no frame in between, so the event has to go out during the release itself.
    EXPECT_EQ(count(BMEvent::PIN_SELECT), row.tap ? 1u : 0u);
    if (row.tap) {
        EXPECT_EQ(reports.back().params.json("id").asInt(), 31);
    }
}

// The limit is strict and applies to each axis separately. 59 left and 59 up is about 83 pixels in
// a straight line and still a tap, while 60 on one axis is enough to make it a drag.
INSTANTIATE_TEST_SUITE_P(Table, WorldMapRelease,
                         ::testing::Values(ReleaseCase{"still", 0, 0, true},
                                           ReleaseCase{"59 right", 59, 0, true},
                                           ReleaseCase{"59 down", 0, 59, true},
                                           ReleaseCase{"59 up and left", -59, -59, true},
                                           ReleaseCase{"60 right", 60, 0, false},
                                           ReleaseCase{"60 up", 0, -60, false},
                                           ReleaseCase{"59 across and 60 down", 59, 60, false}),
                         testsupport::CaseName());

TEST_F(WorldMapMotion, ATapBesideEveryPinSendsNothing) {
    // With the map at its start, the pin of monument 31 has its tip at 400 x 1.3 - 300 = 220 and
    // 400 x 1.3 - 70 = 450. The pin of monument 32 lies outside the view, so this point is far
    // from both.
    host->click(600, 950);
    EXPECT_EQ(count(BMEvent::PIN_SELECT), 0u);
}

TEST_F(WorldMapMotion, TheFirstPinPlacedWinsWhereTwoOverlap) {
    load(answer({element(41, "400", "400"), element(42, "404", "401")}));
    // At 1.3 the two tips are only 5.2 and 1.3 pixels apart. The click aims at the second pin, yet
    // the first in the list must answer, so list order decides and not nearness.
    const platform::Point tip = tipOf(*mainPin("404,401"));
    host->click(tip.x, tip.y - 20);
    ASSERT_EQ(count(BMEvent::PIN_SELECT), 1u);
    EXPECT_EQ(reports.back().params.json("id").asInt(), 41);
}

// A drag direction, given as the finger's movement per frame, and how often the stroke is
// repeated.
struct WrapCase {
    const char* name;
    platform::Point step;
    int strokes;
};

class WorldMapWrap : public WorldMapMotion, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WorldMapWrap, DraggingGoesOnIntoTheNextCopyAnyNumberOfTimes) {
    const WrapCase& row = GetParam();
    const double startX = map->mapX();
    const double startY = map->mapY();
    // Each stroke travels 8 x the step; the start point keeps the finger on the stage.
    const platform::Point from{320 - row.step.x * 4, 500 - row.step.y * 4};
    for (int i = 0; i < row.strokes; ++i)
        stroke(from, row.step, 8);
    // The travel covers several pictures: the "right" row moves 60 x 8 x 14 = 6720 pixels over a
    // 2340 wide picture, and the "down" row 110 x 8 x 10 = 8800 over a height of 1560.
    const double travelX = row.step.x * 8 * row.strokes;
    const double travelY = row.step.y * 8 * row.strokes;
    // Wrapping shifts the map by whole pictures, so only the remainder of start plus travel can be
    // compared.
    EXPECT_NEAR(offsetModulo(map->mapX() - startX - travelX, WP), 0, 1e-6);
    EXPECT_NEAR(offsetModulo(map->mapY() - startY - travelY, HP), 0, 1e-6);
    expectWithinBounds("at the end");
    EXPECT_FALSE(map->scrolling());
}

INSTANTIATE_TEST_SUITE_P(Table, WorldMapWrap,
                         ::testing::Values(WrapCase{"right", {60, 0}, 14},
                                           WrapCase{"left", {-60, 0}, 14},
                                           WrapCase{"down", {0, 110}, 10},
                                           WrapCase{"up", {0, -110}, 10},
                                           WrapCase{"down and right", {55, 95}, 12},
                                           WrapCase{"up and left", {-55, -95}, 12}),
                         testsupport::CaseName());

// A requested map position and the position expected once whole pictures have been added or taken
// away.
struct JumpCase {
    const char* name;
    double x;
    double y;
    double wrappedX;
    double wrappedY;
};

class WorldMapJump : public WorldMapMotion, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(WorldMapJump, AJumpLandsWithinOnePictureOfTheView) {
    const JumpCase& row = GetParam();
    // Sets the position directly, with no finger or glide involved. The result is read at once,
    // without a frame.
    map->_eFr(false, row.x, row.y);
    EXPECT_DOUBLE_EQ(map->mapX(), row.wrappedX);
    EXPECT_DOUBLE_EQ(map->mapY(), row.wrappedY);
}

// 640 and 640 - 2340 = -1700 are both kept, and wrapping starts one pixel beyond them: 641 becomes
// -1699 and -1701 becomes 639. The last row is seven pictures off across and five down, so a
// single correction would not bring it back.
INSTANTIATE_TEST_SUITE_P(
    Table, WorldMapJump,
    ::testing::Values(JumpCase{"inside", -300, -70, -300, -70},
                      JumpCase{"right edge kept", 640, 1000, 640, 1000},
                      JumpCase{"past the right edge", 641, 1001, 641 - WP, 1001 - HP},
                      JumpCase{"left edge kept", 640 - WP, 1000 - HP, 640 - WP, 1000 - HP},
                      JumpCase{"past the left edge", 639 - WP, 999 - HP, 639, 999},
                      JumpCase{"many pictures away", -300 + 7 * WP, -70 - 5 * HP, -300, -70}),
    testsupport::CaseName());

// Where the finger goes down and whether a drag from there may move the map.
struct BorderCase {
    const char* name;
    platform::Point press;
    bool moves;
};

class WorldMapBorder : public WorldMapMotion, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(WorldMapBorder, APressOnTheBorderDoesNotMoveTheMap) {
    const BorderCase& row = GetParam();
    // The drag goes 40 right and 40 up, so a map that follows must leave x = -300 and comparing x
    // alone is enough.
    host->drag(row.press, {row.press.x + 40, row.press.y - 40}, 200);
    ms(600);
    EXPECT_EQ(map->mapX() != -300, row.moves);
    EXPECT_FALSE(map->scrolling());
}

// At scale 1 the border is 20 pixels wide, which leaves 20 to 620 across and 20 to 980 down for
// dragging. The rows press a little to either side of those limits.
INSTANTIATE_TEST_SUITE_P(Table, WorldMapBorder,
                         ::testing::Values(BorderCase{"left border", {19, 500}, false},
                                           BorderCase{"right border", {625, 500}, false},
                                           BorderCase{"top border", {320, 12}, false},
                                           BorderCase{"bottom border", {320, 985}, false},
                                           BorderCase{"just inside the left", {21, 500}, true},
                                           BorderCase{"just inside the bottom", {320, 979}, true}),
                         testsupport::CaseName());

TEST_F(WorldMapMotion, TheGlideEasesOutOverHalfASecond) {
    host->pointerDown(300, 500);
    for (int i = 1; i <= 3; ++i) {
        // Stepping before each move puts the moves on separate frames, 30 pixels apart, so the
        // finger has speed when it lifts.
        host->step();
        host->pointerMove(300 + 30 * i, 500);
    }
    host->step();
    host->pointerUp(390, 500);
    const double released = map->mapX();
    // 200 ms after the release the glide is still running; at 600 ms it must be over, and a
    // further 500 ms must not change the position.
    ms(200);
    EXPECT_TRUE(map->scrolling());
    EXPECT_GT(map->mapX(), released);
    ms(400);
    EXPECT_FALSE(map->scrolling());
    const double rested = map->mapX();
    ms(500);
    EXPECT_DOUBLE_EQ(map->mapX(), rested);
}

TEST_F(WorldMapMotion, StopMapDuringAGlideStopsTheMapWhereItStands) {
    host->pointerDown(300, 500);
    for (int i = 1; i <= 3; ++i) {
        host->step();
        host->pointerMove(300 + 30 * i, 500 + 20 * i);
    }
    host->step();
    host->pointerUp(390, 560);
    ms(100);
    map->stopMap();
    EXPECT_FALSE(map->scrolling());
    const double x = map->mapX();
    const double y = map->mapY();
    // Longer than the rest of the glide, so a movement that was only paused would show up here.
    ms(800);
    EXPECT_DOUBLE_EQ(map->mapX(), x);
    EXPECT_DOUBLE_EQ(map->mapY(), y);
    // Also proves that stopping leaves the map able to take the next drag.
    host->drag({300, 500}, {350, 500}, 200);
    ms(600);
    EXPECT_NE(map->mapX(), x) << "a new press starts from where the map stands";
}

TEST_F(WorldMapMotion, AnotherPressDuringAGlideTakesOverFromThere) {
    host->pointerDown(300, 500);
    host->step();
    host->pointerMove(360, 500);
    host->step();
    host->pointerUp(360, 500);
    ms(100);
    // The press comes 100 ms into the glide and at another point than the last release. The map
    // must neither glide on nor jump to the new finger position.
    host->pointerDown(200, 500);
    const double held = map->mapX();
    ms(500);
    EXPECT_DOUBLE_EQ(map->mapX(), held) << "a held finger keeps the map still";
    // Still true with the map at rest, because the flag also covers a finger that is held down.
    EXPECT_TRUE(map->scrolling());
    host->pointerUp(200, 500);
    ms(600);
    EXPECT_FALSE(map->scrolling());
}

// A monument id to centre on, and the position text of the pin expected in the middle of the view.
struct CentreCase {
    const char* name;
    std::int64_t id;
    std::string coords;  // empty: no pin holds the id
};

class WorldMapCentre : public WorldMapMotion, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(WorldMapCentre, ScrollToPinCentresAPinOfTheMonument) {
    const CentreCase& row = GetParam();
    map->scrollToPin(row.id);
    // An id without a pin leaves the map where it was.
    if (row.coords.empty()) {
        EXPECT_DOUBLE_EQ(map->mapX(), -300);
        EXPECT_DOUBLE_EQ(map->mapY(), -70);
        return;
    }
    // Any of the four copies may end up in the middle, so all pins with these coordinates are
    // tried. For monument 32 the main pin would need x = 320 - 1700 x 1.3 = -1890, which is below
    // -1700 and wraps to 450. The copy one picture to the left then sits at (1700 - 1800) x 1.3 +
    // 450 = 320.
    bool centred = false;
    for (const auto& pin : map->pins()) {
        if (pin.coords != row.coords) continue;
        const platform::Point tip = tipOf(pin);
        if (std::fabs(tip.x - VIEW_W / 2) < 1e-6 && std::fabs(tip.y - VIEW_H / 2) < 1e-6)
            centred = true;
    }
    EXPECT_TRUE(centred);
    expectWithinBounds("after centring");
}

INSTANTIATE_TEST_SUITE_P(Table, WorldMapCentre,
                         ::testing::Values(CentreCase{"near the middle", 31, "400,400"},
                                           CentreCase{"near the right edge wraps", 32, "1700,600"},
                                           CentreCase{"unknown id", 77, ""}),
                         testsupport::CaseName());

// The scales passed to init and what must come out of them. pictureWidth is 1800 times the scale
// used for the picture, so it reveals that scale separately from screenScale.
struct ScaleCase {
    const char* name;
    bool afterLX;
    double scale;
    double mapScale;
    double screenScale;
    int pictureWidth;
};

// Based on the plain fixture, because the minimum scale has to be changed before the tested map is
// made.
class WorldMapScale : public WorldMapFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(WorldMapScale, TheMinimumScaleRaisesTheMapButNotTheLegendOrBorder) {
    const ScaleCase& row = GetParam();
    std::shared_ptr<WorldMap> lx;
    if (row.afterLX) {
        // Building the LX map is enough to lower the shared minimum; it is neither laid out nor
        // put on the stage. The map tested below is still a plain WorldMap.
        lx = platform::DesignLibrary::instance().build<WorldMap>("WorldMapLX");
        ASSERT_TRUE(std::dynamic_pointer_cast<WorldMapLX>(lx));
    }
    map = makeMap("WorldMap", row.scale, row.mapScale);
    ASSERT_TRUE(map);
    EXPECT_DOUBLE_EQ(map->screenScale(), row.screenScale);
    EXPECT_DOUBLE_EQ(map->pinsLayer()->scaleX(), row.screenScale);
    EXPECT_EQ(map->scaledWidth(), row.pictureWidth);
    EXPECT_DOUBLE_EQ(map->legend()->scaleX(), row.scale);
    EXPECT_DOUBLE_EQ(map->legend()->x(), VIEW_W / 2);
    EXPECT_TRUE(map->legend()->visible());
    const platform::Rect touch = map->touchArea()->getBounds(host->stage());
    // The border follows the scale passed in, not the raised one: at scale 1 it begins at 20 and
    // not at 26, and the touch area is 1000 - 40 = 960 high.
    EXPECT_DOUBLE_EQ(touch.x, 20 * row.scale);
    EXPECT_DOUBLE_EQ(touch.height, VIEW_H - 40 * row.scale);
}

// A map scale of -1 lets the picture follow the screen scale. An explicit one is raised on its
// own: 0.5 becomes 1.3 and gives 1800 x 1.3 = 2340 while the screen scale stays 1. After an LX map
// the minimum is 0.3, hence 1800 x 0.3 = 540.
INSTANTIATE_TEST_SUITE_P(
    Table, WorldMapScale,
    ::testing::Values(
        ScaleCase{"scale 1 raised to 1.3", false, 1, -1, 1.3, 2340},
        ScaleCase{"scale 0.75 raised to 1.3", false, 0.75, -1, 1.3, 2340},
        ScaleCase{"scale 1.5 kept", false, 1.5, -1, 1.5, 2700},
        ScaleCase{"a small map scale is raised, the screen scale kept", false, 1, 0.5, 1, 2340},
        ScaleCase{"the view-height map scale never shrinks", false, 1, -2, 1.3, 1800},
        ScaleCase{"after an LX map scale 1 stays 1", true, 1, -1, 1, 1800},
        ScaleCase{"after an LX map 0.2 is raised to 0.3", true, 0.2, -1, 0.3, 540},
        ScaleCase{"after an LX map a map scale of 0.2 is raised to 0.3", true, 1, 0.2, 1, 540}),
    testsupport::CaseName());

// The legend is a band over the view's top edge and its whole width: no land or sea of the
// map shows above or beside it, whichever part of the world is dragged under it.
TEST_F(WorldMapFixture, TheLegendCoversTheTopOfTheViewEdgeToEdge) {
    useMap();
    const platform::Rect band = map->legend()->getBounds(*map);
    EXPECT_LE(band.y, 0);
    EXPECT_LE(band.x, 0);
    EXPECT_GE(band.x + band.width, VIEW_W);
    EXPECT_GT(map->getChildIndex(*map->legend()), map->getChildIndex(*map->pinsLayer()))
        << "drawn over the pins and tiles";
}

// Rounds to three decimals, so that tile positions reached by different sums compare equal as set
// members.
double rounded(double value) {
    return std::round(value * 1000) / 1000;
}

TEST_F(WorldMapFixture, ResizingCutsTheNewSizeToWholePixels) {
    useMap();
    auto picture = platform::PixelData::create(101, 77, platform::Transparency::Opaque, 0xFF336699);
    auto resized = map->resizeImage(*picture, 1.3);
    // 101 x 1.3 = 131.3 and 77 x 1.3 = 100.1, and both lose their fraction.
    EXPECT_EQ(resized->width(), 131);
    EXPECT_EQ(resized->height(), 100);
    EXPECT_EQ(resized->getPixel(60, 50), 0xFF336699u);
}

// The tiles of the four copies (main, left, above, above-left) that meet the view, found by
// looking at every one of them.
std::set<std::tuple<int, int, double, double>> tilesMeetingTheView(const WorldMap& map,
                                                                   double viewW, double viewH) {
    std::set<std::tuple<int, int, double, double>> meeting;
    const double tw = map.tileWidth();
    const double th = map.tileHeight();
    // Copies to the right or below are not needed. The map's x is at least the view width minus
    // the picture width, so the main copy always reaches the view's right edge, and the same holds
    // for the bottom.
    for (int copyX = -1; copyX <= 0; ++copyX)
        for (int copyY = -1; copyY <= 0; ++copyY)
            for (int c = 0; c < WorldMap::COLS; ++c)
                for (int r = 0; r < WorldMap::ROWS; ++r) {
                    // A picture is ten tiles across and ten down, so a copy lies ten tile sizes
                    // away.
                    const double x = map.mapX() + copyX * 10 * tw + c * tw;
                    const double y = map.mapY() + copyY * 10 * th + r * th;
                    // Tiles that merely touch an edge of the view count as meeting it.
                    if (x <= viewW && x + tw >= 0 && y <= viewH && y + th >= 0)
                        meeting.insert({c, r, rounded(x), rounded(y)});
                }
    return meeting;
}

struct TilesCase {
    const char* name;
    bool lx;
};

class WorldMapTiles : public WorldMapFixture, public ::testing::WithParamInterface<TilesCase> {};

TEST_P(WorldMapTiles, TheTilesShownAreTheTilesMeetingTheView) {
    map = makeMap(GetParam().lx ? "WorldMapLX" : "WorldMap", 1);
    ASSERT_TRUE(map && map->tilesReady());
    const double tw = map->tileWidth();
    const double th = map->tileHeight();
    std::vector<double> xs;
    std::vector<double> ys;
    for (int i = 0; i <= 40; ++i) {
        // Forty equal steps across the permitted range, plus a growing fraction so that the
        // positions do not all fall on whole pixels. The last values pass the upper limit and are
        // wrapped by the map.
        xs.push_back(VIEW_W - map->scaledWidth() + i * map->scaledWidth() / 40.0 + 0.37 * i);
        ys.push_back(VIEW_H - map->scaledHeight() + i * map->scaledHeight() / 40.0 + 0.41 * i);
    }
    // Tile edges on the view's edges.
    for (int k = 0; k <= 10; ++k) {
        xs.push_back(-k * tw);
        xs.push_back(VIEW_W - k * tw);
        ys.push_back(-k * th);
        ys.push_back(VIEW_H - k * th);
    }
    int compared = 0;
    for (double x : xs)
        for (double y : ys) {
            map->_eFr(false, x, y);
            std::set<std::tuple<int, int, double, double>> shown;
            for (const auto& tile : map->shownTiles())
                shown.insert({tile.column, tile.row, rounded(tile.x), rounded(tile.y)});
            // The expected set is worked out from the map's position after wrapping, not from the
            // requested x and y.
            ASSERT_EQ(shown, tilesMeetingTheView(*map, VIEW_W, VIEW_H))
                << "map at " << map->mapX() << ", " << map->mapY();
            // A set drops duplicates, so the layer's child count is compared too: a tile shown
            // twice, or an old one left behind, makes it larger.
            ASSERT_EQ(map->tilesLayer()->numChildren(), shown.size());
            // No gap: every point of the view lies on a shown tile.
            for (double px = 0; px <= VIEW_W; px += 32)
                for (double py = 0; py <= VIEW_H; py += 40) {
                    const bool covered = std::any_of(shown.begin(), shown.end(), [&](auto& t) {
                        const double tx = std::get<2>(t);
                        const double ty = std::get<3>(t);
                        return px >= tx && px <= tx + tw && py >= ty && py <= ty + th;
                    });
                    ASSERT_TRUE(covered) << px << ", " << py << " with the map at " << map->mapX()
                                         << ", " << map->mapY();
                }
            ++compared;
        }
    // Guards against loops that ran too little. Each axis has 41 + 22 = 63 positions, which makes
    // 3969 pairs.
    EXPECT_GT(compared, 2000);
}

INSTANTIATE_TEST_SUITE_P(Table, WorldMapTiles,
                         ::testing::Values(TilesCase{"screen scale 1.3", false},
                                           TilesCase{"screen scale 1", true}),
                         testsupport::CaseName());

TEST_F(WorldMapFixture, ThePageShowsAndHidesAfterItsDelay) {
    useMap();
    map->setVisible(false);
    // The return value is the delay in seconds. The page is still hidden after 250 ms and shown by
    // 350 ms, while hiding without a delay takes effect at once and returns 0.
    EXPECT_DOUBLE_EQ(map->showMe(0.3), 0.3);
    ms(250);
    EXPECT_FALSE(map->visible());
    ms(100);
    EXPECT_TRUE(map->visible());
    EXPECT_DOUBLE_EQ(map->hideMe(), 0);
    EXPECT_FALSE(map->visible());
    IHScrollPage& page = *map;
    EXPECT_EQ(&page.pageView(), map.get());
}

}  // namespace
