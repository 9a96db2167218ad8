#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/BMDynamicTabs.h"
#include "main/lx/ObjectsList.h"

// The paged list with a row of area tabs above its cards: the first page that carries
// meta.areas gives the tabs "ALL" and one per area, kept for the life of the app. The selected
// area's filter ("area=<id>&") is appended to the template for the tab's first page and again for
// every further page and refresh, and each such request is reported to the analytics service.
class ObjectsListWithTabs : public ObjectsList {
public:
    static constexpr std::uint32_t SELECTED_LABEL = 0xFFFFFF;
    static constexpr std::uint32_t LABEL = 0x5A5A5A;
    // Units between the bar's foot and the list window.
    static constexpr double WINDOW_GAP = 28;

    ObjectsListWithTabs();
    void onDesignBuilt() override;

    void build(const platform::XmlNode& section, const std::string& type,
               const std::string& align = TOP_ALIGN) override;
    void init(double width, double height, double visibleHeight, double scale) override;

    const platform::JsonValue& areaRecords() const { return areas; }

    std::shared_ptr<BMDynamicTabs> tabs_mc;

protected:
    std::optional<bool> listLoaded(const platform::HttpCompleteEvent* event,
                                   std::optional<platform::JsonValue> page = std::nullopt) override;
    void listLoadError() override;
    virtual void initTabs() {}
    virtual void _initTabs(const std::vector<std::string>& labels);
    void topReached() override;
    void bottomReached() override;
    virtual void loadListWithAreaInfo(const std::string& listPath, const std::string& pointPath,
                                      const platform::UrlVariables& loadingInfo, bool nextPage,
                                      const std::string& align);
    virtual void tabSelected(const platform::Event& event);
    // The list that filters by date instead of area (the calendar page's).
    virtual bool filtersByDate() const { return name() == "calendar_mc"; }

    bool firstTime = true;
    platform::JsonValue areas;
};
