// The program: the app in a window, or on the headless host for a snapshot or a scripted run.
// `easelry --help` lists the options.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "main/DeploymentSettings.h"
#include "main/entry/AppStart.h"
#include "main/entry/CommandLine.h"
#include "main/entry/DemoControl.h"
#include "main/entry/HeadlessRun.h"
#include "main/lx/IndexLX.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceSettings.h"
#include "platform/host/Script.h"
#include "platform/host/WindowHost.h"
#include "platform/net/HttpClient.h"
#include "platform/time/Random.h"
#include "platform/time/WallClock.h"

namespace {

// A variable that is set but empty counts as missing. SDL_VIDEODRIVER is accepted as well, since
// SDL can be told to use a driver that needs neither X11 nor Wayland.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Answers the exit status: 1 when no window could be opened, 0 after a normal run and also when
// another instance took over.
int runWindow(const platform::DeviceSettings& device) {
    platform::WindowHost host(AppStart::STAGE_WIDTH, AppStart::STAGE_HEIGHT, "Easelry");
    if (!host.isOpen()) {
        platform::Log::error("no window (" + host.error() + "); try --headless --snapshot FILE");
        return 1;
    }
    // Comes before the document is built, so a second instance leaves without having made any
    // page.
    if (host.installServices(device) == platform::InstanceChannel::Role::Secondary) {
        // Another instance runs already and has been handed the arguments.
        return 0;
    }
    host.stage().addChild(AppStart::buildDocument());
    host.run();
    // The host puts the services back when it goes.
    return 0;
}

// The device arguments a script sets, before the command line's, which win.
std::vector<std::string> deviceArguments(const CommandLine& options,
                                         const std::optional<platform::Script>& script) {
    std::vector<std::string> arguments;
    // A resumed step is a later launch of the same script; giving it the link again would open it
    // a second time.
    if (script && script->openLink && options.resumeStep == 0) {
        arguments.insert(arguments.end(), {"--open", *script->openLink});
    }
    if (script && script->position)
        arguments.insert(arguments.end(), {"--position", *script->position});
    // Appended last, because the order of the list is what lets the command line win over the
    // script.
    arguments.insert(arguments.end(), options.deviceArguments.begin(),
                     options.deviceArguments.end());
    return arguments;
}

}  // namespace

// Exit status 2 stands for a command line or script that can't be used, 1 for a display, window or
// demo control that failed. The script is read before the device settings, since it adds arguments
// to them, and the settings are in place before any host starts.
int main(int argc, char** argv) {
    const CommandLine options = CommandLine::parse(argc, argv);
    if (options.help) {
        std::printf("%s\n\n%s", CommandLine::usageLine(), CommandLine::helpText());
        return 0;
    }
    if (!options.problem.empty()) {
        platform::Log::error(options.problem + "\n" + CommandLine::usageLine());
        return 2;
    }
    if (!options.headless && !hasDisplay()) {
        platform::Log::error(
            "no display to open a window on (DISPLAY is not set); use --headless --snapshot FILE");
        return 1;
    }
    std::optional<platform::Script> script;
    if (!options.script.empty()) {
        std::string error;
        script = platform::Script::read(options.script, error);
        if (!script) {
            platform::Log::error(error);
            return 2;
        }
        // A scripted run draws the same numbers every time, so that its pictures can be held
        // against references.
        auto engine = std::make_shared<std::mt19937_64>(20261226);
        // The lambda shares the engine through a pointer, so a copy of it continues the sequence
        // instead of starting it again.
        platform::Random::setSource(
            [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); });
        // Without a day in the script the clock is left alone; with one, the run takes place at
        // midday of that day.
        if (script->today) {
            platform::WallClock::setNowOverride(platform::WallClock::fromLocal(
                script->today->year, script->today->month, script->today->day, 12));
        }
    }
    platform::DeviceSettings device =
        platform::DeviceSettings::fromCommandLine(deviceArguments(options, script));
    for (const std::string& warning : device.warnings) {
        platform::Log::warning(warning);
    }
    DeploymentSettings deployment = DeploymentSettings::load(DeploymentSettings::defaultPath());
    // Logged before the settings are moved away below, which takes the warnings with them.
    for (const std::string& warning : deployment.warnings) {
        platform::Log::warning(warning);
    }
    DeploymentSettings::setCurrent(std::move(deployment));
    if (platform::Log::enabled(platform::LogLevel::Debug)) {
        // Requests with their tokens and passwords already hidden.
        platform::HttpClient::instance().setLogHook(
            [](const std::string& line) { platform::Log::debug("http: " + line); });
    }
    // Set ahead of both kinds of run, so a window uses the named server as well.
    if (!options.server.empty()) IndexLX::SERVER_OVERRIDE = options.server;
    if (!options.headless) return runWindow(device);
    // Past this line the script is known to be present, which the dereferences below rely on.
    if (!script) return HeadlessRun::snapshot(options, device);
    // Controls are sent at the first launch; repeating them at a resumed step would disturb the
    // server in the middle of the run.
    if (options.resumeStep == 0) {
        if (!script->controls.empty() && options.server.empty()) {
            platform::Log::error(options.script + ": reset and inject need --server");
            return 2;
        }
        // An empty answer means success; any other text is the reason for the failure.
        const std::string problem = sendDemoControls(options.server, script->controls);
        if (!problem.empty()) {
            platform::Log::error(options.script + ": " + problem);
            return 1;
        }
    }
    return HeadlessRun::script(options, device, *script, argc, argv);
}
