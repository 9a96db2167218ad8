#pragma once

#include <memory>

#include "main/Welcome.h"
#include "platform/display/Geometry.h"

// The message bubble as the art app places it: a half-transparent black back over the whole
// screen, the window a little above the state's design place, and a camera marker over the
// gallery home's camera button.
class WelcomeLX : public Welcome {
public:
    // The screen height of the design.
    static constexpr double DESIGN_HEIGHT = 1136;
    static constexpr double WINDOW_LIFT = 30;
    static constexpr double BACK_ALPHA = 0.5;

    void onDesignBuilt() override;
    void resizeMe(double width, double height, double scale) override;
    void setCameraPosition(double x, double y);

    std::shared_ptr<platform::DisplayObject> camera_mc;

private:
    double markerScale_ = 1;
};
