/*
 * Checks that width, height and bounds are measured in the space asked for, and that setting a
 * size works by changing the scale. A table sets one dimension of a turned box and compares both
 * scales and both resulting sizes. The remaining tests cover objects with nothing to measure,
 * mirrored ones, nested containers, strokes, and points carried through a chain of parents.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

// The rectangle starts at the object's own origin, so its bounds begin at (0, 0) and scaling does
// not shift that corner.
std::shared_ptr<Shape> box(double width, double height) {
    auto shape = std::make_shared<Shape>();
    shape->beginFill(0);
    shape->drawRect(0, 0, width, height);
    return shape;
}

struct SizeCase {
    const char* name;
    double rotation;
    // A negative value marks a dimension the case does not set. Zero is a real request: it drives
    // the scale to 0, as in "ZeroWidth".
    double setWidth;   // < 0: leave
    double setHeight;  // < 0: leave
    double scaleX;     // expected
    double scaleY;
    double width;  // expected parent-space size
    double height;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.rotation << " degrees, width " << c.setWidth << ", height " << c.setHeight;
}

class SetSize : public ::testing::TestWithParam<SizeCase> {};

// A 100 x 50 box: width and height are parent-space bounds and set by scaling.
TEST_P(SetSize, ScalesToReachTheParentSpaceSize) {
    const SizeCase& c = GetParam();
    auto shape = box(100, 50);
    // The rotation has to be in place before the size is set, because the setters solve for a
    // scale at the current angle.
    shape->setRotation(c.rotation);
    if (c.setWidth >= 0) shape->setWidth(c.setWidth);
    if (c.setHeight >= 0) shape->setHeight(c.setHeight);
    EXPECT_NEAR(shape->scaleX(), c.scaleX, 1e-9);
    EXPECT_NEAR(shape->scaleY(), c.scaleY, 1e-9);
    EXPECT_NEAR(shape->width(), c.width, 1e-9);
    EXPECT_NEAR(shape->height(), c.height, 1e-9);
}

// For 60 degrees: the height of 50 already adds 43.3 to the width, so scaleX must supply 56.7 from
// 100 * cos 60 = 50, about 1.134. The resulting height is 1.134 * 86.6 + 25, about 123.2.
INSTANTIATE_TEST_SUITE_P(
    Rotations, SetSize,
    ::testing::Values(
        SizeCase{"DoubleWidth", 0, 200, -1, 2, 1, 200, 50},
        SizeCase{"HalfHeight", 0, -1, 25, 1, 0.5, 100, 25},
        SizeCase{"ZeroWidth", 0, 0, -1, 0, 1, 0, 50},
        // A quarter turn swaps the axes' roles: width comes from the box height alone
        // and is out of reach through scaleX; height is reached through scaleX.
        SizeCase{"QuarterTurnHeight", 90, -1, 300, 3, 1, 50, 300},
        SizeCase{"HalfTurnWidth", 180, 50, -1, 0.5, 1, 50, 50},
        // At 60 degrees width = 100 sx cos + 50 sy sin; solving for sx keeps sy.
        SizeCase{"SixtyDegreesWidth", 60, 100, -1, (100 - 50 * std::sqrt(3.0) / 2) / 50, 1, 100,
                 (100 - 50 * std::sqrt(3.0) / 2) / 50 * 100 * std::sqrt(3.0) / 2 + 25}),
    testsupport::CaseName{});

TEST(SetSizeEdges, EmptyObjectKeepsItsScale) {
    auto empty = std::make_shared<Container>();
    // No scale can stretch a width of 0 to 100, so the request is dropped and the division by zero
    // avoided.
    empty->setWidth(100);
    EXPECT_EQ(empty->scaleX(), 1);
    EXPECT_EQ(empty->width(), 0);
}

TEST(SetSizeEdges, MirroredObjectStaysMirrored) {
    auto shape = box(100, 50);
    shape->setScaleX(-1);
    // The size is a positive length, so the sign of the old scale has to be carried over: -1
    // becomes -3.
    shape->setWidth(300);
    EXPECT_DOUBLE_EQ(shape->scaleX(), -3);
    EXPECT_DOUBLE_EQ(shape->width(), 300);
}

TEST(Bounds, ContainerBoundsCoverChildrenInTheTargetSpace) {
    auto root = std::make_shared<Container>();
    auto group = std::make_shared<Container>();
    auto a = box(10, 10);
    auto b = box(10, 10);
    b->setX(30);
    b->setY(20);
    group->addChild(a);
    group->addChild(b);
    group->setX(100);
    group->setScaleX(2);
    root->addChild(group);
    EXPECT_EQ(group->getBounds(*group), (Rect{0, 0, 40, 30}));
    // The children span x 0..40 in the group; doubled and moved by 100 that is 100..180.
    EXPECT_EQ(group->getBounds(*root), (Rect{100, 0, 80, 30}));
    EXPECT_EQ(b->getBounds(*root), (Rect{160, 20, 20, 10}));
    // Measured from b, whose origin is at (30, 20) in the group, the content starts at (-30, -20).
    // The group's scale cancels out, so the width is 40 again.
    EXPECT_EQ(root->getBounds(*b), (Rect{-30, -20, 40, 30}));
    EXPECT_DOUBLE_EQ(group->width(), 80);
    // Hidden children still count, as in the designer's measure.
    b->setVisible(false);
    EXPECT_DOUBLE_EQ(group->width(), 80);
}

TEST(Bounds, LineWidthWidensTheBounds) {
    auto shape = std::make_shared<Shape>();
    shape->lineStyle(4, 0);
    shape->moveTo(0, 0);
    shape->lineTo(100, 0);
    // Half the stroke, 2 units, is added on every side, beyond the ends of the line as well.
    EXPECT_EQ(shape->localBounds(), (Rect{-2, -2, 104, 4}));
}

TEST(Coordinates, LocalToGlobalAndBackThroughTheChain) {
    auto root = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    auto leaf = box(1, 1);
    root->addChild(inner);
    inner->addChild(leaf);
    inner->setX(50);
    inner->setRotation(90);
    leaf->setX(10);
    // The leaf's offset makes (0, 5) into (10, 5), the quarter turn (-5, 10), and the move by 50
    // gives (45, 10).
    Point global = leaf->localToGlobal({0, 5});
    EXPECT_NEAR(global.x, 45, 1e-9);
    EXPECT_NEAR(global.y, 10, 1e-9);
    Point back = leaf->globalToLocal(global);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 5, 1e-9);
}

}  // namespace
