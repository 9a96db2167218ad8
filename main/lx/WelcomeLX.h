#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInOverlay.h"
#include "platform/display/Geometry.h"

// Stand-in of the photo road's message bubble: keeps its state and camera marker position, and
// records its calls.
class WelcomeLX : public StandInOverlay {
public:
    WelcomeLX();

    void resizeMe(double width, double height, double scale);
    void setCameraPosition(double x, double y);
    std::string state;
    const platform::Point& cameraPosition() const { return camera_; }

private:
    platform::Point camera_;
};
