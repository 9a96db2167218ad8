#pragma once

#include "platform/display/Geometry.h"

namespace platform {

// How the hosts read the mouse wheel. Ctrl + wheel is the display tree's zoom gesture, one
// notch scaling by ZOOM_STEP. A plain wheel over the map view zooms the map, as a pinch does
// on a phone; only the drawn map view takes it, and not while a dialog covers everything.
class HostWheel {
public:
    static constexpr double ZOOM_STEP = 1.1;

    // Steps: wheel notches, positive away from the user (zooms in). Answers whether the map
    // view took them.
    static bool toMapView(const Point& stagePoint, double steps);
    // A pinch step (the scale since the last step; the headless host's zoom gesture) over the
    // drawn map view zooms it smoothly about that point. Answers whether the map view took it.
    static bool pinchMapView(const Point& stagePoint, double scale);
};

}  // namespace platform
