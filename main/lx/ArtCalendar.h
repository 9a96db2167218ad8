#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/ExhibitInfo.h"
#include "platform/data/XmlNode.h"
#include "platform/time/Timer.h"
#include "ui/FormattedDate.h"

class BMCalendar;

// One exhibition or event of the art calendar, from either shape of the month's answer.
struct ArtCalendarItem {
    platform::JsonValue id;
    std::string title;
    std::string sdateS, edateS, cdateS;
    FormattedDate sdate, edate, cdate;
    bool exhibit = false;
    bool event = false;

    // The older shape (start-date, end-date, date in unix seconds) first, then the current one
    // (opening_date, closing_date); nothing for an item with neither.
    static std::optional<ArtCalendarItem> from(const platform::JsonValue& item, bool isExhibit);
};

// The art calendar page: a month calendar with the event days marked, and under it the
// exhibitions that open in the shown month, one row each, in order of their day. Moving to
// another month lays out the rows of the answer held; a pull past the top loads the shown
// month again. A row tap reports "point-select" {conf}; a tap on an event day {conf, event}.
//
// The design gives calendar_mc (a BMCalendar), ntpreloader_mc (the pull-to-refresh indicator)
// and, on panel_mc, empty_mc, title_mc and bg_mc; a row is the library symbol eventPoint
// (title_txt, date_txt, month_txt, num_txt, over_mc).
class ArtCalendar : public ExhibitInfo {
public:
    static constexpr double DY = 4;
    static constexpr double RELOAD_DELAY = 1;
    static constexpr const char* ROW_SYMBOL = "eventPoint";
    static constexpr double ROWS_X = 28;
    static constexpr double ROWS_TOP = 72;

    struct Row {
        std::shared_ptr<platform::Container> view;
        ArtCalendarItem conf;
        int num = 0;
    };

    ArtCalendar();
    ~ArtCalendar() override;
    void onDesignBuilt() override;

    // Nothing for the node already held; else a reset and the shown month's load.
    void build(const platform::XmlNode& node);
    void reset() override;
    void init(double width, double height, double visibleHeight, double scale) override;

    // The node's src with the shown month and year put in.
    std::string monthUrl() const;
    const std::vector<Row>& rows() const { return rows_; }
    bool listLoading() const { return loading_; }

    std::shared_ptr<BMCalendar> calendar_mc;
    std::shared_ptr<platform::DisplayObject> ntpreloader_mc;
    std::shared_ptr<platform::DisplayObject> empty_mc;
    std::shared_ptr<platform::DisplayObject> title_mc;

protected:
    void listLoaded(const std::string& body) override;
    void listLoadError() override;
    void removeLoader(bool keep = false) override;
    void topReached() override;
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;

private:
    void clearRows(bool refreshCalendar);
    void makeRows();
    void layoutMonth();
    void dayTapped(std::int64_t day);
    void checkDay();
    platform::UrlVariables requestVariables() const;
    static std::int64_t dayKey(std::int64_t epochMs);

    std::vector<Row> rows_;
    platform::XmlNode node_;
    std::string nodeText_;
    std::string lastAnswer_;
    bool loading_ = false;
    std::int64_t rememberedDay_ = 0;
    double startHeight_ = 0;
    double ntpreloaderY_ = 0;
    std::shared_ptr<platform::Timer> timer_;
    platform::ListenerId timerListener_ = 0;
};
