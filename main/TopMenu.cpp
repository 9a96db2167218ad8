/*
 * Builds a column of entries from records and reveals it by growing a mask's height from 0 to the
 * full height. points_ holds the built clips and pointIds_, at the same positions, the index of
 * each one's record, since records can be skipped. showMe() opens the mask, starts the auto-close
 * timer unless it is turned off, and listens to the stage; hideMe() reverses the mask and drops
 * the stage listeners. A press marks an entry in sel_mc, and a release on that same entry reports
 * it and closes the menu.
 */
#include "main/TopMenu.h"

#include "main/BMEvent.h"
#include "main/Index.h"
#include "main/Later.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"

using platform::Clip;
using platform::DisplayObject;
using platform::Easing;
using platform::Tween;

TopMenu::TopMenu(int startX, int startY, int rowGap, double closeDelay,
                 std::optional<std::vector<Entry>> entries)
    : CLOSE_DELAY(closeDelay),
      LIST_START_X(startX),
      LIST_START_Y(startY),
      LIST_DY(rowGap),
      LIST_POINTS(entries ? std::move(*entries) : defaultEntries()) {
    closeTimer = std::make_shared<platform::Timer>(CLOSE_DELAY * 1000, 0);
    closeTimer->addEventListener(platform::Timer::TIMER,
                                 [this](platform::Event&) { checkClose(); });
}

TopMenu::~TopMenu() {
    // The timer and stage callbacks hold a bare pointer to this menu, so both must be detached
    // before it goes.
    closeTimer->stop();
    listenToStage(false);
}

std::vector<TopMenu::Entry> TopMenu::defaultEntries() {
    return {{"Home", "home"}, {"How it works", "how"}, {"My monuments", "my-monu"},
            {"Map", "map"},   {"Credits", "credits"},  {"Logout", "logout", {}, true}};
}

void TopMenu::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    mask_mc = platform::findChild(*this, "mask_mc");
    if (mask_mc) {
        // The full size is read before the height is set to 0; after that it could not be
        // recovered from the mask.
        maskFullWidth_ = mask_mc->width();
        maskFullHeight_ = mask_mc->height();
        setMask(mask_mc);
        mask_mc->setHeight(0);
    }
    _opened = false;
}

std::shared_ptr<Clip> TopMenu::makePoint() const {
    auto point = platform::DesignLibrary::instance().build<Clip>(ENTRY_SYMBOL);
    // Without the design symbol an empty clip is used, so build() never handles a null entry.
    return point ? point : std::make_shared<Clip>();
}

void TopMenu::setLabel(Clip& point, const std::string& label) {
    // A label wider than its field is cut to one line, so it never runs past the separator.
    if (auto field = platform::child<platform::TextField>(point, "label_txt"))
        field->setText(BMUtils::cutSingleLine(*field, label));
}

void TopMenu::build(double) {
    if (LIST_POINTS.empty()) return;
    for (const auto& point : points_)
        removeChild(*point);
    points_.clear();
    pointIds_.clear();
    double y = LIST_START_Y;
    for (std::size_t index = 0; index < LIST_POINTS.size(); ++index) {
        const Entry& record = LIST_POINTS[index];
        // A skipped record leaves a gap in the ids: with record 1 skipped, the built entries carry
        // ids 0, 2, 3. Code that goes from a position to its record must pass through pointIds_.
        if (record.androidOnly && Index::IOS_VERSION) continue;
        std::shared_ptr<Clip> point = makePoint();
        point->setName("point" + std::to_string(index) + "_mc");
        point->gotoAndStop(1);
        setLabel(*point, record.label);
        if (auto icon = platform::child<Clip>(*point, "icon_mc"))
            icon->gotoAndStop(record.icon.value_or(1));
        point->setX(LIST_START_X);
        point->setY(y);
        point->setChildrenTouchable(false);
        point->setTouchable(false);
        // The entry holds this listener, so a strong pointer captured here would keep the entry
        // alive through itself.
        std::weak_ptr<Clip> weak = point;
        point->addEventListener(platform::PointerEvent::DOWN, [this, weak](platform::Event&) {
            if (auto entry = weak.lock()) pressEntry(entry);
        });
        point->addEventListener(platform::PointerEvent::UP, [this, weak](platform::Event&) {
            // Only a release on the entry that took the press counts as a choice; sliding to
            // another entry chooses nothing.
            if (auto entry = weak.lock(); entry && entry == sel_mc) chooseEntry(entry);
        });
        addChild(point);
        points_.push_back(point);
        pointIds_.push_back(static_cast<int>(index));
        // keepY leaves y where it is, so the next entry lands on the same row. Two such entries
        // suit alternatives of which one shows at a time.
        if (!record.keepY) y += point->height() + LIST_DY;
    }
    if (points_.empty()) return;
    if (auto line = platform::findChild(*points_.back(), "line_mc")) line->setVisible(false);
    const auto& last = points_.back();
    // The top margin is repeated at the foot. With start 10, gap 10 and three rows of 40, the rows
    // sit at 10, 60 and 110 and the background is 110 + 40 + 10 = 160 high.
    setBackgroundHeight(last->y() + last->height() + LIST_START_Y);
    if (mask_mc) mask_mc->setHeight(0);
}

void TopMenu::setBackgroundHeight(double height) {
    if (bg_mc) bg_mc->setHeight(height);
    if (mask_mc) {
        maskFullWidth_ = bg_mc ? bg_mc->width() : maskFullWidth_;
        mask_mc->setWidth(maskFullWidth_);
    }
    // Only the target of the next reveal changes here; the mask's current height is left to the
    // caller.
    maskFullHeight_ = height;
}

void TopMenu::moveBottomEntries(int bottomStartY) {
    // Bottom rows are counted from the background's foot, one entry height and one gap each.
    const double background = backgroundHeight();
    for (std::size_t index = 0; index < points_.size(); ++index) {
        const Entry& record = LIST_POINTS[pointIds_[index]];
        if (!record.bottomID) continue;
        const int row = *record.bottomID;
        const double rowHeight = points_[index]->height();
        // With a background of 1000, bottomStartY 0, rows of 50 and a gap of 10, row 1 sits at 950
        // and row 2 at 1000 - (100 + 10) = 890. Rows count upward from 1.
        points_[index]->setY(background - bottomStartY - (row * rowHeight + (row - 1) * LIST_DY));
    }
}

int TopMenu::entryId(const Clip& point) const {
    for (std::size_t index = 0; index < points_.size(); ++index) {
        if (points_[index].get() == &point) return pointIds_[index];
    }
    // -1 marks a clip that is not among the built entries, such as one left from an earlier build;
    // callers check for it before indexing the records.
    return -1;
}

double TopMenu::maskHeight() const {
    return mask_mc ? mask_mc->height() : 0;
}

double TopMenu::backgroundHeight() const {
    return bg_mc ? bg_mc->height() : 0;
}

void TopMenu::setEntriesTouchable(bool on) {
    for (const auto& point : points_)
        point->setTouchable(on && point->visible());
}

void TopMenu::showMe(double delay, bool noList) {
    // Running tweens are stopped first, so reopening during a close starts from the mask's present
    // height instead of fighting the old tween.
    if (mask_mc) Tween::killTweensOf(mask_mc.get());
    Tween::killTweensOf(this);
    if (mask_mc) {
        Tween::to(*mask_mc, REVEAL_TIME, {{Tween::Property::Height, maskFullHeight_}},
                  {.delay = delay, .ease = Easing::easeOutCubic});
    }
    // Entries take touches only once the reveal has ended, while opened() is true from the call
    // on.
    Later::run(this, delay + REVEAL_TIME, [this] { setEntriesTouchable(true); });
    _opened = true;
    if (!_noTimer) closeTimer->start();
    listenToStage(true);
    BMParams params;
    // Listeners get the time at which the reveal ends, not the delay passed in: 0.5 becomes 0.7.
    params.set("delay", delay + REVEAL_TIME);
    params.set("noList", noList);
    dispatchEvent(BMEvent(BMEvent::OPEN_MENU, params));
}

void TopMenu::hideMe(double delay) {
    if (mask_mc) Tween::killTweensOf(mask_mc.get());
    Tween::killTweensOf(this);
    // A choice closes the menu on the release that chose it, before the release reaches the
    // stage listener below: the pressed entry returns to its normal look here.
    releaseAnywhere();
    setEntriesTouchable(false);
    if (mask_mc) {
        Tween::to(*mask_mc, REVEAL_TIME, {{Tween::Property::Height, 0.0}},
                  {.delay = delay, .ease = Easing::easeInCubic});
    }
    _opened = false;
    listenToStage(false);
    BMParams params;
    params.set("delay", delay + REVEAL_TIME);
    dispatchEvent(BMEvent(BMEvent::CLOSE_MENU, params));
}

void TopMenu::pressEntry(const std::shared_ptr<Clip>& point) {
    point->gotoAndStop(2);
    const int id = entryId(*point);
    // The label is set again after the frame change, so the field found on the new frame carries
    // this record's text.
    if (id >= 0) setLabel(*point, LIST_POINTS[id].label);
    sel_mc = point;
}

void TopMenu::releaseAnywhere() {
    if (!sel_mc) return;
    auto point = sel_mc;
    point->gotoAndStop(1);
    const int id = entryId(*point);
    if (id >= 0) setLabel(*point, LIST_POINTS[id].label);
    sel_mc.reset();
}

void TopMenu::chooseEntry(const std::shared_ptr<Clip>& point) {
    const int id = entryId(*point);
    if (id < 0) return;
    BMParams params;
    params.set("id", id);
    params.set("code", LIST_POINTS[id].code);
    // The choice is reported before the close, so listeners receive point_selected ahead of
    // close-menu.
    dispatchEvent(BMEvent(POINT_SELECTED, params));
    hideMe();
}

void TopMenu::stagePress(double stageX, double stageY) {
    const bool onMenu = bg_mc && bg_mc->hitTestPoint(stageX, stageY, platform::HitTest::Shape);
    const bool onButton = list_btn && list_btn->visible() &&
                          list_btn->hitTestPoint(stageX, stageY, platform::HitTest::Shape);
    // A press on the menu button is left alone, so that the button's own handling decides what
    // happens to the menu.
    if (onMenu || onButton) return;
    hideMe();
    closeTimer->stop();
}

void TopMenu::checkClose() {
    // Off the display there is no pointer to ask for, so the timer just ends.
    if (!stage()) {
        closeTimer->stop();
        return;
    }
    const double pointerX = stage()->pointerX();
    const double pointerY = stage()->pointerY();
    if (!bg_mc || !bg_mc->hitTestPoint(pointerX, pointerY, platform::HitTest::Shape)) {
        // hideMe() does not stop the timer, so a tick can arrive after a choice has closed the
        // menu; the test avoids a second close-menu event. While the pointer is over the
        // background the timer keeps running and checks again.
        if (_opened) hideMe();
        closeTimer->stop();
    }
}

void TopMenu::listenToStage(bool on) {
    // Old listeners go first in either case, so repeated showMe() calls never leave two sets. They
    // are removed from the remembered stage, as the menu may have left it since.
    if (listenedStage_) {
        listenedStage_->removeEventListener(platform::PointerEvent::DOWN, pressListener_);
        listenedStage_->removeEventListener(platform::PointerEvent::UP, releaseListener_);
        listenedStage_ = nullptr;
    }
    if (!on || !stage()) return;
    listenedStage_ = stage();
    pressListener_ = listenedStage_->addEventListener(
        platform::PointerEvent::DOWN, [this](platform::Event& event) {
            if (auto* press = dynamic_cast<platform::PointerEvent*>(&event))
                stagePress(press->stageX(), press->stageY());
        });
    releaseListener_ = listenedStage_->addEventListener(
        platform::PointerEvent::UP, [this](platform::Event&) { releaseAnywhere(); });
}
