/*
 * Keeps focus and minimising as two separate flags, folds each change into one of them and then
 * reports the combined state to the installed application.
 */
#include "platform/host/ForegroundTracker.h"

#include "platform/device/Application.h"
#include "platform/device/Services.h"

namespace platform {

void ForegroundTracker::apply(WindowChange change) {
    switch (change) {
        case WindowChange::FocusGained:
            focused_ = true;
            break;
        case WindowChange::FocusLost:
            focused_ = false;
            break;
        case WindowChange::Minimised:
            minimised_ = true;
            break;
        case WindowChange::Restored:
            minimised_ = false;
            break;
    }
    // The application reports only real changes, so repeating the state is harmless.
    auto application = Services::application();
    // Both flags count: focus gained while still minimised reports deactivate, and activate
    // follows only at Restored.
    if (inForeground())
        application->activate();
    else
        application->deactivate();
}

}  // namespace platform
