#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One step of a scripted run, as read from its line.
struct ScriptStep {
    enum class Kind {
        Wait,
        WaitFor,
        Tap,
        TapText,
        Drag,
        Throw,
        Type,
        Key,
        ExpectText,
        ExpectNoText,
        ExpectPage,
        ExpectStored,
        Snapshot,
        Photo,
        Link,
        Relaunch,
        LogIn,
        Release,
        ExpectHeld,
    };

    Kind kind = Kind::Wait;
    int line = 0;
    // The line as written, without surrounding blanks.
    std::string source;
    // Times in virtual milliseconds and coordinates in stage units, in the order written; for
    // expect-held, the count.
    std::vector<double> numbers;
    // The text, key, page, file, picture or server route the step names.
    std::string text;
    // For a snapshot: the reference picture it must match (empty for none).
    std::string reference;
    // For expect-stored: the file, relative to the app's storage folder.
    std::string file;
    // For a log-in (text holds the e-mail).
    std::string password;
};

// A script of a run: what the server and the device are set to, then the steps, one a line.
// `#` starts a comment line. Setting lines (open, position, today, request-time-out, reset,
// inject, quiet-arrival) come before the first step.
struct Script {
    struct Control {
        // "reset", "inject" (body: the fault as JSON) or "quiet-arrival" (the faults that keep
        // the arrival's windows away, which the app's side knows).
        std::string route;
        std::string body;
        int line = 0;
    };

    std::filesystem::path path;
    std::optional<std::string> openLink;
    std::optional<std::string> position;
    // "today YYYY-MM-DD": the device's clock stands at noon of that day (local time), so that
    // what depends on the weekday does not depend on the day the run is made.
    struct Day {
        int year = 0;
        int month = 0;
        int day = 0;
    };
    std::optional<Day> today;
    // "request-time-out MS": the limit on every request of the run, for a server that leaves a
    // request hanging (a frame waits that time-out out in real time).
    std::optional<long> requestTimeoutMs;
    std::vector<Control> controls;
    std::vector<ScriptStep> steps;

    // The folder that photos and references are found from: the script's own.
    std::filesystem::path folder() const { return path.parent_path(); }

    static constexpr double WAIT_FOR_DEFAULT_MS = 5000;

    // Reads and checks every line; on a problem answers nothing and says why in error
    // ("FILE:LINE: ...").
    static std::optional<Script> read(const std::filesystem::path& path, std::string& error);
    static std::optional<Script> parse(const std::string& text, const std::filesystem::path& path,
                                       std::string& error);
};

}  // namespace platform
