/*
 * Steps through a stack of full-screen art portions, one opaque at a time. onDesignBuilt collects
 * the numbered parts and lays a clear touch area over them; taps and the timer both end in
 * nextPortion, which moves portion_ on and lets changePortion cross-fade to it. init works in
 * design units, because the whole screen is scaled to the width, and it needs the mask and touch
 * area that onDesignBuilt creates, so the design must be built first. Closing only hides the
 * screen; reset is what returns it to the first portion.
 */
#include "main/How.h"

#include <cmath>
#include <string>

#include "main/BMEvent.h"
#include "main/Top.h"
#include "platform/design/DesignChild.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Easing;
using platform::Tween;
using Property = platform::Tween::Property;

namespace {

struct PortionLook {
    How::Anchor anchor;
    double delay;
};

// Where each portion of the art keeps to and how long it stays, by portion number.
constexpr PortionLook LOOKS[] = {
    {How::Anchor::Middle, 2}, {How::Anchor::Bottom, 5}, {How::Anchor::Bottom, 5},
    {How::Anchor::Bottom, 5}, {How::Anchor::Top, 5},    {How::Anchor::Middle, 5},
    {How::Anchor::Top, 5},
};

// The zero alpha draws nothing, yet the rectangle gives the shape a real size. That size is what a
// mask or a touch area needs, and what setHeight later stretches.
std::shared_ptr<platform::Shape> clearRect(double width, double height) {
    auto shape = std::make_shared<platform::Shape>();
    shape->beginFill(0xFFFFFF, 0);
    shape->drawRect(0, 0, width, height);
    shape->endFill();
    return shape;
}

void scaleUniform(DisplayObject& part, double scale) {
    part.setScaleX(scale);
    part.setScaleY(scale);
}

}  // namespace

How::How() {
    setVisible(false);
    timer_ = std::make_shared<platform::Timer>(0, 1);
    timer_->addEventListener(platform::Timer::TIMER, [this](platform::Event&) { timerHandler(); });
}

// The timer's listener holds a bare this, so the timer must not fire once the screen is gone.
How::~How() {
    timer_->stop();
}

void How::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    close_btn = platform::findChild(*this, "close_btn");
    if (bg_mc) {
        designWidth_ = bg_mc->width();
        designHeight_ = bg_mc->height();
    }
    // Numbering must run without gaps: with mc0_mc, mc1_mc and mc3_mc in the design, the loop ends
    // at 2 and the last part is never collected.
    for (int index = 0;; ++index) {
        auto part = platform::findChild(*this, "mc" + std::to_string(index) + "_mc");
        if (!part) break;
        // Parts beyond the table share its last entry: index 9 gives min(9, 6) = 6, so top anchor
        // and 5 seconds.
        const std::size_t look = std::min<std::size_t>(index, std::size(LOOKS) - 1);
        Portion portion{part, index, LOOKS[look].anchor, LOOKS[look].delay, 0};
        if (portion.anchor == Anchor::Middle && designHeight_ > 0)
            portion.KY = part->y() / designHeight_;
        part->setAlpha(0);
        parts_.push_back(portion);
    }
    // Above the art: the background's mask, the touch area that takes every tap, then the
    // close button, the one part that reacts on its own.
    mask_ = clearRect(designWidth_, designHeight_);
    mask_->setName("mask_mc");
    addChild(mask_);
    if (bg_mc) bg_mc->setMask(mask_);
    hit_ = clearRect(designWidth_, designHeight_);
    hit_->setName("hit_mc");
    addChild(hit_);
    hitTap_.attach(*hit_, [this](const platform::PointerEvent&) { hitClick(); });
    if (close_btn) {
        // Taken out and added again so that it lies above hit_, which would otherwise cover it and
        // turn a close tap into a step forward.
        addChild(removeChild(*close_btn));
        closeTap_.attach(*close_btn, [this](const platform::PointerEvent&) { closeClick(); });
    }
}

void How::launch(double delay) {
    changePortion(delay);
}

void How::reset() {
    for (const auto& portion : parts_) {
        Tween::killTweensOf(portion.part.get());
        portion.part->setAlpha(0);
    }
    timer_->reset();
    portion_ = 0;
}

void How::showMe(bool backHistory) {
    backHistory_ = backHistory;
    shown_ = true;
    setVisible(true);
}

void How::hideMe() {
    shown_ = false;
    setVisible(false);
}

// Restarts the fades of all parts, not just two, so quick taps cannot leave an older portion half
// visible. When no part has the current number, everything is sent to transparent and the answer
// is false.
bool How::changePortion(double delay) {
    bool found = false;
    double stay = 0;
    for (const auto& portion : parts_) {
        Tween::killTweensOf(portion.part.get());
        const bool current = portion.portion == portion_;
        if (current) {
            found = true;
            stay = portion.delay;
        }
        // From wherever a fade cut short left the part.
        Tween::to(*portion.part, PORTION_CHANGE_TIME, {{Property::Alpha, current ? 1.0 : 0.0}},
                  {.delay = delay, .ease = Easing::linear});
    }
    timer_->reset();
    // Seconds to milliseconds, with the wait before the fade added to the stay: portion 0 launched
    // after 1 second gives (2 + 1) * 1000 = 3000.
    timer_->setDelay((stay + delay) * 1000);
    if (SLIDING && found) timer_->start();
    return found;
}

void How::nextPortion() {
    ++portion_;
    // With parts 0 to 6, stepping to 7 finds nothing. The second call then kills the fade-outs
    // just started and brings in portion 1, so portion 0 appears only after a reset.
    if (changePortion()) return;
    portion_ = 1;
    changePortion();
}

void How::hitClick() {
    nextPortion();
}

void How::timerHandler() {
    nextPortion();
}

void How::closeClick() {
    // Hidden before the event goes out, so listeners already find the screen closed.
    hideMe();
    BMParams params;
    params.set("backHistory", backHistory_);
    dispatchEvent(BMEvent(BMEvent::WIN_CLOSE, params));
}

void How::init(double width, double, double visibleHeight, double) {
    // The design's placement may have shown the screen: it shows only once opened.
    setVisible(shown_);
    const double f = designWidth_ > 0 ? width / designWidth_ : 1;
    scaleUniform(*this, f);
    // Screen pixels back to design units: a width of 1280 over a 640 design gives f = 2, so a
    // visible height of 2000 becomes 1000. A middle part at 568 of 1136 has KY 0.5 and lands at
    // 500.
    const double maskHeight = visibleHeight / f;
    mask_->setHeight(maskHeight);
    hit_->setHeight(maskHeight);
    if (bg_mc) {
        if (auto bottom = platform::findChild(*bg_mc, "bottom_mc")) bottom->setY(maskHeight);
    }
    layoutTopBar(visibleHeight, f);
    for (const auto& portion : parts_) {
        if (portion.anchor == Anchor::Bottom) portion.part->setY(maskHeight);
        if (portion.anchor == Anchor::Middle) portion.part->setY(portion.KY * maskHeight);
    }
}

void How::layoutTopBar(double visibleHeight, double factor) {
    // Cut to whole screen pixels before the division; cutting afterwards would round in design
    // units instead.
    barHeight_ = std::trunc(visibleHeight * Top::KY) / factor;
    double barScale = 1;
    if (auto bar = bg_mc ? platform::findChild(*bg_mc, "top_mc/bg_mc") : nullptr) {
        bar->setHeight(barHeight_);
        // Read after setHeight, which changes it; the title and both buttons then grow by the same
        // factor as the bar.
        barScale = bar->scaleY();
        if (auto title = platform::findChild(*bg_mc, "top_mc/title_mc")) {
            scaleUniform(*title, barScale);
            title->setY((barHeight_ - title->height()) / 2);
        }
        if (auto list = platform::findChild(*bg_mc, "top_mc/list_btn")) {
            scaleUniform(*list, barScale);
            list->setX(bar->x() + bar->width() - list->width());
            list->setY((barHeight_ - list->height()) / 2);
        }
    }
    if (close_btn) {
        scaleUniform(*close_btn, barScale);
        // One gap serves both axes, so the button sits as far from the left edge as from the top:
        // a bar of 88 and a button of 48 give 20.
        const double gap = (barHeight_ - close_btn->height()) / 2;
        close_btn->setY(gap);
        close_btn->setX(gap);
    }
    // The list button drawn in the art takes the bar's height and keeps its right edge.
    for (const auto& portion : parts_) {
        auto picture = platform::findChild(*portion.part, "list_btn");
        if (!picture || picture->height() <= 0) continue;
        const double before = picture->width();
        // A picture 80 high in a bar of 100 grows by 1.25; if it was 80 wide, x moves 20 left. A
        // repeated layout with the same bar finds the height already right and shifts nothing.
        scaleUniform(*picture, picture->scaleY() * barHeight_ / picture->height());
        picture->setX(picture->x() - (picture->width() - before));
    }
}
