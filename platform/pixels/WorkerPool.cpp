/*
 * Runs posted jobs on a fixed set of threads that share one queue under one mutex. post() queues a
 * job and wakes a thread; run() takes jobs from the front and calls them with the mutex released.
 * Jobs that have left the queue are counted in running_, so busy() and waitIdle() still see them.
 */
#include "platform/pixels/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace platform {

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    {
        // The flag changes under the mutex, so a thread between testing the wait condition and
        // falling asleep can't miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

unsigned WorkerPool::threadsFor(unsigned cores) {
    if (cores == 0) cores = 2;
    return std::clamp(cores - 1, 1u, MAX_PICTURE_THREADS);
}

WorkerPool& WorkerPool::pictures() {
    static WorkerPool pool(threadsFor(std::thread::hardware_concurrency()));
    return pool;
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping drops what has not started: its results would have no one to go to.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Counted in the same locked section as the pop, or waitIdle() could report idle just
            // before the job starts.
            ++running_;
        }
        job();
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
}

std::size_t WorkerPool::busy() {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_;
}

bool WorkerPool::waitIdle(int timeoutMs) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                          [this] { return jobs_.empty() && running_ == 0; });
}

}  // namespace platform
