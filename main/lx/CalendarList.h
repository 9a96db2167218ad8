#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/ObjectsListWithTabs.h"
#include "platform/data/JsonValue.h"
#include "platform/display/Shape.h"

// The art calendar: the exhibitions and events of one answer as one list of one-line rows by
// opening date, under three date tabs that ask the server for another selection. A row reports
// "point-select" {conf: its record, event}; the base's own report never fires (rows are locked).
class CalendarList : public ObjectsListWithTabs {
public:
    static constexpr const char* CALENDAR_EXHIBIT = "calendar-exhibit";
    static constexpr const char* CALENDAR_EVENT = "calendar-event";
    static constexpr double ROW_X = 59;
    static constexpr double FIRST_ROW_Y = 220;
    static constexpr double ROW_GAP = 27;
    static constexpr double EMPTY_DELAY = 1.0 / 6;
    static constexpr double EMPTY_FADE = 1.0 / 10;
    static const std::array<const char*, 3>& TAB_LABELS();
    static const std::array<const char*, 3>& DATE_FILTERS();

    CalendarList();
    ~CalendarList() override;
    void onDesignBuilt() override;

    void loadList(const std::string& listPath, const std::string& pointPath = {},
                  const platform::UrlVariables& loadingInfo = {}, bool nextPage = false,
                  const std::string& align = TOP_ALIGN, const std::string& method = "GET") override;
    void reset() override;
    void init(double width, double height, double visibleHeight, double scale) override;

    // The rows of an answer: exhibitions then events, sorted by opening date; a date that cannot
    // be read sorts last, keeping the answer's order among such rows.
    static std::vector<platform::JsonValue> rowRecords(const platform::JsonValue& answer);

    bool tabsBuilt() const { return !firstTime; }
    const std::shared_ptr<platform::DisplayObject>& emptyView() const { return empty_mc; }

    std::shared_ptr<platform::DisplayObject> ttitle_mc;
    std::shared_ptr<platform::DisplayObject> empty_mc;

protected:
    std::vector<platform::JsonValue> detectObjectsArray() override;
    Linkage detectLinkage(const platform::JsonValue& record) override;
    std::optional<bool> listLoaded(const platform::HttpCompleteEvent* event,
                                   std::optional<platform::JsonValue> page = std::nullopt) override;
    void removeImages() override;
    void initTabs() override;
    void tabSelected(const platform::Event& event) override;
    void mUp(platform::PointerEvent* event) override;
    void topReached() override {}
    bool filtersByDate() const override { return true; }

private:
    // The heading of the selected tab; the others are hidden.
    void showTabHeading();
    void fadeInEmpty();
    void stopEmptyFade();
    void placeRows();

    std::shared_ptr<platform::Shape> endLine_;
};
