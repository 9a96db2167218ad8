#include "platform/device/DesktopServices.h"

#include <cstdio>
#include <memory>

#include "platform/device/Application.h"
#include "platform/device/DesktopAnalytics.h"
#include "platform/device/DesktopDeviceCalendar.h"
#include "platform/device/DesktopGeolocation.h"
#include "platform/device/DesktopUrlOpener.h"
#include "platform/device/DesktopWebView.h"
#include "platform/device/Services.h"
#include "platform/storage/CredentialStore.h"
#include "platform/time/FrameLoop.h"

namespace platform {

namespace {

std::unique_ptr<InstanceChannel>& channel() {
    FrameLoop::instance();  // made first, so it outlives the channel at exit
    static std::unique_ptr<InstanceChannel> value;
    return value;
}

}  // namespace

InstanceChannel::Role DesktopServices::install(const DeviceSettings& settings, DesktopHooks hooks,
                                               std::filesystem::path socketPath) {
    const std::vector<std::string> startArguments = Application::linkArguments(settings.openLink);
    channel() = std::make_unique<InstanceChannel>(
        socketPath.empty() ? InstanceChannel::defaultSocketPath() : std::move(socketPath));
    const InstanceChannel::Role role = channel()->claim(startArguments);
    if (role == InstanceChannel::Role::Secondary) {
        channel().reset();
        return role;
    }
    if (role == InstanceChannel::Role::Unavailable)
        std::fprintf(stderr, "easelry: cannot reach or become the running instance\n");

    for (const auto& warning : settings.warnings)
        std::fprintf(stderr, "easelry: %s\n", warning.c_str());

    auto application = std::make_shared<Application>(settings.installedVersion);
    std::weak_ptr<Application> weakApplication = application;
    channel()->setReceiver([weakApplication](std::vector<std::string> arguments) {
        if (auto application = weakApplication.lock()) application->invoke(std::move(arguments));
    });
    application->invoke(startArguments);
    Services::setApplication(application);

    Services::setUrlOpener(std::make_shared<DesktopUrlOpener>());
    Services::setWebView(std::make_shared<DesktopWebView>());
    Services::setCredentials(CredentialStore::openDesktop());
    Services::setGeolocation(std::make_shared<DesktopGeolocation>(settings.position));
    Services::setCalendar(std::make_shared<DesktopDeviceCalendar>());
    Services::setShareSheet(
        std::make_shared<DesktopShareSheet>(std::move(hooks.clipboard), std::move(hooks.notice)));
    Services::setRating(std::make_shared<DesktopRatingPrompt>(std::move(hooks.ratingDialog)));
    Services::setAnalytics(std::make_shared<DesktopAnalytics>(
        DesktopAnalytics::Settings{{}, settings.analyticsEndpoint}));

    const DesktopPhotoSource::Settings photos{settings.photoFile, settings.photoFolder,
                                              hooks.chooser};
    Services::setCamera(std::make_shared<DesktopPhotoSource>(PhotoSource::Kind::Camera, photos));
    Services::setPhotoRoll(
        std::make_shared<DesktopPhotoSource>(PhotoSource::Kind::PhotoRoll, photos));
    Services::setFileBrowser(
        std::make_shared<DesktopPhotoSource>(PhotoSource::Kind::FileBrowser, photos));
    return role;
}

void DesktopServices::uninstall() {
    channel().reset();
    Services::reset();
}

}  // namespace platform
