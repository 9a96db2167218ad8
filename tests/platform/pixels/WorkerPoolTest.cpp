/*
 * Checks that waiting for a worker pool to go idle covers running and queued jobs alike, that the
 * wait can run out, and that the thread count follows the core count up to a cap.
 */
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
    // With one thread this job blocks on the gate and holds the second in the queue, so the first
    // wait has to give up.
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

TEST(WorkerPoolTest, ThePicturePoolTakesEveryCoreButTheUiThreadsUpToItsCap) {
    EXPECT_EQ(WorkerPool::threadsFor(0), 1u) << "unknown: two cores";
    EXPECT_EQ(WorkerPool::threadsFor(1), 1u);
    EXPECT_EQ(WorkerPool::threadsFor(2), 1u);
    EXPECT_EQ(WorkerPool::threadsFor(4), 3u);
    EXPECT_EQ(WorkerPool::threadsFor(9), WorkerPool::MAX_PICTURE_THREADS);
    EXPECT_EQ(WorkerPool::threadsFor(64), WorkerPool::MAX_PICTURE_THREADS);
}

TEST(WorkerPoolTest, AnIdlePoolAnswersAtOnce) {
    WorkerPool pool(2);
    EXPECT_TRUE(pool.waitIdle(0));
}

}  // namespace
}  // namespace platform
