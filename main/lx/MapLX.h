#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/Map.h"
#include "main/lx/NearGalleriesAnswer.h"

namespace platform {
class Bitmap;
class Shape;
}  // namespace platform

// The near-me map: the map view at the top, the category tab bar under it and a list of the
// nearby places of the chosen category (picture, title, address, distance), which scrolls under
// the bar. The galleries near the device carry their own markers; a tap on one's info window
// reports the gallery to open. The controller's page 14 holds a placeholder, so no opener makes
// this page; its two statics are read by the map page and the detail pages all the same.
class MapLX : public Map {
public:
    // The icons "art-marker" and "art-marker-2" are registered with the map view.
    inline static bool CUSTOM_MARKER_ADDED = false;
    // Copied into Map::NO_MAP when a near-me page is made.
    inline static bool NO_MAP = false;

    static constexpr double DY = 0;
    static constexpr const char* DISTANCE_LABEL = "[distance] MILES";

    struct RowData {
        std::int64_t id = 0;
        std::string title;
        std::string address;
        std::string distance;
        std::string src;
    };
    struct Row {
        std::shared_ptr<platform::DisplayObject> mc;
        RowData data;
        bool started = false;
        bool finished = false;
    };

    MapLX();
    ~MapLX() override;
    void onDesignBuilt() override;
    double showMe(double delay = 0) override;
    void init(double width, double height, double visibleHeight, double scale) override;

    // Kept; it changes nothing on screen.
    void showGalleries(bool shown) { _galleriesShowed = shown; }
    bool galleriesShowed() const { return _galleriesShowed; }

    const std::vector<Row>& images() const { return images_; }
    const std::vector<MarkerEntry>& galleryMarkers() const { return galleryMarkers_; }
    bool galleriesLoading() const { return galleryLoader_ != nullptr; }

    std::shared_ptr<platform::DisplayObject> back_mc;

protected:
    void buildMap() override;
    void geoUpdateHandler(double latitude, double longitude) override;
    void sortSelected(const BMEvent* event, int category = -1, bool distanceCase = false) override;
    void catListLoaded(const std::string& body) override;
    void addMarkers(const std::vector<MapCategoryAnswer::Record>& records) override;
    void markerInfoHandler(int markerId) override;
    void scrollEFr() override;

    void loadGalleries();
    void removeGalleriesLoader();
    bool checkGalleriesMarkers(const std::vector<NearGalleriesAnswer::Gallery>& galleries) const;
    void removeGalleriesMarkers();
    void removeImages();
    // Starts the picture loads of the rows that came into the list's view.
    void checkPoints();

private:
    void galleriesLoaded(const std::string& body);
    void addGalleriesMarkers();
    void buildRows(const std::vector<MapCategoryAnswer::Record>& records);
    void imgLoaded(const std::string& path);
    void placePicture(Row& row, const std::shared_ptr<platform::Bitmap>& picture);
    // The top of the list in content units: under the map area and the tab bar's background.
    double listTop() const;

    std::vector<Row> images_;
    std::shared_ptr<platform::HttpLoader> galleryLoader_;
    std::optional<NearGalleriesAnswer> _galleriesData;
    std::vector<MarkerEntry> galleryMarkers_;
    bool _galleriesShowed = true;
    std::shared_ptr<platform::Shape> listMask_;
    std::optional<double> backDesignY_;
    platform::ListenerId imageListener_ = 0;
};
