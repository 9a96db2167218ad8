/*
 * Checks how a part is cut by a grid into regions that scale differently: corners keep their size,
 * edges stretch along one axis and the centre along both. The geometry tests work on NineSlice
 * directly, comparing target rectangles and mapping points back to the source. The last test sets
 * the grid on a Shape and confirms that bounds and hit tests follow the same cut.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/NineSlice.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// Keeps the order of the regions, which runs row by row from the top left, so the expected lists
// can be compared index by index.
std::vector<Rect> targets(const NineSlice& slice) {
    std::vector<Rect> rects;
    for (const auto& region : slice.regions())
        rects.push_back(region.target);
    return rects;
}

// A 30 x 30 part with a grid leaving 8-unit corners.
const Rect kBounds{0, 0, 30, 30};
// The grid ends at 8 + 14 = 22, which leaves 30 - 22 = 8 on the far sides too.
const Rect kGrid{8, 8, 14, 14};

TEST(NineSliceGeometry, CornersKeepTheirSizeAndTheMiddleStretches) {
    // The middle gets what the corners leave: 120 - 16 = 104 wide and 60 - 16 = 44 high.
    NineSlice slice(kBounds, kGrid, 4, 2);  // to 120 x 60
    EXPECT_EQ(slice.target(), (Rect{0, 0, 120, 60}));
    EXPECT_EQ(targets(slice), (std::vector<Rect>{{0, 0, 8, 8},
                                                 {8, 0, 104, 8},
                                                 {112, 0, 8, 8},
                                                 {0, 8, 8, 44},
                                                 {8, 8, 104, 44},
                                                 {112, 8, 8, 44},
                                                 {0, 52, 8, 8},
                                                 {8, 52, 104, 8},
                                                 {112, 52, 8, 8}}));
    // With nine regions present, index 4 is the centre.
    EXPECT_EQ(slice.regions()[4].source, kGrid);
}

TEST(NineSliceGeometry, ATargetSmallerThanTheCornersShrinksThemTogether) {
    // The corners want 16 units but have 12, so both shrink by 12/16. The empty middle column is
    // left out, which makes six regions and shifts the indices: here 4 is not the centre.
    NineSlice slice(kBounds, kGrid, 0.4, 1);  // to 12 wide: corners 6 + 6, no middle column
    std::vector<Rect> expected{{0, 0, 6, 8},  {6, 0, 6, 8},  {0, 8, 6, 14},
                               {6, 8, 6, 14}, {0, 22, 6, 8}, {6, 22, 6, 8}};
    EXPECT_EQ(targets(slice), expected);
}

TEST(NineSliceGeometry, BoundsOffTheOriginScaleAboutTheOrigin) {
    // The left edge moves from 10 to 20 while the corner stays 8 wide, so the right corner starts
    // at 20 + 60 - 8 = 72.
    NineSlice slice({10, 10, 30, 30}, {18, 18, 14, 14}, 2, 1);
    EXPECT_EQ(slice.target(), (Rect{20, 10, 60, 30}));
    EXPECT_EQ(slice.regions().front().target, (Rect{20, 10, 8, 8}));
    EXPECT_EQ(slice.regions()[2].target, (Rect{72, 10, 8, 8}));
}

TEST(NineSliceGeometry, PointsMapBackPerRegion) {
    NineSlice slice(kBounds, kGrid, 4, 2);
    struct Case {
        Point target, source;
    } cases[] = {
        {{0, 0}, {0, 0}},      {{7, 7}, {7, 7}},       // top-left corner, 1:1
        {{8, 8}, {8, 8}},      {{60, 30}, {15, 15}},   // centre, stretched
        {{112, 52}, {22, 22}}, {{119, 59}, {29, 29}},  // bottom-right corner, 1:1
        {{-4, 0}, {-4, 0}},    {{124, 70}, {34, 40}},  // outside: the end segments extend
    };
    for (const Case& c : cases) {
        // In the centre 104 target units stand for 14 source units: x 60 gives 8 + 52 * 14 / 104 =
        // 15. Past the right corner the scale stays 1:1, so x 124 gives 22 + 12 = 34.
        Point mapped = slice.toSource(c.target);
        EXPECT_NEAR(mapped.x, c.source.x, 1e-9) << c.target.x << "," << c.target.y;
        EXPECT_NEAR(mapped.y, c.source.y, 1e-9) << c.target.x << "," << c.target.y;
    }
}

TEST(NineSliceGeometry, RegionMatrixMapsSourceOntoTarget) {
    NineSlice slice(kBounds, kGrid, 4, 2);
    const auto& middle = slice.regions()[4];
    Matrix map = NineSlice::regionMatrix(middle);
    // These are the opposite corners of the grid; they must land on the opposite corners of the
    // 104 x 44 target.
    Point start = map.apply({8, 8}), end = map.apply({22, 22});
    EXPECT_NEAR(start.x, 8, 1e-9);
    EXPECT_NEAR(start.y, 8, 1e-9);
    EXPECT_NEAR(end.x, 112, 1e-9);
    EXPECT_NEAR(end.y, 52, 1e-9);
}

TEST(NineSliceObject, BoundsStayTheScaledBoxAndHitsFollowTheSlices) {
    auto stage = std::make_shared<Stage>(200, 200);
    auto part = std::make_shared<Shape>();
    // A frame: the border band between the outline and the grid is filled, the middle empty.
    part->beginFill(0);
    part->drawRect(0, 0, 30, 30);
    part->drawRect(8, 8, 14, 14);
    part->setScale9Grid(kGrid);
    part->setScaleX(4);
    part->setScaleY(2);
    stage->addChild(part);
    EXPECT_EQ(part->getBounds(*stage), (Rect{0, 0, 120, 60}));
    // Without nine-slice the border would be 32 units wide on the left; with it, 8.
    EXPECT_TRUE(part->hitTestPoint(7, 30, HitTest::Shape));
    EXPECT_FALSE(part->hitTestPoint(8, 30, HitTest::Shape));
    // Target x 111 maps back to about 21.9, still in the hole; 112 maps to 22, where the right
    // border begins.
    EXPECT_FALSE(part->hitTestPoint(111, 30, HitTest::Shape));
    EXPECT_TRUE(part->hitTestPoint(112, 30, HitTest::Shape));
    EXPECT_TRUE(part->hitTestPoint(60, 7, HitTest::Shape));
    EXPECT_FALSE(part->hitTestPoint(60, 8, HitTest::Shape));
}

}  // namespace
