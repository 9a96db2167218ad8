/*
 * Hands wheel notches and pinch steps to the desktop map view unless a modal dialog is up. The
 * cast gives null when there is no map view or it is of another kind, and the answer is then
 * false.
 */
#include "platform/host/HostWheel.h"

#include <memory>

#include "platform/device/DialogService.h"
#include "platform/device/MapViewDesktop.h"
#include "platform/device/Services.h"

namespace platform {

bool HostWheel::toMapView(const Point& stagePoint, double steps) {
    if (Services::dialogs()->hasModal()) return false;
    auto mapView = std::dynamic_pointer_cast<MapViewDesktop>(Services::mapView());
    return mapView && mapView->wheel(stagePoint, steps);
}

bool HostWheel::pinchMapView(const Point& stagePoint, double scale) {
    if (Services::dialogs()->hasModal()) return false;
    auto mapView = std::dynamic_pointer_cast<MapViewDesktop>(Services::mapView());
    return mapView && mapView->pinch(stagePoint, scale);
}

}  // namespace platform
