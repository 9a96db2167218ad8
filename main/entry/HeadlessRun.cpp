#include "main/entry/HeadlessRun.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "main/entry/AppStart.h"
#include "main/entry/PageNames.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/DesktopDeviceCalendar.h"
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/HeadlessServices.h"
#include "platform/device/MapViewDesktop.h"
#include "platform/device/Services.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptRunner.h"
#include "platform/host/TestServerControl.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/LocalStore.h"
#include "platform/storage/SqliteWorker.h"
#include "platform/time/FrameLoop.h"

namespace {

// How long a snapshot run waits for Home at most.
constexpr double kSnapshotLimitMs = 8000;
// The top bar's slide-in after Home has arrived.
constexpr double kSettleMs = 500;

// The headless locator reports only what is pushed: the fixed position is pushed at the locator's
// interval, as a device would, so the app hears it whenever it starts listening.
class FixedPositionFeed {
public:
    FixedPositionFeed(std::shared_ptr<platform::HeadlessGeolocation> locator,
                      platform::GeoPosition position)
        : locator_(std::move(locator)), position_(position) {
        schedule(platform::FrameLoop::instance().nowMs());
    }
    ~FixedPositionFeed() { platform::FrameLoop::instance().cancel(task_); }
    FixedPositionFeed(const FixedPositionFeed&) = delete;
    FixedPositionFeed& operator=(const FixedPositionFeed&) = delete;

private:
    void schedule(double dueMs) {
        task_ = platform::FrameLoop::instance().schedule(dueMs, [this] {
            const double now = platform::FrameLoop::instance().nowMs();
            schedule(now + locator_->requestedUpdateInterval());
            platform::GeoPosition fix = position_;
            fix.timestampMs = static_cast<std::int64_t>(now);
            locator_->pushPosition(fix);
        });
    }

    std::shared_ptr<platform::HeadlessGeolocation> locator_;
    platform::GeoPosition position_;
    platform::TaskId task_ = 0;
};

// The host, its services and the document, started as the program starts them.
struct HeadlessApp {
    explicit HeadlessApp(const platform::DeviceSettings& device)
        : services(host.installServices(device.installedVersion)) {
        // The database's answers come at the frame after their work, as the pictures' do.
        platform::SqliteWorker::setFramesWaitForWork(true);
        if (!device.openLink.empty()) {
            services.application->invoke(platform::Application::linkArguments(device.openLink));
        }
        // The map is drawn on the stage, as on the desktop, so snapshots show it.
        auto mapView = std::make_shared<platform::MapViewDesktop>(
            host.stagePointer(),
            platform::MapTileCache::Settings{platform::MapTileCache::defaultFolder()});
        mapView->setUserPosition(device.position);
        platform::Services::setMapView(mapView);
        if (device.position) {
            positionFeed =
                std::make_unique<FixedPositionFeed>(services.geolocation, *device.position);
        }
    }

    void start() {
        document = AppStart::buildDocument();
        host.stage().addChild(document);
    }

    platform::HeadlessHost host{AppStart::STAGE_WIDTH, AppStart::STAGE_HEIGHT};
    platform::HeadlessServices services;
    std::unique_ptr<FixedPositionFeed> positionFeed;
    std::shared_ptr<IndexLX> document;
};

bool isPage(const IndexLX& document, const std::string& wanted, std::string& shown) {
    const auto& controller = document.controller();
    const int page = controller ? controller->hscroll() : -1;
    shown = page < 0 ? "none yet" : pageName(page);
    if (controller && controller->hscrolling()) shown += ", still sliding";
    const auto number = pageNumber(wanted);
    if (!number) shown += "; no page is called \"" + wanted + "\"";
    return number && controller && *number == page && !controller->hscrolling();
}

// A journey's log-in, made of the taps and typing a user makes: the top bar's menu when the
// account page is not on screen, the registration form's log-in link on a first visit, then the
// e-mail, the password and the form's LOG IN. It ends as the form is sent: what the answer
// brings is the journey's to wait for.
std::optional<std::string> logInThroughForms(platform::ScriptRunner& runner,
                                             const IndexLX& document, const std::string& email,
                                             const std::string& password) {
    auto act = [&runner](std::initializer_list<std::string> lines) -> std::optional<std::string> {
        for (const auto& line : lines)
            if (auto problem = runner.act(line)) return problem;
        return std::nullopt;
    };
    std::string shown;
    if (!isPage(document, "register", shown)) {
        if (auto problem = act({"tap 590 48", "wait-for 1000 LOG IN"})) {
            if (runner.shows("LOG OUT")) return "a user is signed in already";
            return problem;
        }
        if (auto problem = act({"wait 800", "tap-text LOG IN", "wait 1200"})) return problem;
        if (!isPage(document, "register", shown))
            return "the menu's LOG IN left the page on screen at " + shown;
    }
    const std::string loginForm = "FORGOT PASSWORD?";
    if (!runner.shows(loginForm)) {
        if (auto problem = act({"tap-text LOG IN", "wait 700"})) return problem;
        if (!runner.shows(loginForm)) return "the account page shows no log-in form";
    }
    // The e-mail field, then the password field.
    return act({"tap 320 490", "type " + email, "tap 320 590", "type " + password,
                "tap-text LOG IN"});
}

// Quits as a phone app is quit (sent to the background, its stores written) and starts the
// program again in place with the same arguments, at the next step.
void relaunch(HeadlessApp& app, int argc, char** argv, std::size_t step) {
    app.services.application->deactivate();
    app.host.advance(platform::HeadlessHost::FRAME_MS);
    platform::LocalStore::flushAll();
    std::fflush(stdout);
    std::fflush(stderr);
    const auto arguments = CommandLine::relaunchArguments(argc, argv, static_cast<int>(step));
    std::vector<char*> pointers;
    for (const auto& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    execv("/proc/self/exe", pointers.data());
    platform::Log::error(std::string("cannot start again: ") + std::strerror(errno));
}

}  // namespace

int HeadlessRun::snapshot(const CommandLine& options, const platform::DeviceSettings& device) {
    HeadlessApp app(device);
    app.start();
    if (options.snapshot.empty()) {
        app.host.advance(kSnapshotLimitMs);
        return app.document->startStage() == IndexLX::Stage::Started ? 0 : 1;
    }
    double waited = 0;
    while (waited < kSnapshotLimitMs && !AppStart::homeIsOn(*app.document)) {
        app.host.step();
        waited += platform::HeadlessHost::FRAME_MS;
    }
    app.host.advance(kSettleMs);
    if (app.document->startStage() == IndexLX::Stage::ConfigurationFailed) {
        platform::Log::error(app.document->startError());
    }
    if (!app.host.snapshot(options.snapshot)) {
        platform::Log::error("cannot write " + options.snapshot);
        return 1;
    }
    return 0;
}

int HeadlessRun::script(const CommandLine& options, const platform::DeviceSettings& device,
                        const platform::Script& script, int argc, char** argv) {
    HeadlessApp app(device);
    // As on the desktop: sharing copies to the clipboard and says so in a notice; a log-in's
    // password goes to the Secret Service when one answers on the session bus. Without one (a
    // journey has none) the app storage's credentials file takes no password, so a `relaunch`
    // finds the e-mail of the log-in but not its password. A calendar entry is written as a
    // file into the app storage, where a script can read it.
    platform::Services::setShareSheet(std::make_shared<platform::DesktopShareSheet>(
        app.host.clipboardWriter(), app.host.noticeHook()));
    platform::Services::setCredentials(platform::CredentialStore::openDesktop());
    platform::Services::setCalendar(std::make_shared<platform::DesktopDeviceCalendar>());
    if (script.requestTimeoutMs) {
        platform::HttpSettings settings = platform::HttpClient::instance().settings();
        settings.totalTimeoutMs = *script.requestTimeoutMs;
        platform::HttpClient::instance().setSettings(settings);
    }
    app.start();
    platform::ScriptHooks hooks;
    hooks.isPage = [&app](const std::string& wanted, std::string& shown) {
        return isPage(*app.document, wanted, shown);
    };
    hooks.relaunch = [&app, argc, argv](std::size_t step) { relaunch(app, argc, argv, step); };
    hooks.logIn = [&app](platform::ScriptRunner& runner, const std::string& email,
                         const std::string& password) {
        return logInThroughForms(runner, *app.document, email, password);
    };
    // The demo server lists the answers it holds, so frames do not wait for those.
    std::optional<int> watching;
    if (!options.server.empty()) {
        watching = platform::HeadlessHost::watchTestServer(options.server);
        hooks.release = [origin = platform::TestServerControl::origin(options.server)](
                            const std::string& route) -> std::optional<std::string> {
            std::string problem = platform::TestServerControl::release(origin, route);
            if (problem.empty()) return std::nullopt;
            return "release " + (route.empty() ? std::string("(every held answer)") : route) +
                   ": " + problem;
        };
        hooks.heldCount = [origin = platform::TestServerControl::origin(options.server)](
                              const std::string& route,
                              std::string& problem) -> std::optional<std::size_t> {
            const auto held = platform::TestServerControl::held(origin, problem);
            if (!held) return std::nullopt;
            std::size_t count = 0;
            for (const auto& entry : *held)
                if (route.empty() || entry.route == route) ++count;
            return count;
        };
    }
    platform::ScriptRunner runner(app.host, app.services, script, std::move(hooks));
    const int result = runner.run(static_cast<std::size_t>(options.resumeStep));
    if (watching) platform::HeadlessHost::removeHeldConnections(*watching);
    return result;
}
