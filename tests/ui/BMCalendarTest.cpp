/*
 * Drives a whole calendar through a headless host, with pointer input going in at stage
 * coordinates and time moved on by hand. SetUp places the calendar in a page container and records
 * every selection report in taps, which the tap tests then count. A month change makes the other
 * month page active and slides both, so tests let the slide finish before they change the month
 * again or tap. The last test renders the calendar and compares it with a reference picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/WallClock.h"
#include "tests/support/ImageCompare.h"
#include "tests/ui/PinnedClock.h"
#include "tests/ui/ToolkitDesign.h"
#include "ui/BMEvent.h"
#include "ui/DateInfo.h"
#include "ui/calendar/BMCalendar.h"

using platform::HeadlessHost;
using platform::WallClock;
using platform::WallTime;

namespace {

// A button without a label gives a text that matches no month, so the comparison fails with a
// readable message.
std::string monthLabel(const std::shared_ptr<platform::DisplayObject>& button) {
    auto label = platform::child<platform::TextField>(*button, "month_txt");
    return label ? label->text() : "(none)";
}

std::string shownMonth(const BMCalendar& calendar) {
    const WallTime t = WallClock::toLocal(calendar.currentDate());
    return std::to_string(t.year) + "-" + std::to_string(t.month);
}

// A calendar on a 640-wide stage, inside a page container, pinned to a day in Berlin.
class CalendarTest : public ToolkitDesignTest {
protected:
    void SetUp() override {
        ToolkitDesignTest::SetUp();
        host.stage().addChild(page);
        calendar = build<BMCalendar>("bmCalendar");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use calendar
        // without checking it again.
        ASSERT_NE(calendar, nullptr);
        page->addChild(calendar);
        calendar->addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event& e) {
            // The one report type of the app, with the tapped cell in its params.
            auto* report = dynamic_cast<BMEvent*>(&e);
            const auto* point =
                report ? report->params.get<std::shared_ptr<BMDayPoint>>("point") : nullptr;
            // A report of the wrong type or without a point is stored as null, not dropped. The
            // count still grows, and dayOf() turns the null into a telling text.
            taps.push_back(point ? *point : nullptr);
        });
    }

    // Long enough for a slide to end: the month test finds the outgoing page hidden after this
    // call. An advance of 100 still leaves the slide running.
    void slideOut() { host.advance(300); }

    // Taps the middle of a cell of the shown page.
    void tapCell(std::size_t index) {
        // The active page is looked up on each call, so after a month change the same index means
        // a cell of the new page. Bounds are taken relative to the stage because the host clicks
        // in stage coordinates.
        const auto& cell = calendar->activePoint()->points[index];
        const platform::Rect box = cell->getBounds(host.stage());
        host.click(box.x + box.width / 2, box.y + box.height / 2);
    }

    std::string dayOf(const std::shared_ptr<BMDayPoint>& cell) {
        if (!cell) return "(no point in the report)";
        const WallTime t = WallClock::toLocal(cell->day());
        return std::to_string(t.month) + "-" + std::to_string(t.day);
    }

    // Members are built in this order and destroyed in reverse, so the clock is pinned before the
    // host exists and stays pinned until the other members are gone. The 31st is chosen because a
    // month step that kept the day would ask for 31 February 2021, which rolls over to 3 March.
    PinnedClock clock{"Europe/Berlin", DateInfo::makeLocalDate(2021, 1, 31, 18, 30)};
    HeadlessHost host{640, 1136};
    std::shared_ptr<platform::Container> page = std::make_shared<platform::Container>();
    std::shared_ptr<BMCalendar> calendar;
    std::vector<std::shared_ptr<BMDayPoint>> taps;
};

TEST_F(CalendarTest, StartsOnTodaysMonthWithTheNeighboursOnTheButtons) {
    EXPECT_EQ(shownMonth(*calendar), "2021-1");
    EXPECT_TRUE(calendar->pt0->visible());
    EXPECT_FALSE(calendar->pt1->visible());
    EXPECT_EQ(monthLabel(calendar->prev_mc), "DECEMBER");
    EXPECT_EQ(monthLabel(calendar->next_mc), "FEBRUARY");
    auto prev = std::dynamic_pointer_cast<platform::Clip>(calendar->prev_mc);
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(prev->currentFrame(), 1);
    EXPECT_FALSE(prev->childrenTouchable());
}

TEST_F(CalendarTest, MonthChangesSlideThePagesAndRenameTheButtons) {
    struct Step {
        BMCalendar::Direction direction;
        const char* month;
        const char* prevLabel;
        const char* nextLabel;
    };
    // From the 31st of January: February, not March; then back across the year's start.
    const std::vector<Step> steps = {
        {BMCalendar::Direction::Forward, "2021-2", "JANUARY", "MARCH"},
        {BMCalendar::Direction::Back, "2021-1", "DECEMBER", "FEBRUARY"},
        {BMCalendar::Direction::Back, "2020-12", "NOVEMBER", "JANUARY"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.month);
        // This copy keeps pointing at the old page after changeMonth() has made the other one
        // active.
        auto outgoing = calendar->activePoint();
        calendar->changeMonth(step.direction);
        auto incoming = calendar->activePoint();
        ASSERT_NE(incoming, outgoing);
        EXPECT_EQ(shownMonth(*calendar), step.month);
        EXPECT_EQ(monthLabel(calendar->prev_mc), step.prevLabel);
        EXPECT_EQ(monthLabel(calendar->next_mc), step.nextLabel);
        EXPECT_TRUE(incoming->visible());
        EXPECT_TRUE(outgoing->visible()) << "the outgoing page slides out before it hides";
        // No host time has passed since the change, so the outgoing page is still at its resting
        // place.
        const double rest = outgoing->x();
        // Going forward, the new page starts on the right and the old one leaves to the left;
        // going back, both are mirrored. Multiplying by side lets one comparison serve both
        // directions.
        const double side = step.direction == BMCalendar::Direction::Back ? -1 : 1;
        EXPECT_GT(side * (incoming->x() - rest), 500) << "comes in from the far side";
        slideOut();
        EXPECT_DOUBLE_EQ(incoming->x(), 19);
        EXPECT_FALSE(outgoing->visible());
        EXPECT_LT(side * outgoing->x(), -500);
    }
}

// The second request is dropped, not queued. Had it been kept until the slide ended, the last
// change would show April instead of March.
TEST_F(CalendarTest, AChangeDuringASlideIsIgnored) {
    calendar->changeMonth();
    host.advance(100);
    calendar->changeMonth();
    EXPECT_EQ(shownMonth(*calendar), "2021-2");
    slideOut();
    calendar->changeMonth();
    EXPECT_EQ(shownMonth(*calendar), "2021-3");
}

TEST_F(CalendarTest, RefreshReturnsToTodaysMonth) {
    calendar->changeMonth();
    slideOut();
    calendar->refresh();
    EXPECT_EQ(shownMonth(*calendar), "2021-1");
    EXPECT_EQ(monthLabel(calendar->next_mc), "FEBRUARY");
}

TEST_F(CalendarTest, MarksOnlyDaysOfTheShownMonth) {
    // January 2021 starts on a Friday: the 1st is cell 4, so the 30th is cell 33 and the
    // 1st of February cell 35.
    calendar->markDate(DateInfo::makeLocalDate(2021, 1, 30, 9));
    EXPECT_TRUE(calendar->activePoint()->points[33]->isMarked());
    // The grid does show 1 February in cell 35, but the calendar refuses days outside the shown
    // month. The page's own premarkDate() accepts them, so this limit belongs to the calendar.
    calendar->markDate(DateInfo::makeLocalDate(2021, 2, 1, 9));
    EXPECT_FALSE(calendar->activePoint()->points[35]->isMarked());
    calendar->premarkDate(DateInfo::makeLocalDate(2021, 1, 2));
    EXPECT_TRUE(calendar->activePoint()->points[5]->isPremarked());
    calendar->unmarkDate(DateInfo::makeLocalDate(2021, 1, 30));
    EXPECT_FALSE(calendar->activePoint()->points[33]->isMarked());
    calendar->clearPremarks();
    EXPECT_FALSE(calendar->activePoint()->points[5]->isPremarked());
}

TEST_F(CalendarTest, TapsAreExaminedOnlyWhileDatesAreSelectable) {
    tapCell(10);
    EXPECT_TRUE(taps.empty());
    calendar->setDateSelectable(true);
    tapCell(10);
    ASSERT_EQ(taps.size(), 1u);
    // The 1st is in cell 4, so cell 10 shows day 10 - 4 + 1 = 7.
    EXPECT_EQ(dayOf(taps[0]), "1-7");
    calendar->setDateSelectable(false);
    tapCell(11);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(CalendarTest, ATapSelectsADayOnceAndMovesTheMark) {
    calendar->setDateSelectable(true);
    tapCell(10);
    tapCell(10);
    ASSERT_EQ(taps.size(), 1u) << "the day selected last is not reported again";
    EXPECT_TRUE(taps[0]->isMarked());
    EXPECT_EQ(calendar->manuallyMarked_mc, taps[0]);
    // Choosing the 9th takes the mark off the 7th, so only one manual mark stands at a time.
    tapCell(12);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(dayOf(taps[1]), "1-9");
    EXPECT_TRUE(taps[1]->isMarked());
    EXPECT_FALSE(taps[0]->isMarked());
    // A tap beside the grid reaches no cell.
    host.click(5, 1000);
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(CalendarTest, WithoutTheManualMarkerTapsAreReportedButNotMarked) {
    calendar->setDateSelectable(true);
    calendar->setUseManualMarker(false);
    tapCell(3);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_FALSE(taps[0]->isMarked());
    // The field holds the cell selected last even when no mark is drawn, so it does not tell
    // whether that cell is marked.
    EXPECT_EQ(calendar->manuallyMarked_mc, taps[0]);
}

TEST_F(CalendarTest, TapsAreIgnoredWhileHiddenOrDragged) {
    calendar->setDateSelectable(true);
    // Hiding the parent is enough, although the calendar's own visible flag is left alone.
    page->setVisible(false);
    tapCell(10);
    EXPECT_TRUE(taps.empty()) << "a hidden container";
    page->setVisible(true);

    calendar->setWasScrolled(true);
    tapCell(10);
    EXPECT_EQ(taps.size(), 1u) << "drag reports count only with drag checking on";
    calendar->setCheckScrolling(true);
    calendar->setWasScrolled(true);
    // Cell 10 was just selected, and a repeated tap on it would be ignored anyway. A fresh cell
    // shows that the drag is what stops the report.
    tapCell(11);
    EXPECT_EQ(taps.size(), 1u);
    calendar->setWasScrolled(false);
    // The same cell is reported now, so the tap refused during the drag was not remembered as a
    // selection.
    tapCell(11);
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(CalendarTest, KeepsTakingTapsAfterMonthChanges) {
    calendar->setDateSelectable(true);
    tapCell(10);
    ASSERT_EQ(taps.size(), 1u);
    // Forward and back again: January is on the first page again, and the very cell object
    // tapped before shows the 7th once more.
    calendar->changeMonth();
    slideOut();
    calendar->changeMonth(BMCalendar::Direction::Back);
    slideOut();
    // Without the month changes, a second tap on this cell would count as a repeat and go
    // unreported.
    tapCell(10);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[1], taps[0]) << "the same cell object, tapped again after the round trip";
    EXPECT_EQ(dayOf(taps[1]), "1-7");
    EXPECT_TRUE(taps[1]->isMarked());
}

// The button is read while the pointer is still down, and each press is released before the next
// so that the presses do not overlap. The last press lands on neither button and must give null.
TEST_F(CalendarTest, FindsTheMonthButtonUnderThePointer) {
    host.pointerDown(60, 40);
    EXPECT_EQ(calendar->getActiveButton(), calendar->prev_mc);
    host.pointerUp(60, 40);
    host.pointerDown(600, 40);
    EXPECT_EQ(calendar->getActiveButton(), calendar->next_mc);
    host.pointerUp(600, 40);
    host.pointerDown(320, 400);
    EXPECT_EQ(calendar->getActiveButton(), nullptr);
    host.pointerUp(320, 400);
}

TEST_F(CalendarTest, DrawsTheMonthOnAWhitePage) {
    calendar->markDate(DateInfo::makeLocalDate(2021, 1, 14));
    calendar->premarkDate(DateInfo::makeLocalDate(2021, 1, 20));
    calendar->premarkDate(DateInfo::makeLocalDate(2021, 1, 22));
    host.render();
    // The picture is written before the comparison, so it is there to look at when the comparison
    // fails.
    ASSERT_TRUE(host.snapshot(std::string(EASELRY_BINARY_DIR) + "/calendar.png"));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/ui/references/calendar.png"));
    // Offsets count from the cell's top left corner on the stage. The mask drops the top byte,
    // leaving only the colour to compare.
    auto pixel = [&](const std::shared_ptr<BMDayPoint>& cell, double dx, double dy) {
        const platform::Rect box = cell->getBounds(host.stage());
        return host.frame().pixel(static_cast<int>(box.x + dx), static_cast<int>(box.y + dy)) &
               0xFFFFFF;
    };
    // With the 1st in cell 4, a day's index is the day plus 3: the 14th is 17, the 20th is 23 and
    // the 31st is 34.
    const auto& cells = calendar->activePoint()->points;
    EXPECT_EQ(pixel(cells[17], 43, 12), 0xF15B29u) << "the marked 14th";
    EXPECT_EQ(pixel(cells[18], 43, 12), 0xFFFFFFu) << "an unmarked day";
    EXPECT_EQ(pixel(cells[23], 43, 66), 0xF15B29u) << "the pre-marked 20th";
    EXPECT_EQ(pixel(cells[34], 43, 59), 0xF15B29u) << "today's underline, the 31st";
}

}  // namespace
