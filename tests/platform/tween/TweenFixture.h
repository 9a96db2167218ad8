#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Container.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

// The frame loop on a virtual clock that moves only when a test says so.
class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        loop().reset();
        loop().setClock(&clock);
    }
    void TearDown() override {
        loop().reset();
        loop().setClock(nullptr);
    }
    static platform::FrameLoop& loop() { return platform::FrameLoop::instance(); }

    // Moves the clock to an absolute time in seconds and runs one frame there.
    void frameAt(double seconds) {
        clock.set(seconds * 1000);
        loop().frame();
    }
    // Runs frames of frameMs until the clock has moved by seconds (the last one lands on it).
    void run(double seconds, double frameMs = 1000.0 / 60) {
        const double end = clock.nowMs() + seconds * 1000;
        while (clock.nowMs() < end) {
            clock.set(std::min(end, clock.nowMs() + frameMs));
            loop().frame();
        }
    }

    platform::VirtualClock clock;
    std::shared_ptr<platform::Container> target = std::make_shared<platform::Container>();
};
