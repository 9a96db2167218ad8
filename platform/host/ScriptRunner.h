#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/Script.h"
#include "platform/host/VisibleText.h"

namespace platform {

class ScriptRunner;

// What a run needs from the app above the runtime.
struct ScriptHooks {
    // Whether the page a step names (a name or a number) is on screen; shown says which is.
    std::function<bool(const std::string& wanted, std::string& shown)> isPage;
    // Quits and starts again on the same storage, going on at the step; returns only when that
    // could not be done.
    std::function<void(std::size_t nextStep)> relaunch;
    // Logs in through the app's own forms with the runner's steps; answers a problem, or nothing.
    std::function<std::optional<std::string>(ScriptRunner& runner, const std::string& email,
                                             const std::string& password)>
        logIn;
    // Lets the server answer the requests it holds for a route (every held one for an empty
    // route); answers why it could not, or nothing.
    std::function<std::optional<std::string>(const std::string& route)> release;
    // How many requests the server holds now for a route (every held one for an empty route);
    // nothing when it cannot tell, with problem set.
    std::function<std::optional<std::size_t>(const std::string& route, std::string& problem)>
        heldCount;
};

// Carries out a script's steps on the headless host as a user would: taps, drags and typing,
// with the texts on screen as what is checked. Time is the host's virtual clock, which moves
// only by the steps' times: before each frame the host waits (in real time) for every answer
// but those the server holds until a `release` step.
class ScriptRunner {
public:
    ScriptRunner(HeadlessHost& host, HeadlessServices& services, const Script& script,
                 ScriptHooks hooks);

    // Runs the steps from `first` on: 0 when every one passed, 1 at the first that failed,
    // after printing the step, its line and the texts on screen.
    int run(std::size_t first = 0);

    // Every text that shows now: the tree's, the notice, the text inputs', then the dialogs'.
    std::vector<VisibleText> visibleTexts();

    // Moves time by ms, frame by frame, until `until` holds; answers whether it held.
    bool passTime(double ms, const std::function<bool()>& until = {});

    // Carries out one step written as a script line (not a relaunch), for a step that the app
    // makes of others; answers a problem, or nothing when it passed.
    std::optional<std::string> act(const std::string& line);
    // Whether a visible text shows text now.
    bool shows(const std::string& text) { return findText(text).has_value(); }

private:
    // Answers a problem, or nothing when the step passed; index is where the script goes on.
    std::optional<std::string> perform(const ScriptStep& step, std::size_t index);
    std::optional<std::string> tap(double x, double y);
    std::optional<std::string> tapText(const std::string& text);
    std::optional<std::string> drag(Point from, Point to, double durationMs, int moves);
    std::optional<std::string> key(const std::string& name);
    std::optional<std::string> snapshot(const ScriptStep& step);
    // The app storage's file holds the step's text.
    std::optional<std::string> expectStored(const ScriptStep& step);
    std::optional<VisibleText> findText(const std::string& text);
    bool dialogUp() const;
    // Hands a waiting photo to a camera or picker that was opened since the last frame.
    void deliverPhoto();
    void report(const ScriptStep& step, const std::string& problem);

    HeadlessHost& host_;
    HeadlessServices& services_;
    const Script& script_;
    ScriptHooks hooks_;
    std::optional<std::filesystem::path> photo_;
    std::vector<std::size_t> launchesSeen_;
};

}  // namespace platform
