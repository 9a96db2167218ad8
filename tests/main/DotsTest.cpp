/*
 * Checks how a row of dots is laid out, which dot is tinted for a step, and that repeated builds
 * extend the row.
 */
#include "main/lx/Dots.h"

#include <gtest/gtest.h>

namespace {

bool tinted(const platform::Shape& dot) {
    return dot.colorTransform() != platform::ColorTransform{};
}

// The dots stand 24 apart, so the fifth is at 4 * 24 = 96, and its own 12 make the width 108.
TEST(DotsTest, FiveDotsSpanAHundredAndEightWithTheFirstCurrent) {
    Dots dots;
    dots.build(5);
    ASSERT_EQ(dots.dots().size(), 5u);
    EXPECT_DOUBLE_EQ(dots.width(), 108);
    EXPECT_DOUBLE_EQ(dots.dots()[4]->x(), 96);
    EXPECT_EQ(dots.step(), 0);
    EXPECT_TRUE(tinted(*dots.dots()[0]));
}

// A step outside 0 to 4 leaves every dot untinted.
TEST(DotsTest, AStepTintsOnlyItsDot) {
    struct Case {
        int step;
        int tintedDot;  // -1: none
    };
    for (Case c : {Case{2, 2}, Case{4, 4}, Case{5, -1}, Case{-1, -1}}) {
        Dots dots;
        dots.build(5);
        dots.setStep(c.step);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(tinted(*dots.dots()[i]), i == c.tintedDot)
                << "step " << c.step << " dot " << i;
    }
}

TEST(DotsTest, ASecondBuildAddsAfterTheFirst) {
    Dots dots;
    dots.build(2);
    dots.build(3);
    ASSERT_EQ(dots.dots().size(), 5u);
    EXPECT_DOUBLE_EQ(dots.dots()[2]->x(), 48);
    EXPECT_EQ(dots.numChildren(), 5u);
}

}  // namespace
