#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

// The process's log: one line per call, with a level. Lines go to stderr as "easelry: ...",
// those below the threshold (Info unless EASELRY_LOG=debug) are dropped. Callers never pass a
// secret: tokens and passwords are hidden before a line is made (HttpLogRedactor). Safe from any
// thread.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void write(LogLevel level, const std::string& line);
    static void debug(const std::string& line) { write(LogLevel::Debug, line); }
    static void info(const std::string& line) { write(LogLevel::Info, line); }
    static void warning(const std::string& line) { write(LogLevel::Warning, line); }
    static void error(const std::string& line) { write(LogLevel::Error, line); }

    static LogLevel threshold();
    static void setThreshold(LogLevel level);
    // Whether a line of that level would be kept (to skip building costly lines).
    static bool enabled(LogLevel level) { return level >= threshold(); }

    // Replaces stderr as where lines go; an empty sink restores stderr.
    static void setSink(Sink sink);

    static const char* levelName(LogLevel level);
};

// What was logged while it lives, instead of stderr (for tests). Captures nest: the newest wins
// and the one before comes back when it goes.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(LogLevel threshold = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    // Whether a line of that level or above holds the text.
    bool holds(const std::string& text, LogLevel atLeast = LogLevel::Debug) const;

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    LogLevel previousThreshold_;
};

}  // namespace platform
