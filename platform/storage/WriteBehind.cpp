/*
 * Queues whole-file writes and makes them on one detached thread, which the first post starts. One
 * mutex guards the queue, the job in hand and the flags; the thread lets go of it while it sleeps
 * or writes, so pending() does not wait on the disk. wake_ announces new jobs, and idle_ tells
 * drain() and close() that nothing is queued or being written.
 */
#include "platform/storage/WriteBehind.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Log.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/AtomicFile.h"

namespace platform {

namespace {

struct Job {
    std::filesystem::path path;
    std::string contents;
};

// A failed write is logged and dropped, not tried again.
void writeNow(const Job& job) {
    if (AppStorage::ensureFolder(job.path.parent_path()) && AtomicFile::write(job.path, job.contents))
        return;
    Log::warning("cannot write " + job.path.string());
}

// Never destroyed, so a static that writes while the process ends still finds it.
class Queue {
public:
    static Queue& instance() {
        static auto* queue = new Queue();
        return *queue;
    }

    void post(Job job) {
        std::unique_lock lock(mutex_);
        if (closed_) {
            lock.unlock();
            writeNow(job);
            return;
        }
        if (!started_) {
            started_ = true;
            std::atexit([] { Queue::instance().close(); });
            std::thread([this] { run(); }).detach();
        }
        jobs_.push_back(std::move(job));
        wake_.notify_one();
    }

    std::optional<std::string> pending(const std::filesystem::path& path) {
        std::lock_guard lock(mutex_);
        // The newest job is looked at first: with A and then B queued for one path, the file will
        // end up holding B. The job being written is older than any queued one, so it comes last.
        for (auto job = jobs_.rbegin(); job != jobs_.rend(); ++job)
            if (job->path == path) return job->contents;
        if (writing_ && current_.path == path) return current_.contents;
        return std::nullopt;
    }

    void drain() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !writing_; });
    }

private:
    void close() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !writing_; });
        // Set under the same lock as the idle check, so no job can slip into the queue in between
        // and be lost at exit.
        closed_ = true;
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !jobs_.empty(); });
            current_ = std::move(jobs_.front());
            jobs_.pop_front();
            writing_ = true;
            lock.unlock();
            // Reading current_ without the lock works because only this thread changes it, and
            // only while holding the lock.
            writeNow(current_);
            lock.lock();
            writing_ = false;
            current_ = {};
            if (jobs_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    Job current_;  // the one being written, while writing_
    bool writing_ = false;
    bool started_ = false;
    bool closed_ = false;
};

}  // namespace

void WriteBehind::post(std::filesystem::path path, std::string contents) {
    Queue::instance().post({std::move(path), std::move(contents)});
}

std::optional<std::string> WriteBehind::pending(const std::filesystem::path& path) {
    return Queue::instance().pending(path);
}

void WriteBehind::drain() {
    Queue::instance().drain();
}

}  // namespace platform
