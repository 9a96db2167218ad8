#pragma once

#include "platform/device/DesktopPhotoSource.h"
#include "platform/device/DesktopRatingPrompt.h"
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/DeviceSettings.h"
#include "platform/device/InstanceChannel.h"

namespace platform {

// What the window host lends the desktop backends: the clipboard, a short notice, its drawn
// file chooser and a dialog for the rating prompt. Each may be left empty.
struct DesktopHooks {
    DesktopShareSheet::TextHook clipboard;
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
    static InstanceChannel::Role install(const DeviceSettings& settings, DesktopHooks hooks = {},
                                         std::filesystem::path socketPath = {});
    // Closes the instance channel and puts headless backends back.
    static void uninstall();
};

}  // namespace platform
