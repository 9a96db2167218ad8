/*
 * Sends log lines to the newest sink on a stack, or to stderr when there is none. write() tests
 * the atomic threshold before it takes the lock, so a dropped line never waits for another
 * thread's. setSink() replaces the whole stack, while a LogCapture pushes its own sink and later
 * pops the top one and puts the threshold back.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// Exact match: an unset variable, or "DEBUG", means Info.
LogLevel startThreshold() {
    const char* value = std::getenv("EASELRY_LOG");
    return value && std::strcmp(value, "debug") == 0 ? LogLevel::Debug : LogLevel::Info;
}

// Set up at the first use, so the environment is read once and code running before main can log
// too.
std::atomic<LogLevel>& thresholdValue() {
    static std::atomic<LogLevel> level{startThreshold()};
    return level;
}

// Never destroyed: a static elsewhere may log while the process ends.
struct Sinks {
    std::mutex mutex;
    std::vector<Log::Sink> stack;
};

Sinks& sinks() {
    static auto* all = new Sinks();
    return *all;
}

void toStderr(LogLevel level, const std::string& line) {
    const char* prefix = "";
    if (level == LogLevel::Warning) prefix = "warning: ";
    if (level == LogLevel::Debug) prefix = "debug: ";
    std::fprintf(stderr, "easelry: %s%s\n", prefix, line.c_str());
}

}  // namespace

void Log::write(LogLevel level, const std::string& line) {
    if (!enabled(level)) return;
    Sinks& all = sinks();
    std::lock_guard lock(all.mutex);
    // The sink runs with the lock held, so it must not log a kept line or set a sink itself: one
    // thread can't lock a std::mutex twice.
    if (!all.stack.empty() && all.stack.back()) {
        all.stack.back()(level, line);
    } else {
        toStderr(level, line);
    }
}

LogLevel Log::threshold() {
    return thresholdValue().load();
}

void Log::setThreshold(LogLevel level) {
    thresholdValue().store(level);
}

void Log::setSink(Sink sink) {
    Sinks& all = sinks();
    std::lock_guard lock(all.mutex);
    all.stack.clear();
    // An empty sink is not stored; the empty stack is what leads back to stderr.
    if (sink) all.stack.push_back(std::move(sink));
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}

LogCapture::LogCapture(LogLevel threshold) : previousThreshold_(Log::threshold()) {
    Log::setThreshold(threshold);
    Sinks& all = sinks();
    std::lock_guard lock(all.mutex);
    all.stack.push_back([this](LogLevel level, const std::string& text) {
        std::lock_guard own(mutex_);
        lines_.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    {
        Sinks& all = sinks();
        // Waits for a write() in progress, so no thread is still inside this capture's sink when
        // it is freed. The newest entry is popped, so captures must end in reverse order.
        std::lock_guard lock(all.mutex);
        if (!all.stack.empty()) all.stack.pop_back();
    }
    Log::setThreshold(previousThreshold_);
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::holds(const std::string& text, LogLevel atLeast) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.level >= atLeast && line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace platform
