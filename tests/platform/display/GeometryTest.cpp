/*
 * Checks matrix and rectangle arithmetic on small numbers that can be worked out by hand,
 * including the degenerate inputs: a matrix without an inverse and empty rectangles.
 */
#include <gtest/gtest.h>

#include "platform/display/Geometry.h"

using namespace platform;

namespace {

TEST(MatrixTest, ConcatAppliesThisFirstThenTheOuter) {
    Matrix scale = Matrix::scaling(2, 3);
    Matrix move = Matrix::translation(10, 20);
    // Scaling first takes (1, 1) to (2, 3) and then (12, 23); moving first takes it to (11, 21)
    // and then (22, 63).
    EXPECT_EQ(scale.concat(move).apply({1, 1}), (Point{12, 23}));
    EXPECT_EQ(move.concat(scale).apply({1, 1}), (Point{22, 63}));
}

TEST(MatrixTest, InverseUndoesAndSingularGivesIdentity) {
    Matrix m =
        Matrix::rotation(0.7).concat(Matrix::scaling(2, 0.5)).concat(Matrix::translation(-4, 9));
    Point p = m.inverted().apply(m.apply({3, -5}));
    EXPECT_NEAR(p.x, 3, 1e-9);
    EXPECT_NEAR(p.y, -5, 1e-9);
    EXPECT_EQ(Matrix::scaling(0, 1).inverted(), Matrix{});
}

TEST(RectTest, UnionIgnoresEmptyAndIntersectionMayBeEmpty) {
    Rect a{0, 0, 10, 10}, b{5, 5, 10, 10}, empty{};
    EXPECT_EQ(a.united(b), (Rect{0, 0, 15, 15}));
    EXPECT_EQ(a.united(empty), a);
    EXPECT_EQ(empty.united(b), b);
    EXPECT_EQ(a.intersection(b), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(a.intersection(Rect{10, 0, 5, 5}).isEmpty());  // touching edges share nothing
}

TEST(RectTest, TransformedRectIsTheBoxOfItsCorners) {
    // The corners land at x 0, 7.07, 0 and -7.07, so the box starts left of the origin.
    Rect turned = Matrix::rotation(M_PI / 4).applyToRect({0, 0, 10, 10});
    EXPECT_NEAR(turned.x, -7.0710678, 1e-6);
    EXPECT_NEAR(turned.width, 14.1421356, 1e-6);
    EXPECT_NEAR(turned.height, 14.1421356, 1e-6);
}

}  // namespace
