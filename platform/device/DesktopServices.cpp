/*
 * Starts the desktop backends and registers them with Services. install() first claims the
 * instance channel: a secondary instance returns at once, while the others go on to create the
 * application and the services. With a stage, installDrawn() adds the dialogs, map view and text
 * inputs, and may supply the rating dialog that install() uses right afterwards. uninstall()
 * closes the channel and resets the services.
 */
#include "platform/device/DesktopServices.h"

#include <cstdio>
#include <memory>

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/DesktopAnalytics.h"
#include "platform/device/DesktopDeviceCalendar.h"
#include "platform/device/DesktopGeolocation.h"
#include "platform/device/DesktopUrlOpener.h"
#include "platform/device/DesktopWebView.h"
#include "platform/device/DialogEvent.h"
#include "platform/device/DialogServiceDesktop.h"
#include "platform/device/MapViewDesktop.h"
#include "platform/device/Services.h"
#include "platform/storage/CredentialStore.h"
#include "platform/time/FrameLoop.h"

namespace platform {

namespace {

// Holds the one channel of the process. The reference lets install() fill it and uninstall() empty
// it.
std::unique_ptr<InstanceChannel>& channel() {
    FrameLoop::instance();  // made first, so it outlives the channel at exit
    static std::unique_ptr<InstanceChannel> value;
    return value;
}

// The numbers follow the order of otherLabels in the alert below, Rate as 1 and Never as 2, so the
// two must change together. Any other index counts as Later, the answer that settles nothing for
// good.
DesktopRatingPrompt::Answer answerOf(int buttonIndex) {
    if (buttonIndex == 1) return DesktopRatingPrompt::Answer::Rate;
    if (buttonIndex == 2) return DesktopRatingPrompt::Answer::Never;
    return DesktopRatingPrompt::Answer::Later;
}

// The rating prompt as one of the drawn alerts: Later is the cancel button (Escape), Rate the
// first option (Enter).
DesktopRatingPrompt::DialogHook drawnRatingDialog(std::weak_ptr<DialogService> weakDialogs) {
    // Only weak pointers are captured: the listener is stored in the dialog service itself, and a
    // shared pointer there would keep the service alive through its own listener.
    return [weakDialogs](const std::string& title, const std::string& message,
                         DesktopRatingPrompt::AnswerCallback answer) {
        auto dialogs = weakDialogs.lock();
        if (!dialogs) return;
        // One prompt on screen at a time: a second would be answered by the first's closing.
        for (const auto& alert : dialogs->alerts())
            if (alert.id == DesktopServices::RATING_ALERT_ID) return;
        // The listener needs its own id to remove itself, but the id is known only once
        // addEventListener() returns. The shared cell is captured first and filled afterwards.
        auto listener = std::make_shared<ListenerId>(0);
        *listener = dialogs->addEventListener(
            DialogEvent::CLOSED, [weakDialogs, listener, answer](Event& event) {
                // The closing of any drawn alert arrives here, so those with another id are passed
                // over and the listener stays.
                const auto* closed = dynamic_cast<const DialogEvent*>(&event);
                if (!closed || closed->id() != DesktopServices::RATING_ALERT_ID) return;
                // Removed before answering, so this callback does not also hear the closing of a
                // later rating alert.
                if (auto owner = weakDialogs.lock())
                    owner->removeEventListener(DialogEvent::CLOSED, *listener);
                if (answer) answer(answerOf(closed->buttonIndex()));
            });
        DialogService::Alert alert;
        alert.id = DesktopServices::RATING_ALERT_ID;
        alert.title = title;
        alert.message = message;
        alert.cancelLabel = DesktopServices::LATER_LABEL;
        alert.otherLabels = {DesktopServices::RATE_LABEL, DesktopServices::NEVER_LABEL};
        // Shown only now that the listener is in place, so its closing cannot be missed.
        dialogs->showAlert(std::move(alert));
    };
}

// The dialogs, the text inputs and the map view, drawn on the host's stage.
void installDrawn(const DeviceSettings& settings, DesktopHooks& hooks) {
    const std::shared_ptr<Stage>& stage = hooks.stage;
    auto dialogs = std::make_shared<DialogServiceDesktop>(stage);
    Services::setDialogs(dialogs);
    auto mapView = std::make_shared<MapViewDesktop>(
        stage, MapTileCache::Settings{MapTileCache::defaultFolder()});
    mapView->setUserPosition(settings.position);
    Services::setMapView(mapView);
    // The maker is kept in Services, so it holds the stage weakly and does not prolong its life.
    // Once the stage is gone, lock() passes null to the text input.
    std::weak_ptr<Stage> weakStage = stage;
    Services::setTextInputMaker(
        [weakStage, clipboard = hooks.clipboardReader](TextInputLines lines) {
            return std::shared_ptr<TextInput>(
                std::make_shared<TextInputDesktop>(weakStage.lock(), lines, clipboard));
        });
    // A dialog supplied by the host takes precedence over the drawn one.
    if (!hooks.ratingDialog) hooks.ratingDialog = drawnRatingDialog(dialogs);
}

}  // namespace

InstanceChannel::Role DesktopServices::install(const DeviceSettings& settings, DesktopHooks hooks,
                                               std::filesystem::path socketPath) {
    const std::vector<std::string> startArguments = Application::linkArguments(settings.openLink);
    channel() = std::make_unique<InstanceChannel>(
        socketPath.empty() ? InstanceChannel::defaultSocketPath() : std::move(socketPath));
    // Settled before any service is created, so a secondary instance leaves Services untouched.
    const InstanceChannel::Role role = channel()->claim(startArguments);
    if (role == InstanceChannel::Role::Secondary) {
        channel().reset();
        return role;
    }
    // Only a warning: the installation goes on, and the caller can tell from the returned role.
    if (role == InstanceChannel::Role::Unavailable)
        Log::warning("cannot reach or become the running instance");

    // Logged after the claim, so a secondary instance does not repeat them.
    for (const auto& warning : settings.warnings)
        Log::warning(warning);

    auto application = std::make_shared<Application>(settings.installedVersion);
    std::weak_ptr<Application> weakApplication = application;
    // The channel outlives this function, so its receiver holds the application weakly; arguments
    // that arrive after the application is gone are dropped.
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
    // Must come before the rating prompt is built, since it may fill hooks.ratingDialog, and
    // before the clipboard and notice hooks are moved out below.
    if (hooks.stage) installDrawn(settings, hooks);
    Services::setShareSheet(std::make_shared<DesktopShareSheet>(std::move(hooks.clipboardWriter),
                                                                std::move(hooks.notice)));
    Services::setRating(std::make_shared<DesktopRatingPrompt>(std::move(hooks.ratingDialog)));
    // The empty file selects the default log in app storage; an empty endpoint means lines are
    // only written there.
    Services::setAnalytics(std::make_shared<DesktopAnalytics>(
        DesktopAnalytics::Settings{{}, settings.analyticsEndpoint}));

    // All three sources get their own copy of these settings and differ only in their kind, so a
    // chooser replaced later in one does not affect the others.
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
    // The channel goes first, so no start arguments come in through it while the services are
    // being replaced.
    channel().reset();
    Services::reset();
}

}  // namespace platform
