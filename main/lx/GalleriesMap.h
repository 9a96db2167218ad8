#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/BMDynamicTabs.h"
#include "main/lx/GalleriesMapExternalTabs.h"
#include "main/lx/Map.h"
#include "main/lx/MapPointsAnswer.h"

// The map page: exhibits, galleries or the user's own maps as markers (regular state), or one
// user map opened from a link with its title, owner and exhibits (share state). It never opens
// pages itself: taps on info windows, the share button and the exhibits button go to the
// controller as reports.
class GalleriesMap : public Map {
public:
    static constexpr const char* REGULAR_STATE = "regular-state";
    static constexpr const char* SHARE_STATE = "share-state";
    inline static bool NO_MAP = false;

    GalleriesMap();
    ~GalleriesMap() override;
    void onDesignBuilt() override;

    // True when the id changed; -1 means none.
    bool shareMap(int mapId);
    const std::string& getState() const { return _state; }
    // False, and nothing done, when already in that state.
    bool setState(const std::string& state);
    // Selects main tab 0, 1 or 2 and loads it; nothing when it is selected already.
    void setSection(int tab);
    void updateMarkers();
    void customMapsChanged();
    void showMap();
    void hideMap();
    double showMe(double delay = 0) override;
    double hideMe(double delay = 0) override;
    void init(double width, double height, double visibleHeight, double scale) override;

    int section() const { return gtabs_mc ? gtabs_mc->id() : 0; }
    int sharedMapId() const { return _shareMapID; }
    bool needsUpdate() const { return _needToUpdate; }
    bool regularBuilt() const { return _regularBuilt; }
    bool loading() const { return pointsLoader != nullptr; }
    const std::vector<MarkerEntry>& pageMarkers() const { return pageMarkers_; }
    const std::optional<std::vector<MapPointsAnswer::Area>>& knownAreas() const { return areas; }

    std::shared_ptr<platform::DisplayObject> back_mc;
    std::shared_ptr<platform::Container> regular_mc;
    std::shared_ptr<platform::Container> shared_mc;
    std::shared_ptr<BMDynamicTabs> gtabs_mc;
    std::shared_ptr<BMDynamicTabs> stabs_mc;
    std::shared_ptr<GalleriesMapExternalTabs> utabs_mc;
    std::shared_ptr<platform::DisplayObject> dpreloader_mc;
    std::shared_ptr<platform::DisplayObject> mpreloader_mc;
    std::shared_ptr<platform::Container> shareInfo1_mc;
    std::shared_ptr<platform::Container> shareInfo2_mc;
    std::shared_ptr<platform::DisplayObject> exhibits_btn;
    std::shared_ptr<platform::Container> legend_mc;

    // Design units kept free around the markers of an answer.
    static constexpr double FRAME_MARGIN = 24;
    static constexpr double MARKER_SIZE = 48;

protected:
    // The page's own calls on the view follow its own switch.
    bool ownMapAllowed() const;
    void buildMap() override;
    void mapCreatedHandler() override;
    void geoUpdateHandler(double latitude, double longitude) override;
    void markerInfoHandler(int markerId) override;

private:
    void loadGalleries(const std::optional<std::string>& url = std::nullopt);
    void galleriesLoaded(int status, const std::string& body);
    void galleriesFailed();
    void addGalleriesMarkers(const std::vector<MapPoint>& points);
    void removePageMarkers();
    void frameMarkers();
    // Which points the accent marker stands for on the legend under the map.
    void updateLegend();
    void stabSelected();
    void userMapsLoaded();
    void userMapChosen();
    void shareSelectedMap();
    void exhibitsClicked();
    void resetSharedState(const std::string& title = "", const std::string& owner = "",
                          bool loading = true, bool error = false);
    void buildAreaStrip();
    void tabsUsable(bool shown);
    std::string fillPlace(std::string url) const;
    void pointSelect(const char* type, std::int64_t id);

    std::optional<std::vector<MapPointsAnswer::Area>> areas;
    std::shared_ptr<platform::HttpLoader> pointsLoader;
    int pointsStatus_ = 0;
    std::optional<MapPointsAnswer> _galleriesData;
    // {id, title} of the user map the last answer held.
    std::optional<std::pair<std::int64_t, std::string>> mapData;
    std::vector<MarkerEntry> pageMarkers_;
    bool _galleriesShowed = true;
    bool _needToUpdate = false;
    std::string _state;
    int _shareMapID = -1;
    bool _regularBuilt = false;
    std::unique_ptr<TapHandler> exhibitsTap_;
};
