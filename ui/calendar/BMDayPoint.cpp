/*
 * Shows one day and switches its decorations. The colour chosen in initWith is kept in
 * unmarkedColor_, so mark can paint over it and unmark can bring it back. Parts are looked up once
 * in onDesignBuilt, and any the design lacks are skipped.
 */
#include "ui/calendar/BMDayPoint.h"

#include <string>

#include "platform/design/DesignChild.h"
#include "platform/time/WallClock.h"

using platform::DisplayObject;
using platform::WallClock;

void BMDayPoint::onDesignBuilt() {
    txt_ = platform::child<platform::TextField>(*this, "txt");
    uline_ = platform::findChild(*this, "uline_mc");
    marker_ = platform::findChild(*this, "marker_mc");
    premarker_ = platform::findChild(*this, "pmarker_mc");
    // The underline is shown by being a child rather than by visibility. uline_ keeps the object
    // alive while it is detached, so initWith can add it back for today.
    if (uline_ && uline_->parent() == this) removeChild(*uline_);
    if (marker_) marker_->setVisible(false);
    if (premarker_) premarker_->setVisible(false);
}

void BMDayPoint::premark() {
    if (premarker_) premarker_->setVisible(true);
}

void BMDayPoint::unpremark() {
    if (premarker_) premarker_->setVisible(false);
}

void BMDayPoint::mark() {
    if (marker_) marker_->setVisible(true);
    setNumberColor(markedColor());
}

// The pre-marker stays unless removal is asked for, so a deselected day can still show it.
void BMDayPoint::unmark(Premark premark) {
    if (marker_) marker_->setVisible(false);
    if (premark == Premark::Remove) unpremark();
    setNumberColor(unmarkedColor_);
}

void BMDayPoint::init(std::int64_t day, std::int64_t today) {
    initWith(day, today, OTHER_DAY_COL, PRESENT_DAY_COL, TODAY_COL);
}

// Resets the underline and marker, as a cell is reused for other days; the pre-marker is left as
// it is.
void BMDayPoint::initWith(std::int64_t day, std::int64_t today, std::uint32_t otherDay,
                          std::uint32_t presentDay, std::uint32_t todayColor) {
    _day = day;
    _today = today;
    const platform::WallTime cell = WallClock::toLocal(day);
    const platform::WallTime now = WallClock::toLocal(today);
    if (txt_) txt_->setText(std::to_string(cell.day));
    if (uline_ && uline_->parent() == this) removeChild(*uline_);
    if (marker_) marker_->setVisible(false);

    // With today 15 May, 15 May gets todayColor, 3 May presentDay and 3 June otherDay. The
    // comparison is with today's month, not the shown one, so on June's page June's own days get
    // otherDay.
    if (cell.year == now.year && cell.month == now.month && cell.day == now.day) {
        unmarkedColor_ = todayColor;
        if (uline_) addChild(uline_);
    } else if (cell.year != now.year || cell.month != now.month) {
        unmarkedColor_ = otherDay;
    } else {
        unmarkedColor_ = presentDay;
    }
    setNumberColor(unmarkedColor_);
}

void BMDayPoint::setNumberColor(std::uint32_t rgb) {
    if (!txt_) return;
    platform::text::TextFormat format = txt_->defaultTextFormat();
    if (format.color == rgb) return;
    format.color = rgb;
    txt_->setDefaultTextFormat(format);
}

bool BMDayPoint::isMarked() const {
    return marker_ && marker_->visible();
}

bool BMDayPoint::isPremarked() const {
    return premarker_ && premarker_->visible();
}

bool BMDayPoint::isUnderlined() const {
    return uline_ && uline_->parent() == this;
}

// Reads the field's format, so a marked cell gives its marked colour; without a field it gives the
// unmarked one.
std::uint32_t BMDayPoint::numberColor() const {
    return txt_ ? txt_->defaultTextFormat().color : unmarkedColor_;
}
