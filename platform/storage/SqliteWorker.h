#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/storage/SqliteDatabase.h"
#include "platform/time/FrameLoop.h"

namespace platform {

// A database used off the UI thread: one thread owns the connection and runs the posted work
// one job at a time, in order; each job's answer runs on the UI thread in a later frame.
class SqliteWorker {
public:
    // Runs on the worker thread; the connection is null until a job opens it.
    using Work = std::function<void(std::unique_ptr<SqliteDatabase>& database)>;
    // Runs on the UI thread once its work is done.
    using Done = std::function<void()>;

    SqliteWorker();
    // Waits for the job in hand; answers not yet delivered are dropped.
    ~SqliteWorker();
    SqliteWorker(const SqliteWorker&) = delete;
    SqliteWorker& operator=(const SqliteWorker&) = delete;

    void post(Work work, Done done);
    // Tests: every frame first waits for the work posted before it, so answers come in the
    // next frame, never later.
    static void setFramesWaitForWork(bool wait);

private:
    struct Job {
        Work work;
        Done done;
    };
    void run();
    void deliver();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Job> jobs_;
    std::deque<Done> answers_;
    std::size_t inHand_ = 0;
    bool stopping_ = false;
    FrameListenerId pump_ = 0;
    std::thread thread_;
};

}  // namespace platform
