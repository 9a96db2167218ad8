#pragma once

#include <vector>

#include "platform/device/MapView.h"

namespace platform {

// A map view for tests: records the rectangles it was given and lets the test fire the view's
// reports and the user's taps. Nothing is reported by itself.
class MapViewHeadless final : public MapView {
public:
    bool isSupported() const override { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }

    void fireCreated() { reportCreated(); }
    void fireLoadComplete() { reportLoadComplete(); }
    // The user taps a marker (its info window opens); false for an unknown marker.
    bool tapMarker(int markerId) { return openInfoWindowOf(markerId); }
    // The user taps the open info window; false when none is open.
    bool tapInfoWindow() { return MapView::tapInfoWindow(); }
    void tapMap() { closeInfoWindow(); }
    // The user pinches or scrolls the camera.
    void moveCameraByUser(const Camera& camera) { moveCamera(camera); }

    const std::vector<Rect>& layouts() const { return layouts_; }
    int displayOrderPreparations() const { return preparations_; }

private:
    void created() override { layouts_.push_back(rect()); }
    void placed() override { layouts_.push_back(rect()); }
    void raised() override { ++preparations_; }

    bool supported_ = true;
    std::vector<Rect> layouts_;
    int preparations_ = 0;
};

}  // namespace platform
