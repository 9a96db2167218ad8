#pragma once

#include <memory>

#include "platform/device/DesktopPhotoSource.h"
#include "platform/device/DesktopRatingPrompt.h"
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/DeviceSettings.h"
#include "platform/device/InstanceChannel.h"
#include "platform/device/TextInputDesktop.h"

namespace platform {

class Stage;

// What the window host lends the desktop backends: the stage that the dialogs, the text inputs
// and the map view draw on, the clipboard, a short notice, a file chooser and a dialog for the
// rating prompt. Each may be left empty: without a stage those three stay headless, and
// without a rating dialog the prompt asks through the drawn dialogs when there is a stage.
struct DesktopHooks {
    std::shared_ptr<Stage> stage;
    TextInputDesktop::ClipboardReader clipboardReader;
    DesktopShareSheet::TextHook clipboardWriter;
    DesktopShareSheet::TextHook notice;
    DesktopPhotoSource::Chooser chooser;
    DesktopRatingPrompt::DialogHook ratingDialog;
};

// Puts the desktop backend of every service in place. First it settles which instance runs:
// when another instance of this user runs already, the start arguments go to it and nothing is
// installed (Secondary: the caller should quit). Otherwise the start invocation is queued on
// the application, with the --open link when there is one.
class DesktopServices {
public:
    // The id of the rating prompt's alert among the drawn dialogs. Listeners of the dialog
    // service hear its closing too, so it is negative, away from the app's own alert ids.
    static constexpr int RATING_ALERT_ID = -1;
    static constexpr const char* RATE_LABEL = "Rate now";
    static constexpr const char* LATER_LABEL = "Later";
    static constexpr const char* NEVER_LABEL = "No, thanks";

    static InstanceChannel::Role install(const DeviceSettings& settings, DesktopHooks hooks = {},
                                         std::filesystem::path socketPath = {});
    // Closes the instance channel and puts headless backends back.
    static void uninstall();
};

}  // namespace platform
