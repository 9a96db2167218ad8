// The program: starts the app in a window, or on the headless host for a snapshot.
//   --server URL       replaces the configuration's server address
//   --headless         the headless host instead of a window
//   --snapshot FILE    with --headless: start up, run until Home is on screen (or a few seconds
//                      have passed), write the PNG and exit
//   --open URL         a link that opens the app
//   --position LAT,LNG the device's position
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "main/DeploymentSettings.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "main/lx/PageId.h"
#include "main/lx/ShellClasses.h"
#include "platform/data/AppPackage.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceSettings.h"
#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowHost.h"
#include "platform/time/FrameLoop.h"

namespace {

constexpr int kStageWidth = 640;
constexpr int kStageHeight = 1136;
// How long a snapshot run waits for Home at most.
constexpr double kSnapshotLimitMs = 8000;
// The top bar's slide-in after Home has arrived.
constexpr double kSettleMs = 500;

struct Options {
    std::string server;
    bool headless = false;
    std::string snapshot;
    std::vector<std::string> deviceArguments;
    std::string problem;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        auto value = [&](const char* name) -> std::string {
            const std::string prefix = std::string(name) + "=";
            if (argument.compare(0, prefix.size(), prefix) == 0) {
                return argument.substr(prefix.size());
            }
            if (index + 1 < argc) return argv[++index];
            options.problem = std::string(name) + " needs a value";
            return {};
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument.rfind("--server", 0) == 0) {
            options.server = value("--server");
        } else if (argument.rfind("--snapshot", 0) == 0) {
            options.snapshot = value("--snapshot");
        } else {
            options.deviceArguments.push_back(argument);
        }
    }
    return options;
}

std::shared_ptr<IndexLX> buildDocument() {
    platform::DesignLibrary& library = platform::DesignLibrary::instance();
    ShellClasses::registerAll(library);
    const auto report = library.loadFolder(platform::AppPackage::instance().root() / "design");
    for (const std::string& error : report.errors)
        std::fprintf(stderr, "design: %s\n", error.c_str());
    ShellClasses::addMissingSymbols(library);
    auto document = library.build<IndexLX>("IndexLX");
    if (!document) {
        // Without the shell's design the app still starts, with plain parts.
        document = std::make_shared<IndexLX>();
        document->onDesignBuilt();
    }
    return document;
}

bool homeIsOn(const IndexLX& document) {
    const auto& controller = document.controller();
    return controller && controller->hscroll() == PageId::HOME && !controller->hscrolling();
}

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

int runHeadless(const Options& options, const platform::DeviceSettings& device) {
    platform::HeadlessHost host(kStageWidth, kStageHeight);
    platform::HeadlessServices services = host.installServices(device.installedVersion);
    if (!device.openLink.empty()) {
        services.application->invoke(platform::Application::linkArguments(device.openLink));
    }
    std::unique_ptr<FixedPositionFeed> positionFeed;
    if (device.position) {
        positionFeed = std::make_unique<FixedPositionFeed>(services.geolocation, *device.position);
    }
    IndexLX::SCREEN_WIDTH = kStageWidth;
    IndexLX::SCREEN_HEIGHT = kStageHeight;
    auto document = buildDocument();
    host.stage().addChild(document);
    if (options.snapshot.empty()) {
        host.advance(kSnapshotLimitMs);
        return document->startStage() == IndexLX::Stage::Started ? 0 : 1;
    }
    double waited = 0;
    while (waited < kSnapshotLimitMs && !homeIsOn(*document)) {
        host.step();
        waited += platform::HeadlessHost::FRAME_MS;
    }
    host.advance(kSettleMs);
    if (document->startStage() == IndexLX::Stage::ConfigurationFailed) {
        std::fprintf(stderr, "easelry: %s\n", document->startError().c_str());
    }
    if (!host.snapshot(options.snapshot)) {
        std::fprintf(stderr, "easelry: cannot write %s\n", options.snapshot.c_str());
        return 1;
    }
    return 0;
}

int runWindow(const platform::DeviceSettings& device) {
    platform::WindowHost host(kStageWidth, kStageHeight, "Easelry");
    if (!host.isOpen()) {
        std::fprintf(stderr, "easelry: no window (%s); try --headless --snapshot FILE\n",
                     host.error().c_str());
        return 1;
    }
    if (host.installServices(device) == platform::InstanceChannel::Role::Secondary) {
        // Another instance runs already and has been handed the arguments.
        return 0;
    }
    IndexLX::SCREEN_WIDTH = kStageWidth;
    IndexLX::SCREEN_HEIGHT = kStageHeight;
    host.stage().addChild(buildDocument());
    host.run();
    // The host puts the services back when it goes.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    if (!options.problem.empty()) {
        std::fprintf(stderr, "easelry: %s\n", options.problem.c_str());
        return 2;
    }
    platform::DeviceSettings device =
        platform::DeviceSettings::fromCommandLine(options.deviceArguments);
    for (const std::string& warning : device.warnings) {
        std::fprintf(stderr, "easelry: %s\n", warning.c_str());
    }
    DeploymentSettings deployment = DeploymentSettings::load(DeploymentSettings::defaultPath());
    for (const std::string& warning : deployment.warnings) {
        std::fprintf(stderr, "easelry: %s\n", warning.c_str());
    }
    DeploymentSettings::setCurrent(std::move(deployment));
    if (!options.server.empty()) IndexLX::SERVER_OVERRIDE = options.server;
    return options.headless ? runHeadless(options, device) : runWindow(device);
}
