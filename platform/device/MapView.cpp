/*
 * Keeps the map's state, from rectangle and visibility to markers and camera, apart from any
 * drawing. A setter that finds a real difference stores it and then calls the changed hook, which
 * a backend overrides to follow the state. Events go out after the state is stored, so listeners
 * read the new values. The backend in turn uses the protected methods to report what happened on
 * its side.
 */
#include "platform/device/MapView.h"

#include <algorithm>
#include <cmath>

#include "platform/device/MapViewProjection.h"
#include "platform/pixels/PixelData.h"

namespace platform {

namespace {
// Non-finite values are replaced first, since clamp would let a NaN through and a NaN camera would
// never compare equal in moveCamera. Longitude wraps to -180..180: 190 becomes -170.
MapView::Camera held(MapView::Camera camera) {
    if (!std::isfinite(camera.latitude)) camera.latitude = 0;
    if (!std::isfinite(camera.longitude)) camera.longitude = 0;
    if (!std::isfinite(camera.zoom)) camera.zoom = MapView::MIN_ZOOM;
    camera.latitude = std::clamp(camera.latitude, -MapViewProjection::MAX_LATITUDE,
                                 MapViewProjection::MAX_LATITUDE);
    camera.longitude = std::remainder(camera.longitude, 360.0);
    camera.zoom = std::clamp(camera.zoom, MapView::MIN_ZOOM, MapView::MAX_ZOOM);
    return camera;
}
}  // namespace

bool MapView::create(const Rect& rect) {
    if (!isSupported() || created_) return false;
    // State is set before the hooks, so created() already sees the rectangle and visibility.
    // CREATED is not sent from here but through reportCreated.
    created_ = true;
    rect_ = rect;
    visible_ = true;
    created();
    changed();
    return true;
}

void MapView::layout(const Rect& rect) {
    if (rect_ == rect) return;
    rect_ = rect;
    placed();
    changed();
}

void MapView::show() {
    if (!created_ || visible_) return;
    visible_ = true;
    changed();
}

void MapView::hide() {
    // Needs no check of created_, as visible_ is only set once the view exists.
    if (!visible_) return;
    visible_ = false;
    changed();
}

void MapView::prepareDisplayOrder() {
    raised();
    changed();
}

bool MapView::registerIcon(const std::string& id, std::shared_ptr<PixelData> picture) {
    if (!picture || picture->isEmpty() || icons_.count(id)) return false;
    icons_.emplace(id, std::move(picture));
    changed();
    return true;
}

std::shared_ptr<PixelData> MapView::icon(const std::string& id) const {
    auto it = icons_.find(id);
    return it == icons_.end() ? nullptr : it->second;
}

int MapView::addMarker(MapViewMarker marker) {
    const int id = nextMarkerId_++;
    markers_.emplace(id, std::move(marker));
    changed();
    return id;
}

bool MapView::removeMarker(int id) {
    if (!markers_.erase(id)) return false;
    // Keeps infoWindow_ from naming a marker that is gone.
    if (infoWindow_ == id) infoWindow_.reset();
    changed();
    return true;
}

void MapView::setCenter(double latitude, double longitude, double zoom) {
    moveCamera({latitude, longitude, zoom});
}

void MapView::moveCamera(const Camera& camera) {
    const Camera next = held(camera);
    // Compared after clamping: asking for zoom 25 while at 21 over the same centre changes nothing
    // and sends no event.
    if (next == camera_) return;
    const bool zoomed = next.zoom != camera_.zoom;
    camera_ = next;
    changed();
    if (zoomed) dispatchEvent(MapViewEvent(MapViewEvent::ZOOM_CHANGED, 0, camera_.zoom));
}

void MapView::setShowsBuildings(bool show) {
    if (buildings_ == show) return;
    buildings_ = show;
    changed();
}

void MapView::setShowsUserLocation(bool show) {
    if (userLocation_ == show) return;
    userLocation_ = show;
    changed();
}

void MapView::reportCreated() {
    dispatchEvent(MapViewEvent(MapViewEvent::CREATED));
}

void MapView::reportLoadComplete() {
    dispatchEvent(MapViewEvent(MapViewEvent::LOAD_COMPLETE));
}

bool MapView::openInfoWindowOf(int markerId) {
    if (!markers_.count(markerId)) return false;
    // One window at a time: opening another marker's replaces it.
    if (infoWindow_ != markerId) {
        infoWindow_ = markerId;
        changed();
    }
    return true;
}

void MapView::closeInfoWindow() {
    if (!infoWindow_) return;
    infoWindow_.reset();
    changed();
}

// A tap leaves the window open.
bool MapView::tapInfoWindow() {
    if (!infoWindow_) return false;
    dispatchEvent(MapViewEvent(MapViewEvent::INFO_WINDOW_TAP, *infoWindow_));
    return true;
}

}  // namespace platform
