#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/device/GeoPosition.h"
#include "platform/device/MapTileCache.h"
#include "platform/device/MapView.h"
#include "platform/display/OverlayStack.h"

namespace platform {

class Stage;

// The map view drawn above the stage's tree: the tiles of its tile source over a plain
// Web-Mercator grid (which shows wherever a tile is missing or on its way), the markers, the
// open info window, the user's own position and the tiles' credit in the lower right corner.
// A click on a marker opens its info window, a click on the window reports it, a click
// elsewhere closes it; a drag pans; the host's wheel zooms about the pointer by whole levels and
// its pinch gesture smoothly. Creation and load reports come on the next frame after create().
class MapViewDesktop final : public MapView {
public:
    // Without a folder in the tile settings, tiles are held in memory only.
    explicit MapViewDesktop(const std::shared_ptr<Stage>& stage, MapTileCache::Settings tiles = {});
    ~MapViewDesktop() override;

    void setTileSource(MapTileSource source) override;
    MapTileCache& tiles() const { return *tiles_; }
    // The names laid over the markers, when the source has them.
    MapTileCache& labelTiles() const { return *labels_; }
    // Tiles on their way (a snapshot waits for them).
    bool tilesLoading() const { return tiles_->busy() || labels_->busy(); }

    // Wheel steps at a stage point (positive zooms in); false when the point is off the view.
    bool wheel(const Point& stagePoint, double steps);
    // A pinch step at a stage point: the scale since the last step (above 1 zooms in).
    bool pinch(const Point& stagePoint, double scale);
    // Paints the view as the stage's overlay does (benchmarks).
    void paintFrame(cairo_t* cairo) const { paint(cairo); }
    // Where the user's dot goes while the view shows the user's location.
    void setUserPosition(std::optional<GeoPosition> position);

private:
    struct InfoBox {
        Rect box;
        Point anchor;
    };

    void paint(cairo_t* cairo) const;
    void paintGrid(cairo_t* cairo, const Point& centreWorld) const;
    void paintTiles(cairo_t* cairo, const Point& centreWorld, MapTileCache& cache) const;
    void paintAttribution(cairo_t* cairo) const;
    bool zoomAbout(const Point& stagePoint, double zoom);
    void paintMarker(cairo_t* cairo, const MapViewMarker& marker, const Point& at) const;
    void paintInfoBox(cairo_t* cairo, const MapViewMarker& marker, const InfoBox& info) const;
    bool pointer(const PointerEvent& event);

    // Stage position of a place, taking the copy of the world nearest the view's centre.
    Point toStage(double latitude, double longitude) const;
    std::optional<int> markerAt(const Point& stagePoint) const;
    // Bottom to top: north before south, so a pin lower on the map overlaps the one above it,
    // and equal places by their text ids. The pages add markers as their answers come, in no
    // fixed order, and the picture must not depend on which came first.
    std::vector<const std::pair<const int, MapViewMarker>*> drawOrder() const;
    std::optional<InfoBox> infoBox() const;
    Rect markerBounds(const MapViewMarker& marker, const Point& at) const;

    void created() override;
    void raised() override;
    void changed() override;

    std::unique_ptr<MapTileCache> tiles_;
    std::unique_ptr<MapTileCache> labels_;
    std::weak_ptr<Stage> stage_;
    OverlayId overlay_ = 0;
    Overlay overlayHooks_;
    std::optional<GeoPosition> userPosition_;
    std::optional<Point> pressedAt_;
    Camera pressedCamera_;
    bool dragged_ = false;
};

}  // namespace platform
