#include "platform/pixels/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace platform {
namespace {

TEST(WorkerPoolTest, WaitIdleHoldsUntilTheRunningAndQueuedJobsAreDone) {
    WorkerPool pool(1);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> done{0};
    pool.post([gate, &done] {
        gate.wait();
        ++done;
    });
    pool.post([&done] { ++done; });

    EXPECT_FALSE(pool.waitIdle(20)) << "a job is still running";
    release.set_value();
    EXPECT_TRUE(pool.waitIdle(5000));
    EXPECT_EQ(done.load(), 2);
}

TEST(WorkerPoolTest, AnIdlePoolAnswersAtOnce) {
    WorkerPool pool(2);
    EXPECT_TRUE(pool.waitIdle(0));
}

}  // namespace
}  // namespace platform
