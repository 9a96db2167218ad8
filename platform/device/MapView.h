#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/device/MapTileSource.h"
#include "platform/device/MapViewEvent.h"
#include "platform/device/MapViewMarker.h"
#include "platform/display/Geometry.h"

namespace platform {

class PixelData;

// The map view: one per process, a layer above the whole display tree at a rectangle in stage
// pixels; pages hide it when they leave. It is created once and never destroyed; the creation
// report (CREATED) comes after create(). Markers get ids that stay unique for the life of the
// view; a tap on an open info window reports INFO_WINDOW_TAP with the marker's id.
class MapView : public EventDispatcher {
public:
    static constexpr double MIN_ZOOM = 0;
    static constexpr double MAX_ZOOM = 21;

    struct Camera {
        double latitude = 0;
        double longitude = 0;
        double zoom = 2;
        bool operator==(const Camera&) const = default;
    };

    virtual bool isSupported() const { return true; }
    bool exists() const { return created_; }

    // Makes the view at a rectangle, shown. False when it exists already or is unsupported.
    bool create(const Rect& rect);
    void layout(const Rect& rect);
    const Rect& rect() const { return rect_; }
    void show();
    void hide();
    bool visible() const { return visible_; }
    // Puts the view at its place in the display order: above the tree, under the dialogs.
    void prepareDisplayOrder();

    // False when the id is taken already (the first picture stays) or the picture is empty.
    bool registerIcon(const std::string& id, std::shared_ptr<PixelData> picture);
    bool hasIcon(const std::string& id) const { return icons_.count(id) != 0; }
    std::shared_ptr<PixelData> icon(const std::string& id) const;

    // Answers the marker's id (from 1 up, never reused).
    int addMarker(MapViewMarker marker);
    // False for an id that is not on the map.
    bool removeMarker(int id);
    const std::map<int, MapViewMarker>& markers() const { return markers_; }
    // The marker whose info window is open, if any.
    std::optional<int> openInfoWindow() const { return infoWindow_; }
    void closeInfoWindow();

    // Latitude is held to the Web-Mercator band, zoom to MIN_ZOOM..MAX_ZOOM; a change of zoom
    // reports ZOOM_CHANGED.
    void setCenter(double latitude, double longitude, double zoom);
    const Camera& camera() const { return camera_; }

    // Where the raster tiles under the markers come from (none by default: the plain grid).
    virtual void setTileSource(MapTileSource source) { tileSource_ = std::move(source); }
    const MapTileSource& tileSource() const { return tileSource_; }

    bool showsBuildings() const { return buildings_; }
    void setShowsBuildings(bool show);
    bool showsUserLocation() const { return userLocation_; }
    void setShowsUserLocation(bool show);

protected:
    MapView() = default;

    void reportCreated();
    void reportLoadComplete();
    // Opens a marker's info window; false for an unknown marker.
    bool openInfoWindowOf(int markerId);
    // The user tapped the open info window; false when none is open.
    bool tapInfoWindow();
    // Moves the camera as the user does (zoom reported when it changes).
    void moveCamera(const Camera& camera);

    // Hooks for backends.
    virtual void created() {}
    virtual void placed() {}
    virtual void raised() {}
    virtual void changed() {}

private:
    bool created_ = false;
    Rect rect_;
    bool visible_ = false;
    std::map<std::string, std::shared_ptr<PixelData>> icons_;
    std::map<int, MapViewMarker> markers_;
    int nextMarkerId_ = 1;
    std::optional<int> infoWindow_;
    Camera camera_;
    bool buildings_ = false;
    bool userLocation_ = false;
    MapTileSource tileSource_;
};

}  // namespace platform
