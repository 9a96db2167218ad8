#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"
#include "platform/data/XmlNode.h"

// Stand-in of the map page: keeps its state, main tab and shared map id as the real page does, and
// records its calls.
class GalleriesMap : public StandInPage {
public:
    GalleriesMap();

    static constexpr const char* REGULAR_STATE = "regular-state";
    static constexpr const char* SHARE_STATE = "share-state";

    void build(const platform::XmlNode& section, double delay);
    // Nothing when that tab is selected already.
    void setSection(int tab);
    // False, and nothing done, when already in that state.
    bool setState(const std::string& state);
    const std::string& getState() const { return state_; }
    // True when the id changed; -1 means none.
    bool shareMap(int mapId);
    void customMapsChanged() { record("customMapsChanged"); }
    void updateMarkers() { record("updateMarkers"); }
    void hideMap() { record("hideMap"); }
    void showMap() { record("showMap"); }

    int section() const { return section_; }
    int sharedMapId() const { return sharedMapId_; }

private:
    std::string state_ = REGULAR_STATE;
    int section_ = 0;
    int sharedMapId_ = -1;
};
