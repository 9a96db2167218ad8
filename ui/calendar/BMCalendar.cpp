/*
 * Drives two month pages that swap roles, with activePoint_ naming the one that marks, dates and
 * taps refer to. The shown month is not stored as a date here: it is startDate_, the moment read
 * as today, plus scrollCounter_ months, and both labels and pages are derived from that pair.
 * onDesignBuilt must run first, since it finds the pages and buttons and records their resting
 * places; parts missing from the design are tolerated as null. Taps arrive through a stage
 * listener that exists only while days are selectable and the calendar is on a stage.
 */
#include "ui/calendar/BMCalendar.h"

#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/text/TextCase.h"
#include "platform/time/WallClock.h"
#include "platform/tween/Tween.h"
#include "ui/BMEvent.h"
#include "ui/DateInfo.h"

using platform::DisplayObject;
using platform::Tween;
using platform::WallClock;
using platform::WallTime;

namespace {

// Keeps the button's children from taking touches themselves and holds a clip on its first frame.
void restOnFirstFrame(DisplayObject& button) {
    button.setChildrenTouchable(false);
    if (auto* clip = dynamic_cast<platform::Clip*>(&button)) clip->gotoAndStop(1);
}

void setLabel(const std::shared_ptr<DisplayObject>& button, int month) {
    if (!button) return;
    auto label = platform::child<platform::TextField>(*button, "month_txt");
    if (!label) return;
    // month counts from 1 and may run past either end of the year.
    const int index = ((month - 1) % 12 + 12) % 12;
    // Month 0 gives index 11, December, and month 13 gives 0, January. Adding 12 before the second
    // remainder is needed because % keeps the sign of a negative number.
    label->setText(
        platform::text::TextCase::upper(DateInfo::getFullMonth(static_cast<unsigned>(index))));
}

}  // namespace

// Tweens are started on the pages themselves, so a slide still running is stopped before the
// calendar lets go of them.
BMCalendar::~BMCalendar() {
    if (pt0) Tween::killTweensOf(pt0.get());
    if (pt1) Tween::killTweensOf(pt1.get());
}

void BMCalendar::onDesignBuilt() {
    pt0 = platform::child<BMCalendarPoint>(*this, "pt0");
    pt1 = platform::child<BMCalendarPoint>(*this, "pt1");
    prev_mc = platform::findChild(*this, "prev_mc");
    next_mc = platform::findChild(*this, "next_mc");
    if (prev_mc) restOnFirstFrame(*prev_mc);
    if (next_mc) restOnFirstFrame(*next_mc);
    // The resting places are read before any slide moves the pages; changeMonth computes both ends
    // of each slide from them.
    if (pt0) startX0_ = pt0->x();
    if (pt1) startX1_ = pt1->x();

    startDate_ = WallClock::nowEpochMs();
    scrollCounter_ = 0;
    activePoint_ = pt0;
    if (pt0) {
        pt0->init(startDate_, startDate_);
        pt0->setVisible(true);
    }
    if (pt1) pt1->setVisible(false);
    renewLabels();
}

void BMCalendar::setCheckScrolling(bool check) {
    checkScrolling_ = check;
}

// Nothing here clears the flag after a gesture, so the host must report false before taps count
// again after a drag.
void BMCalendar::setWasScrolled(bool scrolled) {
    if (checkScrolling_) wasScrolled_ = scrolled;
}

void BMCalendar::setDateSelectable(bool selectable) {
    dateSelectable_ = selectable;
    if (selectable)
        watchStage();
    else
        stageTap_.detach();
}

// Called both when selection is switched on and when a stage appears, in whichever order these
// happen; it attaches once both conditions hold, and not a second time.
void BMCalendar::watchStage() {
    if (!dateSelectable_ || stageTap_.isAttached() || !stage()) return;
    stageTap_.attach(*stage(), [this](const platform::PointerEvent& event) { examineTap(event); });
}

void BMCalendar::stageChanged() {
    if (stage())
        watchStage();
    else
        stageTap_.detach();
}

void BMCalendar::refresh() {
    startDate_ = WallClock::nowEpochMs();
    scrollCounter_ = 0;
    // The cells are drawn afresh, so no cell is selected any more.
    manuallyMarked_mc.reset();
    // Only the active page is redrawn. The hidden one may hold an old month, but showMonth fills
    // it before it slides in.
    if (activePoint_) activePoint_->init(startDate_, startDate_);
    renewLabels();
}

std::int64_t BMCalendar::currentDate() const {
    return activePoint_ ? activePoint_->currentDate() : startDate_;
}

void BMCalendar::renewLabels() {
    const WallTime today = WallClock::toLocal(startDate_);
    // The sum is left unwrapped, as setLabel wraps it. From December with one step forward, shown
    // is 13 and the buttons get 12 and 14, December and February.
    const int shown = today.month + scrollCounter_;
    setLabel(prev_mc, shown - 1);
    setLabel(next_mc, shown + 1);
}

// A page's grid also holds days of the neighbouring months, so without this check premarkDate and
// markDate would mark those cells too.
bool BMCalendar::isInMonth(std::int64_t date) const {
    const WallTime wanted = WallClock::toLocal(date);
    const WallTime shown = WallClock::toLocal(currentDate());
    return wanted.month == shown.month && wanted.year == shown.year;
}

void BMCalendar::clearPremarks() {
    if (pt0) pt0->clearPremarks();
    if (pt1) pt1->clearPremarks();
}

void BMCalendar::premarkDate(std::int64_t date) {
    if (activePoint_ && isInMonth(date)) activePoint_->premarkDate(date);
}

void BMCalendar::markDate(std::int64_t date) {
    if (activePoint_ && isInMonth(date)) activePoint_->markDate(date);
}

void BMCalendar::unmarkDate(std::int64_t date) {
    if (activePoint_) activePoint_->unmarkDate(date);
}

bool BMCalendar::isSliding() const {
    return (pt0 && Tween::isTweening(pt0.get())) || (pt1 && Tween::isTweening(pt1.get()));
}

double BMCalendar::restingX(const BMCalendarPoint& page) const {
    return &page == pt1.get() ? startX1_ : startX0_;
}

// Pages are placed in the parent's coordinates, so the background's width is multiplied by the
// page's own scale.
double BMCalendar::slideWidth(const BMCalendarPoint& page) const {
    if (auto background = platform::findChild(page, "bg_mc"))
        return background->width() * page.scaleX();
    return page.width();
}

// The counter must change before renewLabels and showMonth, because both read it.
void BMCalendar::changeMonth(Direction direction) {
    if (!pt0 || !pt1 || isSliding()) return;
    std::shared_ptr<BMCalendarPoint> incoming = activePoint_ == pt0 ? pt1 : pt0;
    std::shared_ptr<BMCalendarPoint> outgoing = activePoint_ == pt0 ? pt0 : pt1;

    scrollCounter_ += direction == Direction::Back ? -1 : 1;
    renewLabels();
    showMonth(*incoming);

    Tween::killTweensOf(incoming.get());
    Tween::killTweensOf(outgoing.get());
    // Going forward with a width of 300 and both pages resting at 0, the incoming page starts at
    // 300 and moves to 0 while the outgoing one moves from 0 to -300. Going back flips the sign.
    // Each page uses its own resting x, as the design may place them differently.
    const double width = slideWidth(*outgoing);
    const double side = direction == Direction::Back ? -1 : 1;
    incoming->setX(restingX(*incoming) + side * width);
    outgoing->setX(restingX(*outgoing));

    platform::TweenOptions slide;
    slide.ease = platform::Easing::easeOutCubic;
    Tween::to(*incoming, SLIDE_TIME, {{Tween::Property::X, restingX(*incoming)}}, slide);
    platform::TweenOptions leave = slide;
    // The outgoing page is hidden only when its slide ends, so both months are seen while they
    // move.
    leave.visibleAtEnd = false;
    Tween::to(*outgoing, SLIDE_TIME, {{Tween::Property::X, restingX(*outgoing) - side * width}},
              leave);

    incoming->setVisible(true);
    // The switch happens at once, not at the end of the slide, so currentDate, marks and taps
    // already refer to the new month while it moves in.
    activePoint_ = incoming;
}

void BMCalendar::showMonth(BMCalendarPoint& page) {
    const WallTime today = WallClock::toLocal(startDate_);
    // Day 1 is used because today's day may not exist in the target month, such as the 31st. The
    // month may lie outside 1 to 12 (November plus 3 is 14), and makeLocalDate is relied on to
    // carry it into the year.
    const std::int64_t month = DateInfo::makeLocalDate(today.year, today.month + scrollCounter_, 1,
                                                       today.hour, today.minute, today.second);
    page.init(month, startDate_);
    // The new month's cells are drawn afresh: nothing on them is selected, so every one of them,
    // the cell object selected last included, takes taps again.
    manuallyMarked_mc.reset();
}

// Tests where the stage's pointer is at the moment of the call, so the host should ask while
// handling the tap.
std::shared_ptr<DisplayObject> BMCalendar::getActiveButton() const {
    platform::Stage* current = stage();
    if (!current) return nullptr;
    const double x = current->pointerX();
    const double y = current->pointerY();
    if (prev_mc && prev_mc->hitTestPoint(x, y, platform::HitTest::Shape)) return prev_mc;
    if (next_mc && next_mc->hitTestPoint(x, y, platform::HitTest::Shape)) return next_mc;
    return nullptr;
}

// Checks the calendar and its two nearest containers; a hidden container further up does not stop
// taps.
bool BMCalendar::ancestorsVisible() const {
    if (!visible()) return false;
    const DisplayObject* container = parent();
    for (int level = 0; level < 2 && container; ++level) {
        if (!container->visible()) return false;
        container = container->parent();
    }
    return true;
}

// The listener hears taps anywhere on the stage, so hidden calendars, drags and taps outside the
// cells are filtered out here.
void BMCalendar::examineTap(const platform::PointerEvent& event) {
    if (!activePoint_ || !ancestorsVisible()) return;
    if (checkScrolling_ && wasScrolled_) return;
    std::shared_ptr<BMDayPoint> taken;
    for (const auto& cell : activePoint_->points) {
        // The selected cell is passed over, so tapping it again reports nothing, even when the
        // manual marker is off.
        if (cell == manuallyMarked_mc) continue;
        if (cell->hitTestPoint(event.stageX(), event.stageY(), platform::HitTest::Shape)) {
            taken = cell;
            break;
        }
    }
    if (!taken) return;
    if (useManualMarker_) {
        if (manuallyMarked_mc) manuallyMarked_mc->unmark();
        taken->mark();
    }
    // Stored before the event goes out, so listeners already see the new selection in
    // manuallyMarked_mc.
    manuallyMarked_mc = taken;
    BMParams params;
    params.setAny("point", taken);
    BMEvent report(BMEvent::POINTS_SELECT, params);
    dispatchEvent(report);
}
