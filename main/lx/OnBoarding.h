#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInOverlay.h"
#include "platform/display/InputEvents.h"

// Stand-in of the first-launch carousel: its skip control reports "point-select" {}; records its
// calls.
class OnBoarding : public StandInOverlay {
public:
    OnBoarding();

    void destroy() {
        record("destroy");
        removeEventListener(platform::PointerEvent::UP, pressListener_);
    }
    // The skip control (or the end of the carousel).
    void skip();

private:
    platform::ListenerId pressListener_ = 0;
};
