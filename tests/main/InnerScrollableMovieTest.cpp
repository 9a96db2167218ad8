/*
 * Checks a scrolling list by filling its content layer, points_mc, with rows 100 high and reading
 * that layer's y. The visible frame is 500 high, so three rows fit and ten do not. Simulated
 * pointer input and frame time drive the movement. The frame loop is a singleton, so it is reset
 * around each test, and running tweens are stopped as well.
 */
#include "main/InnerScrollableMovie.h"

#include <gtest/gtest.h>

#include "platform/display/Shape.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kRowHeight = 100;

std::shared_ptr<platform::Shape> row(int index) {
    auto shape = std::make_shared<platform::Shape>();
    shape->beginFill(0x3366AA, 1);
    shape->drawRect(0, 0, 300, kRowHeight);
    shape->endFill();
    shape->setY(index * kRowHeight);
    return shape;
}

// A list 300 x 500 at (20, 40) of the stage, scale 1, with a mask over its frame.
class InnerScrollableMovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        host = std::make_unique<platform::HeadlessHost>(640, 960);
        list = std::make_shared<InnerScrollableMovie>();
        host->stage().addChild(list);
        list->setX(20);
        list->setY(40);
        list->init(300, 500, 500, 1);
        list->addPointsMask(0, 0, 300, 500);
    }
    void TearDown() override {
        list.reset();
        host.reset();
        // Stops tweens that a test left running, so that none of them carries on into the next
        // test's frames.
        platform::Tween::killAll();
        platform::FrameLoop::instance().reset();
    }
    // Stacks the rows from y = 0 downwards and keeps them in rows_, so that a test can remove one
    // by its index.
    void fill(int rows) {
        for (int i = 0; i < rows; ++i) {
            auto shape = row(i);
            rows_.push_back(shape);
            list->addPointsChild(shape);
        }
    }
    double contentY() const { return list->points_mc->y(); }

    std::unique_ptr<platform::HeadlessHost> host;
    std::shared_ptr<InnerScrollableMovie> list;
    std::vector<std::shared_ptr<platform::Shape>> rows_;
};

TEST_F(InnerScrollableMovieTest, RemovingAStrangerChangesNothing) {
    fill(3);
    auto stranger = row(9);
    list->removePointsChild(*stranger);
    EXPECT_EQ(list->points_mc->numChildren(), 3u);
    // hit_mc belongs to the list itself and not to points_mc, so asking to remove it must have no
    // effect.
    list->removePointsChild(*list->hit_mc);
    EXPECT_EQ(list->hit_mc->parent(), list.get()) << "only rows of the content layer leave";
    list->removePointsChild(*rows_[1]);
    EXPECT_EQ(list->points_mc->numChildren(), 2u);
}

TEST_F(InnerScrollableMovieTest, RowsThatFitFollowAtHalfTravelAndAreThrownBackToTheTop) {
    fill(3);
    host->pointerDown(100, 300);
    for (int i = 1; i <= 4; ++i) {
        host->advance(16);
        host->pointerMove(100, 300 - 40 * i);
    }
    // The finger went up 160 in four steps, and content shorter than the frame follows at half of
    // that: -80.
    EXPECT_DOUBLE_EQ(contentY(), -80);
    host->pointerUp(100, 140);
    host->advance(2000);
    EXPECT_DOUBLE_EQ(contentY(), 0);
}

TEST_F(InnerScrollableMovieTest, StopScrollingPullsShortenedContentBackInside) {
    fill(10);
    // Ten rows are 1000 high in a frame of 500, so -500 is the lowest position. With two rows gone
    // it becomes 500 - 800 = -300.
    list->points_mc->setY(-500);
    list->removePointsChild(*rows_[9]);
    list->removePointsChild(*rows_[8]);
    list->stopScrolling();
    EXPECT_DOUBLE_EQ(contentY(), -300) << "the last row sits at the bottom edge";

    // Leaves three rows, 300 high. The bottom limit would now be positive, so the top position 0
    // applies instead.
    for (int i = 7; i >= 3; --i)
        list->removePointsChild(*rows_[i]);
    list->stopScrolling();
    EXPECT_DOUBLE_EQ(contentY(), 0) << "content that now fits goes to the top";
}

TEST_F(InnerScrollableMovieTest, TheMaskIsMadeOnceAndRedrawn) {
    auto first = list->pointsMask_mc;
    ASSERT_TRUE(first);
    // A second call must redraw the existing shape. A new one would leave points_mc masked by an
    // object the list no longer holds.
    list->addPointsMask(0, 0, 200, 200);
    EXPECT_EQ(list->pointsMask_mc, first);
    EXPECT_EQ(list->points_mc->mask(), first);
    EXPECT_DOUBLE_EQ(first->width(), 200);
    EXPECT_EQ(list->children().back(), first) << "above the content, so it stays in place";
}

TEST_F(InnerScrollableMovieTest, InitScalesTheContentAndClearsTheBackground) {
    // This list is never put on a stage, so init has to work without a parent.
    InnerScrollableMovie scaled(InnerScrollableMovie::BlitMasking::On,
                                InnerScrollableMovie::Scrolling::WhenTaller);
    scaled.init(300, 500, 500, 2);
    EXPECT_DOUBLE_EQ(scaled.points_mc->scaleX(), 2);
    EXPECT_DOUBLE_EQ(scaled.points_mc->scaleY(), 2);
    EXPECT_TRUE(scaled.useBlitMask());
    EXPECT_FALSE(scaled.scrollingAlways());
    auto background = std::dynamic_pointer_cast<platform::Shape>(scaled.bg_mc);
    ASSERT_TRUE(background);
    ASSERT_FALSE(background->commands().empty());
    // The background is still drawn, only with alpha 0, so it keeps its area while nothing of it
    // is seen.
    EXPECT_EQ(background->commands().front().alpha, 0);
    scaled.removeBlitMasking();
    EXPECT_FALSE(scaled.useBlitMask());
}

}  // namespace
