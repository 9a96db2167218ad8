#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/ScrollableMovie.h"
#include "main/lx/BMTabs.h"
#include "main/lx/MapCategoryAnswer.h"
#include "main/lx/MarkerEntry.h"
#include "platform/core/EventDispatcher.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Geometry.h"
#include "platform/net/HttpLoader.h"

namespace platform {
class Geolocation;
class MapView;
class PixelData;
class Timer;
}  // namespace platform

class BMEvent;

// The base of the pages that show the process's one map view: it creates the view once and lays
// it out and shows it when the page comes back (the view is a layer above the whole tree, so the
// page hides it whenever it leaves); it registers the two marker icons, follows the shared
// locator with the move rule that makes loaded points stale, and keeps the category lists of the
// `map` section with their markers and the new-points alert.
class Map : public ScrollableMovie {
public:
    // While on, the pages leave the map view alone and show their "no map" sign.
    inline static bool NO_MAP = false;

    static constexpr const char* ART_MARKER = "art-marker";
    static constexpr const char* ART_MARKER_2 = "art-marker-2";
    // The alert of new points, the one dialog a map page opens.
    static constexpr int ALERT_ID = 0;

    struct Location {
        bool inited = false;
        std::optional<double> latitude;
        std::optional<double> longitude;
        std::optional<double> slatitude;
        std::optional<double> slongitude;
        bool distanceRenew = false;
    };

    Map();
    ~Map() override;
    void onDesignBuilt() override;

    // Metres between two places on the sphere of radius 6372795 m, longitude first in each pair.
    static double getDistance(double lon1, double lat1, double lon2, double lat2);

    void setToken(std::string token) { _token = std::move(token); }
    // Keeps the section and schedules one buildMap after delay seconds (a pending one is dropped).
    void build(const platform::XmlNode& config, double delay = 0);
    double showMe(double delay = 0) override;
    double hideMe(double delay = 0) override;
    void init(double width, double height, double visibleHeight, double scale) override;

    bool built() const { return _built; }
    bool buildPending() const { return _buildPending; }
    bool hidden() const { return _hidden; }
    int sorting() const { return _sorting; }
    bool notifyMuted() const { return _notifyMuted; }
    const Location& myLocation() const { return _myLocation; }
    const std::vector<MarkerEntry>& categoryMarkers() const { return markersObjects; }
    const platform::Rect& layoutRect() const { return mapLayout; }

    std::shared_ptr<platform::DisplayObject> nomap_mc;
    std::shared_ptr<BMTabs> tabs_mc;

protected:
    struct ResizeInfo {
        double W = 1;
        double H = 1;
        double realH = 1;
        double S = 1;
    };

    // Whether this page may touch the view now (supported and not switched off).
    virtual bool mapAllowed() const;
    static std::shared_ptr<platform::MapView> view();
    static bool viewSupported();

    virtual void geoUpdateHandler(double latitude, double longitude);
    void geoStatusHandler();
    virtual void buildMap();
    // The locator of the process, made on first use; listens to it.
    void takeLocator();
    virtual void sortSelected(const BMEvent* event, int category = -1, bool distanceCase = false);
    void removeLoader();
    void notify();
    virtual void catListLoaded(const std::string& body);
    void catListLoadError() {}
    void dialogClosedHandler(int dialogId, int buttonIndex);
    void removeMarkers();
    bool checkMarkers(const std::vector<MapCategoryAnswer::Record>& records) const;
    virtual void addMarkers(const std::vector<MapCategoryAnswer::Record>& records);
    virtual void markerInfoHandler(int markerId);
    virtual void mapCreatedHandler();
    // Hooks the view's reports to this page once.
    void listenToView();
    // Hears the closing of the new-places alert, whose "Go to map" this page reports.
    void listenToDialogs();
    // The icon pictures from the design symbols of those names (none when missing).
    void registerIcons();
    // The view's tiles come from the `tiles` node of the section (src, attribution, zoom levels).
    void applyTileSource();
    // The text of `zoom level`.
    double zoomLevel() const;
    void centreView(double latitude, double longitude);

    platform::XmlNode conf;
    ResizeInfo resizeInfo;
    bool _built = false;
    bool _buildPending = false;
    bool _firstStart = true;
    bool _hidden = true;
    std::shared_ptr<platform::Geolocation> _geo;
    Location _myLocation;
    std::shared_ptr<platform::HttpLoader> categoryLoader;
    std::optional<MapCategoryAnswer> _catListData;
    platform::XmlNode currentTab;
    int _sorting = -1;
    std::shared_ptr<platform::Timer> _notifyTimer;
    bool _notifyMuted = false;
    std::vector<int> markers;
    std::vector<MarkerEntry> markersObjects;
    std::string _token;
    platform::Rect mapLayout;
    std::string markerClass = "mapMarker";
    std::string marker2Class = "mapMarker2";
    // Whether this page created the view (only then it hears the dialogs).
    bool createdView_ = false;

private:
    void removeLocatorListeners();
    void removeViewListeners();

    platform::ListenerId geoUpdateListener_ = 0;
    platform::ListenerId geoStatusListener_ = 0;
    std::vector<platform::ListenerId> viewListeners_;
    platform::ListenerId dialogListener_ = 0;
    platform::ListenerId timerListener_ = 0;
    int buildKey_ = 0;
};
