#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/MapSelectorExhibitsInnerList.h"
#include "main/lx/MapSelectorExhibitsList.h"
#include "main/lx/MapSelectorInputWindow.h"
#include "main/lx/MapSelectorMapsList.h"
#include "main/lx/MapSelectorWindow.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/net/HttpLoader.h"
#include "platform/net/HttpRequest.h"
#include "ui/BMParams.h"

// The modal overlay in which the user manages named maps of exhibits: the maps of one exhibit
// with a tick where they hold it (a tap adds or takes it out at once), a new map, deleting a
// map, and one map's exhibits, either to look at or, from a shared map, to open one. The list
// of an exhibit's maps outlives the overlay until another exhibit (or none) is set.
class MapSelector : public platform::Container, public platform::DesignBound {
public:
    static constexpr double MAPS_LIST_DY = 1;
    static constexpr double EXHIBITS_LIST_DY = 1;
    static constexpr double BUSY_ALPHA = 0.7;

    MapSelector();
    ~MapSelector() override;

    void onDesignBuilt() override;

    // Another exhibit (or -1, none) drops both lists and every window's work.
    void setExhibit(int id);
    void build(const platform::XmlNode& section, bool noLoad = false);
    double showMe(double delay = 0);
    // map: an object with `id` and `title`; opens its exhibits with the rows that react.
    double showExhibits(const platform::JsonValue& map, double delay = 0);
    double hideMe(double delay = 0);
    void init(double width, double height, double visibleHeight, double scale);

    int exhibit() const { return _exhibitID; }
    bool listLoadingLaunched() const { return _listLoadingLaunched; }
    const MapSelectorRecords& listItems() const { return *_listItems; }
    const MapSelectorRecords& exhibitsItems() const { return *_exhibitsItems; }
    std::size_t membershipRequests() const { return _addRemoveLoaders.size(); }

    std::shared_ptr<platform::Shape> bg_mc;
    std::shared_ptr<platform::DisplayObject> shadow_mc;
    std::shared_ptr<MapSelectorWindow> select_win;
    std::shared_ptr<MapSelectorExhibitsList> exhibits_win;
    std::shared_ptr<MapSelectorWindow> confirm_win;
    std::shared_ptr<MapSelectorInputWindow> create_win;
    std::shared_ptr<MapSelectorMapsList> maps_mc;
    std::shared_ptr<MapSelectorExhibitsInnerList> exhibits_mc;

private:
    struct MembershipRequest {
        std::shared_ptr<platform::HttpLoader> loader;
        std::shared_ptr<MapSelectorRecord> record;
        // The row left the list (another exhibit was set) while the request ran.
        bool discarded = false;
    };

    std::vector<MapSelectorWindow*> windows() const;
    void listenToWindow(MapSelectorWindow& window);
    void windowReport(MapSelectorWindow& window, const std::string& type, const BMParams& params);
    void buttonClicked(MapSelectorWindow& window, const std::string& name);
    void windowAppeared(MapSelectorWindow& window);
    void listSelected(const BMParams& params);
    void resetWindows();

    // Requests by the placeholder rule.
    struct Fill {
        const char* placeholder;
        const char* variable;
        std::string value;
    };
    platform::HttpRequest request(const std::string& key, platform::HttpMethod method,
                                  std::vector<Fill> fills) const;
    std::string mapId(const MapSelectorRecord& record) const;

    void loadMaps();
    void mapsLoaded();
    void mapsFailed();
    void exhibitsLoaded();
    void openExhibits(const platform::JsonValue& map, const char* mode);
    void emptyMapsList();
    void emptyExhibitsList();
    std::shared_ptr<MapSelectorRecord> makeMapRow(const platform::JsonValue& data);
    std::shared_ptr<MapSelectorRecord> makeExhibitRow(const platform::JsonValue& data);
    void layoutRows(InnerScrollableMovie& list, const MapSelectorRecords& records, double gap);
    void sortMaps();
    void showList(InnerScrollableMovie& list);

    void toggle(const std::shared_ptr<MapSelectorRecord>& record);
    // ok: the server answered 200; anything else undoes the flip.
    void membershipEnded(const platform::HttpLoader* loader, bool ok);
    void setMark(const MapSelectorRecord& record);
    static void setBusy(platform::DisplayObject& row, bool busy);

    void askDelete(const std::shared_ptr<MapSelectorRecord>& record);
    void deleteAnswered();
    void createAnswered();
    void openCreate();
    void exhibitSelected(const std::shared_ptr<MapSelectorRecord>& record);

    // Window switches: out at delay, the next one in when the fade-out ends.
    double switchOut(MapSelectorWindow& window, double delay);
    double switchIn(MapSelectorWindow& window, double delay);
    void switchWindows(MapSelectorWindow& out, MapSelectorWindow& in);
    void close(MapSelectorWindow& window);
    InnerScrollableMovie* listOf(const MapSelectorWindow& window) const;
    void setVisibleAfter(double delay, bool visible);
    void dispatch(const char* type, BMParams params = {});

    platform::XmlNode _config;
    int _exhibitID = -1;
    std::shared_ptr<MapSelectorRecords> _listItems;
    std::shared_ptr<MapSelectorRecords> _exhibitsItems;
    std::vector<MembershipRequest> _addRemoveLoaders;
    std::shared_ptr<MapSelectorRecord> selection;
    std::shared_ptr<MapSelectorRecord> eselection;
    bool _listLoadingLaunched = false;
    double scale_ = 1;
    // Keys of the delayed visibility calls of the overlay.
    char visibilityKey_ = 0;
};
