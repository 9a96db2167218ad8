/*
 * Gives the pages built on it their shared frame: background, forward button, layout numbers and
 * fade-in. init() stores the numbers before it sizes the background and places the button, and a
 * derived init() then calls its own place(), which reads k(). reveal() opens the page to touches
 * and forward() shuts it, so there is at most one report per reveal().
 */
#include "main/lx/purchases/FlowPage.h"

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Tween;
using platform::TweenProperty;

namespace purchases {

namespace {
constexpr double DESIGN_HEIGHT = 1136;
// Opaque: the page under the gate would read through its lines.
constexpr double BACK_ALPHA = 1;
constexpr double FADE_TIME = 0.08;
constexpr double FADE_STEP = 0.04;
}  // namespace

FlowPage::FlowPage() = default;

FlowPage::~FlowPage() {
    for (const auto& child : children())
        Tween::killTweensOf(child.get());
}

std::shared_ptr<DisplayObject> FlowPage::part(const std::string& name) const {
    return platform::findChild(*this, name);
}

void FlowPage::onDesignBuilt() {
    hline_mc = part("hline_mc");
    back_mc = part("back_mc");
    next_btn = part("next_btn");
    if (back_mc) back_mc->setAlpha(BACK_ALPHA);
    watchButton(next_btn, nextTap_);
}

void FlowPage::watchButton(const std::shared_ptr<DisplayObject>& button, TapHandler& tap) {
    if (button) tap.attach(*button, [this](const platform::PointerEvent&) { forward(); });
}

void FlowPage::forward() {
    if (!childrenTouchable()) return;
    // A second tap on the way out does nothing.
    setChildrenTouchable(false);
    BMParams params;
    params.setAny("target", std::static_pointer_cast<DisplayObject>(shared_from_this()));
    BMEvent report(BMEvent::STEP_COMPLETED, params);
    dispatchEvent(report);
}

// With realH 1704 and S 1.2 the page is 1420 units high, which gives 1.25. Before init() realH is
// 0, and so is the result.
double FlowPage::k() const {
    return resizeInfo_.realH / resizeInfo_.S / DESIGN_HEIGHT;
}

// Needs back_mc at its final height: 1136 with a button 88 high at x 40 gives y 1008.
void FlowPage::placeButton(const std::shared_ptr<DisplayObject>& button) {
    if (!button || !back_mc) return;
    // The bottom margin equals the left one.
    button->setY(back_mc->height() - button->height() - button->x());
}

void FlowPage::init(double W, double realH, double H, double S) {
    // A scale of 0 or less becomes 1, because k() and the height below divide by it.
    resizeInfo_ = {W, H, realH, S > 0 ? S : 1};
    setScaleX(resizeInfo_.S);
    setScaleY(resizeInfo_.S);
    if (back_mc) back_mc->setHeight(realH / resizeInfo_.S);
    placeButton(next_btn);
}

void FlowPage::reveal(const std::vector<std::shared_ptr<DisplayObject>>& order, double delay) {
    int position = 0;
    for (const auto& view : order) {
        // A missing part takes no slot: with the second of three absent, the third starts 0.04
        // after the first.
        if (!view) continue;
        Tween::killTweensOf(view.get());
        view->setAlpha(0);
        Tween::to(*view, FADE_TIME, {{TweenProperty::Alpha, 1}},
                  {.delay = delay + FADE_STEP * position, .ease = platform::Easing::linear});
        ++position;
    }
    setChildrenTouchable(true);
}

}  // namespace purchases
