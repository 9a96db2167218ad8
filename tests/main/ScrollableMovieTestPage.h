/*
 * Shared support for the scrollable page tests: a page that exposes its protected state and counts
 * its hook calls, and a fixture that puts it on a headless stage. The fixture simulates presses by
 * moving a pointer while advancing the virtual clock, so a test sets the content, presses, reads
 * the page and then releases. The frame loop and the tweens are shared by the whole process, so
 * they are cleaned up around each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "main/ScrollableMovie.h"
#include "platform/display/Shape.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

namespace scrollabletest {

// A page whose content is one rectangle, with its protected state and hooks in reach.
class TestPage : public ScrollableMovie {
public:
    using ScrollableMovie::_alignX;
    using ScrollableMovie::_alignY;
    using ScrollableMovie::_horizontalScroll;
    using ScrollableMovie::_scrollingAlways;
    using ScrollableMovie::_useBlitMask;
    using ScrollableMovie::_verticalScroll;
    using ScrollableMovie::AxisBounds;
    using ScrollableMovie::horizontalBounds;
    using ScrollableMovie::resetScroll;
    using ScrollableMovie::scrollGap;
    using ScrollableMovie::stopScroll;
    using ScrollableMovie::verticalBounds;
    using ScrollableMovie::wasScrolled;
    using ScrollableMovie::wasScrolledCountX;
    using ScrollableMovie::wasScrolledCountY;
    using ScrollableMovie::wasSwiped;

    // Set in the constructor so that it already holds when init runs.
    TestPage() { _useBlitMask = false; }

    // Can be called again to resize: the same shape is reused, and clearing it first keeps an
    // earlier, larger rectangle from counting towards the size.
    void setContent(double width, double height) {
        if (!content_) {
            content_ = std::make_shared<platform::Shape>();
            points_mc->addChild(content_);
        }
        content_->clear();
        content_->beginFill(0x3366AA, 1);
        content_->drawRect(0, 0, width, height);
        content_->endFill();
    }

    // Calls per hook since the page was built; nothing resets them, so a test with several presses
    // sees the sum.
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    int checks = 0;

protected:
    // These overrides only count and do not call the base versions.
    void topReached() override { ++top; }
    void bottomReached() override { ++bottom; }
    void leftReached() override { ++left; }
    void rightReached() override { ++right; }
    void scrollCheck() override { ++checks; }

private:
    std::shared_ptr<platform::Shape> content_;
};

constexpr int kWidth = 640;
constexpr int kHeight = 960;

// A page of kWidth x kHeight on a headless stage with a virtual clock.
class ScrollableMovieFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops anything an earlier test left in the shared loop before the new host and page are
        // created.
        platform::FrameLoop::instance().reset();
        host = std::make_unique<platform::HeadlessHost>(kWidth, kHeight);
        page = std::make_shared<TestPage>();
        host->stage().addChild(page);
        page->init(kWidth, kHeight, kHeight, 1);
    }
    void TearDown() override {
        // The page goes before the host whose stage holds it, then leftover tweens are killed so
        // that none runs on into the next test.
        page.reset();
        host.reset();
        platform::Tween::killAll();
        platform::FrameLoop::instance().reset();
    }

    // A press at from, moves by (dx, dy) in `steps` equal steps 16 ms apart; no release.
    void press(platform::Point from, double dx, double dy, int steps = 5) {
        host->pointerDown(from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            host->advance(16);
            // Each position is computed from the starting point instead of being added up, so
            // rounding does not build up and the last move lands on the full distance: -49 in five
            // steps goes through -9.8 and ends at -49.
            host->pointerMove(from.x + dx * i / steps, from.y + dy * i / steps);
        }
    }
    void release(platform::Point at) { host->pointerUp(at.x, at.y); }
    double contentY() const { return page->points_mc->y(); }
    double contentX() const { return page->points_mc->x(); }

    // Declared before the page, so that the page would also be destroyed first if the members were
    // still set.
    std::unique_ptr<platform::HeadlessHost> host;
    std::shared_ptr<TestPage> page;
};

}  // namespace scrollabletest
