#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A few threads for picture work (decoding, reducing, cropping) away from the UI thread. Jobs
// touch only what they are given; their results go back to the UI thread through the code
// that posted them.
class WorkerPool {
public:
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The pool for pictures: threadsFor(the machine's cores).
    static WorkerPool& pictures();
    // One thread per core, the UI thread's own excepted, at least one and at most
    // MAX_PICTURE_THREADS: past that a screenful of pictures comes no sooner, and each thread
    // holds a picture's memory while it works. Zero cores (unknown) counts as two.
    static unsigned threadsFor(unsigned cores);
    static constexpr unsigned MAX_PICTURE_THREADS = 8;

    void post(std::function<void()> job);
    // Blocks until no job is queued or running, at most `timeoutMs`; true when idle. Scripted
    // runs call it before each frame, so a picture's arrival does not depend on machine load.
    bool waitIdle(int timeoutMs);
    // Jobs queued or running now.
    std::size_t busy();
    unsigned threadCount() const { return static_cast<unsigned>(threads_.size()); }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    unsigned running_ = 0;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform
