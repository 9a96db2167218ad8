/*
 * Checks that a headless frame waits in real time for background picture jobs while the virtual
 * clock moves by one frame at most. A job runs on the shared worker pool, the host steps, and the
 * test looks at what the frame saw or at the timeout it threw.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/host/HeadlessHost.h"
#include "platform/pixels/WorkerPool.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

class HeadlessSettle : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::instance().reset(); }
    void TearDown() override {
        // The limit is static, so a value set by one test would otherwise carry over to the next.
        HeadlessHost::setSettleLimitMs(0);
        FrameLoop::instance().reset();
    }

    HeadlessHost host{100, 100};
};

// A picture job that takes long in real time has ended before the next frame, and the clock
// still moves by the frame alone.
TEST_F(HeadlessSettle, ASlowPictureJobEndsBeforeTheNextFrame) {
    // The job holds its own reference, so the flag outlives the test body if need be.
    auto done = std::make_shared<std::atomic<bool>>(false);
    WorkerPool::pictures().post([done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done->store(true);
    });
    bool doneAtFrame = false;
    FrameLoop::instance().addEnterFrame([&] { doneAtFrame = done->load(); });
    const double start = host.nowMs();
    host.step();
    EXPECT_TRUE(doneAtFrame);
    EXPECT_DOUBLE_EQ(host.nowMs() - start, HeadlessHost::FRAME_MS);
}

TEST_F(HeadlessSettle, AFrameThatWaitsPastTheLimitSaysWhatIsBusy) {
    HeadlessHost::setSettleLimitMs(20);
    auto go = std::make_shared<std::atomic<bool>>(false);
    WorkerPool::pictures().post([go] {
        while (!go->load())
            std::this_thread::yield();
    });
    const double start = host.nowMs();
    std::string message;
    try {
        host.step();
    } catch (const HeadlessHost::SettleTimeout& busy) {
        message = busy.what();
    }
    // Releases the job before any assertion can end the test; otherwise its loop would keep a
    // shared worker busy for good.
    go->store(true);
    ASSERT_TRUE(WorkerPool::pictures().waitIdle(10000));
    EXPECT_EQ(message, "after 20 ms of real time a frame still waits for 1 picture job(s).");
    EXPECT_DOUBLE_EQ(host.nowMs(), start) << "the clock did not move";
}

}  // namespace
