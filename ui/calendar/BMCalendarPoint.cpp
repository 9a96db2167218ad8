/*
 * Fills one month page from a date. onDesignBuilt collects the cells once, and init then gives
 * each a day by its index, so the order of points is the order of the days. The mark and premark
 * calls find their cell through cellOf and do nothing when the date is outside the grid.
 */
#include "ui/calendar/BMCalendarPoint.h"

#include <string>

#include "platform/design/DesignChild.h"
#include "platform/text/TextCase.h"
#include "platform/time/WallClock.h"
#include "ui/DateInfo.h"

using platform::WallClock;
using platform::WallTime;

void BMCalendarPoint::onDesignBuilt() {
    monthText_ = platform::child<platform::TextField>(*this, "month_txt");
    points.clear();
    for (int index = 0;; ++index) {
        // The first missing number ends the search: without d35, a d36 would be left out of the
        // grid.
        auto cell = platform::child<BMDayPoint>(*this, "d" + std::to_string(index));
        if (!cell) break;
        points.push_back(std::move(cell));
    }
}

void BMCalendarPoint::init(std::int64_t monthDate, std::int64_t today) {
    const WallTime given = WallClock::toLocal(monthDate);
    // Moves to day 1 but keeps the time of day, which every cell's date then shares.
    startDate_ =
        DateInfo::makeLocalDate(given.year, given.month, 1, given.hour, given.minute, given.second);
    today_ = today;

    const WallTime first = WallClock::toLocal(startDate_);
    // Weekdays count from Sunday = 0; the grid's rows start on Monday.
    const int daysBack = first.weekday == 0 ? 6 : first.weekday - 1;

    if (monthText_) {
        std::string caption = DateInfo::getFullMonth(static_cast<unsigned>(first.month - 1)) +
                              ", " + std::to_string(first.year);
        monthText_->setText(platform::text::TextCase::upper(caption));
    }

    for (std::size_t index = 0; index < points.size(); ++index) {
        // If the first is a Wednesday, daysBack is 2: cell 0 gets day -1, the Monday before, and
        // cell 2 gets day 1. Days below 1 or past the month's end are left to makeLocalDate.
        // Counting calendar days rather than adding 24 hours keeps cells right across a clock
        // change.
        const int offset = static_cast<int>(index) - daysBack;
        const std::int64_t day = DateInfo::makeLocalDate(first.year, first.month, 1 + offset,
                                                         first.hour, first.minute, first.second);
        points[index]->setVisible(true);
        points[index]->init(day, today_);
    }
}

// Compares day, month and year in local time, so the time of day in either date does not matter.
std::shared_ptr<BMDayPoint> BMCalendarPoint::cellOf(std::int64_t date) const {
    const WallTime wanted = WallClock::toLocal(date);
    for (const auto& cell : points) {
        const WallTime shown = WallClock::toLocal(cell->day());
        if (shown.day == wanted.day && shown.month == wanted.month && shown.year == wanted.year)
            return cell;
    }
    return nullptr;
}

void BMCalendarPoint::clearPremarks() {
    for (const auto& cell : points)
        cell->unpremark();
}

void BMCalendarPoint::premarkDate(std::int64_t date) {
    if (auto cell = cellOf(date)) cell->premark();
}

void BMCalendarPoint::markDate(std::int64_t date) {
    if (auto cell = cellOf(date)) cell->mark();
}

void BMCalendarPoint::unmarkDate(std::int64_t date) {
    if (auto cell = cellOf(date)) cell->unmark();
}
