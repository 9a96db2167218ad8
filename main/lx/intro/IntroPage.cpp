/*
 * Fits a page drawn at one height to the real screen. onDesignBuilt reads the design height, the
 * keep methods turn designed gaps into shares of it, init works out the real page height in design
 * units, and the place methods turn the shares back into positions. They depend on that order: a
 * share is only right if the design height was known when it was taken. Touches are opened by
 * showMe and closed by complete.
 */
#include "main/lx/intro/IntroPage.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Tween;
using platform::TweenProperty;

namespace intro {

IntroPage::~IntroPage() {
    for (const auto& child : children())
        Tween::killTweensOf(child.get());
}

std::shared_ptr<DisplayObject> IntroPage::part(const std::string& name) const {
    return platform::findChild(*this, name);
}

void IntroPage::onDesignBuilt() {
    back_mc = part("back_mc");
    if (back_mc) {
        back_mc->setAlpha(0);
        // A background without height leaves the default in place, so the shares are never divided
        // by zero.
        if (back_mc->height() > 0) designHeight_ = back_mc->height();
    }
}

void IntroPage::keepGap(const std::shared_ptr<DisplayObject>& part,
                        const std::shared_ptr<DisplayObject>& above) {
    if (!part) return;
    const double top = above ? above->y() + above->height() : 0;
    // In a design 1000 high, a part at 300 under one ending at 200 keeps a share of 0.1, which
    // becomes a gap of 120 on a page 1200 high.
    shares_[part.get()] = (part->y() - top) / designHeight_;
}

void IntroPage::keepBottomGap(const std::shared_ptr<DisplayObject>& part) {
    if (!part) return;
    shares_[part.get()] = (designHeight_ - part->y() - part->height()) / designHeight_;
}

double IntroPage::placeBelow(const std::shared_ptr<DisplayObject>& part, double top) const {
    // A missing part takes no room: the next one is placed from the same top.
    if (!part) return top;
    const auto found = shares_.find(part.get());
    const double share = found == shares_.end() ? 0 : found->second;
    part->setY(std::trunc(top + pageHeight_ * share));
    return part->y() + part->height();
}

double IntroPage::placeAtBottom(const std::shared_ptr<DisplayObject>& part) const {
    if (!part) return pageHeight_;
    const auto found = shares_.find(part.get());
    const double share = found == shares_.end() ? 0 : found->second;
    part->setY(std::trunc(pageHeight_ - part->height() - pageHeight_ * share));
    return part->y();
}

void IntroPage::init(double width, double realHeight, double height, double scale) {
    (void)height;
    scale_ = scale > 0 ? scale : 1;
    width_ = width;
    realHeight_ = realHeight;
    // The whole page is scaled, so its children are placed in unscaled units: 1704 pixels at scale
    // 1.5 make a page 1136 high.
    pageHeight_ = realHeight / scale_;
    setScaleX(scale_);
    setScaleY(scale_);
    if (back_mc) back_mc->setHeight(pageHeight_);
}

double IntroPage::showMe(double delay) {
    setVisible(true);
    setChildrenTouchable(true);
    return delay;
}

double IntroPage::reveal(const std::vector<std::shared_ptr<DisplayObject>>& order, double delay) {
    double at = delay;
    for (const auto& view : order) {
        if (!view) continue;
        // An earlier fade is dropped first, so showing the page again doesn't leave two tweens
        // driving one alpha.
        Tween::killTweensOf(view.get());
        view->setAlpha(0);
        Tween::to(*view, FADE_TIME, {{TweenProperty::Alpha, 1}},
                  {.delay = at, .ease = platform::Easing::linear});
        // Steps are shorter than fades, so neighbours overlap. Three parts from delay 1 start at
        // 1, 1.04 and 1.08, and the answer is 1.12; missing parts use no step.
        at += FADE_STEP;
    }
    return at;
}

void IntroPage::revealButton(const std::shared_ptr<DisplayObject>& button, double delay) {
    if (!button) return;
    button->setTouchable(false);
    Tween::killTweensOf(button.get());
    button->setAlpha(0);
    Tween::to(*button, FADE_TIME, {{TweenProperty::Alpha, 1}},
              {.delay = delay,
               .ease = platform::Easing::linear,
               .onComplete = [weak = std::weak_ptr<DisplayObject>(button)] {
                   if (auto shown = weak.lock()) shown->setTouchable(true);
               }});
}

void IntroPage::complete() {
    // The touch flag doubles as the once-only guard. It is cleared before the event goes out, so a
    // listener that gets back here finds the page already ended.
    if (!childrenTouchable()) return;
    setChildrenTouchable(false);
    BMParams params;
    params.setAny("target", std::static_pointer_cast<DisplayObject>(shared_from_this()));
    BMEvent report(BMEvent::STEP_COMPLETED, params);
    dispatchEvent(report);
}

void IntroPage::raise(platform::Container& holder, const std::shared_ptr<DisplayObject>& part) {
    if (!part) return;
    if (part->parent() == &holder) holder.removeChild(*part);
    holder.addChild(part);
}

}  // namespace intro
