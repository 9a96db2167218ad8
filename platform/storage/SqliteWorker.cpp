#include "platform/storage/SqliteWorker.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> framesWait{false};
}

void SqliteWorker::setFramesWaitForWork(bool wait) {
    framesWait.store(wait);
}

SqliteWorker::SqliteWorker() : thread_([this] { run(); }) {}

SqliteWorker::~SqliteWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
    FrameLoop::instance().removeEnterFrame(pump_);
}

void SqliteWorker::post(Work work, Done done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(work), std::move(done)});
        ++inHand_;
    }
    wake_.notify_one();
    FrameLoop& loop = FrameLoop::instance();
    if (!loop.hasEnterFrame(pump_))
        pump_ = loop.addEnterFrame([this] { deliver(); }, FrameLoop::Phase::Pump);
}

void SqliteWorker::run() {
    std::unique_ptr<SqliteDatabase> database;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job.work(database);
        lock.lock();
        answers_.push_back(std::move(job.done));
        --inHand_;
        finished_.notify_all();
    }
    lock.unlock();
    // The connection closes on the thread that used it.
    database.reset();
}

void SqliteWorker::deliver() {
    std::deque<Done> ready;
    {
        std::unique_lock lock(mutex_);
        if (framesWait.load()) finished_.wait(lock, [this] { return inHand_ == 0; });
        ready.swap(answers_);
    }
    // An answer may post more work or even end this worker's owner: nothing of this object is
    // touched after the first answer runs unless it was taken out before.
    for (Done& done : ready)
        if (done) done();
}

}  // namespace platform
