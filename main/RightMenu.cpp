/*
 * Runs a side tab and its sliding panel as a small state machine over timed tweens. showMe fades
 * the tab in and then turns touches on; a press on the tab opens the panel, and a button, an
 * outside press or the timer check closes it again through closePanel. Delayed steps are tied to
 * the object they act on, so killing that object's tweens also cancels its pending steps, and each
 * transition does this before it starts its own. hideMe closes the panel first and hides the whole
 * menu a little later.
 */
#include "main/RightMenu.h"

#include "main/BMEvent.h"
#include "main/Later.h"
#include "platform/design/DesignChild.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Easing;
using platform::Tween;
using Property = platform::Tween::Property;

RightMenu::RightMenu() {
    setVisible(false);
    setReacting(false);
    closeTimer_ = std::make_shared<platform::Timer>(CLOSE_DELAY * 1000, 0);
    closeTimer_->addEventListener(platform::Timer::TIMER,
                                  [this](platform::Event&) { checkClose(); });
}

RightMenu::~RightMenu() {
    // The timer's listener captures this, so the timer must not tick past the menu's life.
    closeTimer_->stop();
}

void RightMenu::onDesignBuilt() {
    icon_btn = platform::findChild(*this, "icon_btn");
    mc_mc = platform::findChild(*this, "mc_mc");
    bg_mc = platform::findChild(*this, "bg_mc");
    // The backdrop only marks the panel's room; it never takes a press from the page below.
    if (bg_mc) bg_mc->setTouchable(false);
    if (icon_btn) {
        icon_btn->setVisible(false);
        icon_btn->setAlpha(0);
        icon_btn->addEventListener(platform::PointerEvent::UP,
                                   [this](platform::Event&) { openPanel(); });
    }
    if (mc_mc) {
        // The designed position is the open one, so it has to be read before the panel is moved to
        // its closed place.
        openX_ = mc_mc->x();
        mc_mc->setX(closedX());
        mc_mc->setVisible(false);
        if (auto map = platform::findChild(*mc_mc, "map_btn"))
            map->addEventListener(platform::PointerEvent::UP,
                                  [this](platform::Event&) { select("map"); });
        if (auto visit = platform::findChild(*mc_mc, "visit_btn"))
            visit->addEventListener(platform::PointerEvent::UP,
                                    [this](platform::Event&) { select("visit"); });
    }
}

double RightMenu::closedX() const {
    // One unit more than the panel's width: a 200-wide panel waits at 201, clear of the menu's own
    // x, which resizeMe puts at the right edge.
    return mc_mc ? mc_mc->width() + 1 : 0;
}

void RightMenu::setReacting(bool on) {
    reacting_ = on;
    setTouchable(on);
    setChildrenTouchable(on);
}

void RightMenu::showMe(double delay) {
    if (showed_) return;
    // Drops the delayed steps of an earlier hideMe, which would otherwise hide the menu again
    // after it was shown.
    Tween::killTweensOf(self());
    if (mc_mc) {
        Tween::killTweensOf(mc_mc.get());
        mc_mc->setX(closedX());
        mc_mc->setVisible(false);
    }
    Later::run(self(), delay, [this] { setVisible(true); });
    if (icon_btn) {
        Tween::killTweensOf(icon_btn.get());
        icon_btn->setVisible(true);
        icon_btn->setAlpha(0);
        Tween::to(*icon_btn, TAB_FADE_TIME, {{Property::Alpha, TAB_ALPHA}},
                  {.delay = delay, .ease = Easing::linear});
    }
    // Touches come on only when the fade has ended: with a delay of 1 s, at about 1.083 s.
    Later::run(self(), delay + TAB_FADE_TIME, [this] { setReacting(true); });
    showed_ = true;
}

void RightMenu::hideMe(double) {
    if (!showed_) return;
    Tween::killTweensOf(self());
    setReacting(false);
    closePanel();
    // closePanel has just scheduled the tab's return for 0.125 s; this step runs at 0.1 s, in time
    // to cancel it.
    Later::run(self(), HIDE_TIME, [this] {
        // The tab's return at the end of the slide is not wanted any more.
        if (icon_btn) {
            Tween::killTweensOf(icon_btn.get());
            icon_btn->setVisible(false);
        }
        setVisible(false);
    });
    showed_ = false;
}

void RightMenu::openPanel() {
    if (icon_btn) {
        // Cancels a tab return still pending from a close, so that the tab can't reappear over the
        // opening panel.
        Tween::killTweensOf(icon_btn.get());
        icon_btn->setVisible(false);
    }
    if (mc_mc) {
        Tween::killTweensOf(mc_mc.get());
        mc_mc->setVisible(true);
        Tween::to(*mc_mc, SLIDE_TIME, {{Property::X, openX_}}, {.ease = Easing::easeOutCubic});
    }
    opened_ = true;
    // The reset makes the first check fall a full 20 s after this opening.
    closeTimer_->reset();
    closeTimer_->start();
    presses_.start(*this, [this](double x, double y) {
        if (!pointerOver(x, y)) closePanel();
    });
}

void RightMenu::closePanel() {
    if (icon_btn) {
        Tween::killTweensOf(icon_btn.get());
        icon_btn->setVisible(false);
        Later::run(icon_btn.get(), SLIDE_TIME, [this] { icon_btn->setVisible(true); });
    }
    if (mc_mc) {
        // An opening slide may still be running, and two tweens on the same x would pull against
        // each other.
        Tween::killTweensOf(mc_mc.get());
        // Off the display list once out of sight, so a closed panel costs nothing to draw.
        Tween::to(*mc_mc, SLIDE_TIME, {{Property::X, closedX()}},
                  {.ease = Easing::easeInCubic, .visibleAtEnd = false});
    }
    opened_ = false;
    closeTimer_->stop();
    presses_.stop();
}

void RightMenu::checkClose() {
    if (!stage()) {
        closeTimer_->stop();
        return;
    }
    // With the pointer still over the menu the timer keeps running, and the next check comes 20 s
    // later.
    if (!pointerOver(stage()->pointerX(), stage()->pointerY())) closePanel();
}

bool RightMenu::pointerOver(double stageX, double stageY) const {
    return hitTestPoint(stageX, stageY, platform::HitTest::Shape);
}

void RightMenu::select(const char* code) {
    BMParams params;
    params.set("code", std::string(code));
    // Listeners hear the choice before the panel starts to close.
    dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, params));
    closePanel();
}

void RightMenu::resizeMe(double width, double height, double scale) {
    // The design's placement may have made the panel take presses: it reacts only once shown.
    setReacting(reacting_);
    setScaleX(scale);
    setScaleY(scale);
    setX(width);
    setY(height * KY);
    setVisible(true);
}
