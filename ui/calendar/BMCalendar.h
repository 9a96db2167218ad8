#pragma once

#include <cstdint>
#include <memory>

#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"
#include "ui/TapHandler.h"
#include "ui/calendar/BMCalendarPoint.h"
#include "ui/calendar/BMDayPoint.h"

// A month calendar: two month pages that take turns while the month slides, previous- and
// next-month buttons labelled with the neighbouring months, and selection of a day by a tap,
// reported as a BMEvent "point-select" with {point: the cell}. The host marks event days, reads the
// shown month and decides what a tap on a month button does (see getActiveButton).
class BMCalendar : public platform::Container, public platform::DesignBound {
public:
    enum class Direction { Forward, Back };

    // Seconds of a month slide.
    static constexpr double SLIDE_TIME = 0.25;

    BMCalendar() = default;
    ~BMCalendar() override;
    void onDesignBuilt() override;

    // With checkScrolling on, the host reports each gesture's drag state through wasScrolled,
    // and taps of a drag are ignored; reports are dropped while it is off.
    void setCheckScrolling(bool check);
    void setWasScrolled(bool scrolled);
    void setUseManualMarker(bool use) { useManualMarker_ = use; }
    // Starts or stops examining every tap on the stage.
    void setDateSelectable(bool selectable);
    bool dateSelectable() const { return dateSelectable_; }

    // Today is read again and today's month shown on the active page.
    void refresh();
    void clearPremarks();
    // Both act only on a date of the shown month.
    void premarkDate(std::int64_t date);
    void markDate(std::int64_t date);
    // Acts wherever the date lies in the active page's grid.
    void unmarkDate(std::int64_t date);
    std::int64_t currentDate() const;
    std::int64_t todayDate() const { return startDate_; }
    // Months from today's month to the shown one.
    int monthOffset() const { return scrollCounter_; }

    // Slides to the next month, or the previous one; ignored while a slide runs.
    void changeMonth(Direction direction = Direction::Forward);
    bool isSliding() const;
    // The month button under the pointer (prev_mc first), or null.
    std::shared_ptr<platform::DisplayObject> getActiveButton() const;

    const std::shared_ptr<BMCalendarPoint>& activePoint() const { return activePoint_; }

    std::shared_ptr<BMCalendarPoint> pt0;
    std::shared_ptr<BMCalendarPoint> pt1;
    std::shared_ptr<platform::DisplayObject> prev_mc;
    std::shared_ptr<platform::DisplayObject> next_mc;
    // The day cell selected last.
    std::shared_ptr<BMDayPoint> manuallyMarked_mc;

protected:
    void stageChanged() override;

private:
    void showMonth(BMCalendarPoint& page);
    void renewLabels();
    bool isInMonth(std::int64_t date) const;
    bool ancestorsVisible() const;
    void examineTap(const platform::PointerEvent& event);
    void watchStage();
    double slideWidth(const BMCalendarPoint& page) const;
    double restingX(const BMCalendarPoint& page) const;

    bool checkScrolling_ = false;
    bool wasScrolled_ = false;
    bool useManualMarker_ = true;
    bool dateSelectable_ = false;
    std::int64_t startDate_ = 0;
    int scrollCounter_ = 0;
    std::shared_ptr<BMCalendarPoint> activePoint_;
    double startX0_ = 0;
    double startX1_ = 0;
    TapHandler stageTap_;
};
