/*
 * Builds a two-entry menu from the design's four slots, slides the entries in and reports the one
 * under the finger at release. onDesignBuilt() fills entries_ and startY_ side by side, and both
 * init() and showMe() depend on their indexes matching. init() fits the menu to the screen, and
 * showMe() plays the entrance, during which the entries take no taps. Presses are resolved by
 * coordinates in entryAt(), which is used both for the pressed look and for the final report.
 */
#include "main/lx/More.h"

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Tween;
using platform::TweenProperty;

namespace {

constexpr double ENTRANCE = 0.3;
// The step is shorter than the entrance, so the second entry sets off while the first is still
// moving.
constexpr double ENTRY_STEP = 0.1;
constexpr const char* CODES[] = {"about", "privacy"};

void showFrame(DisplayObject& part, int frame) {
    auto* clip = dynamic_cast<platform::Clip*>(&part);
    // Parts that aren't clips, or have too few frames, stay as they are.
    if (clip && clip->totalFrames() >= frame) clip->gotoAndStop(frame);
}

}  // namespace

More::More() {
    setVisible(false);
}

// Any other name gives an empty code. entries_ holds only these two parts, so a report carries
// "about" or "privacy".
std::string More::codeOf(const DisplayObject& entry) {
    if (entry.name() == "pt0_mc") return CODES[0];
    if (entry.name() == "pt3_mc") return CODES[1];
    return {};
}

void More::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    _useBlitMask = false;
    setVisible(false);
    buttons_mc = platform::child<platform::Container>(*this, "buttons_mc");
    if (!buttons_mc) {
        buttons_mc = std::make_shared<platform::Container>();
        buttons_mc->setName("buttons_mc");
    }
    auto slot1 = platform::findChild(*buttons_mc, "pt1_mc");
    auto slot2 = platform::findChild(*buttons_mc, "pt2_mc");
    auto privacy = platform::findChild(*buttons_mc, "pt3_mc");
    // The privacy entry moves up to the second slot's height before that slot is removed. startY_
    // is recorded further down, so it holds the new height.
    if (privacy && slot1) privacy->setY(slot1->y());
    for (const auto& slot : {slot1, slot2})
        if (slot) buttons_mc->removeChild(*slot);
    for (const auto& entry : {platform::findChild(*buttons_mc, "pt0_mc"), privacy}) {
        if (!entry) continue;
        if (auto over = platform::findChild(*entry, "over_mc")) over->setVisible(false);
        entry->setChildrenTouchable(false);
        showFrame(*entry, 1);
        entries_.push_back(entry);
        startY_.push_back(entry->y());
    }
    points_mc->addChild(buttons_mc);
    for (const auto& layer : {std::static_pointer_cast<DisplayObject>(hit_mc), scroll_mc})
        if (layer) addChild(layer);
}

// The result is the delay plus one step per entry, not the end of the animation. With no delay and
// both entries present, they run from 0 to 0.3 and from 0.1 to 0.4, and 0.2 is returned.
double More::showMe(double delay) {
    ScrollableMovie::showMe(delay);
    double d = delay;
    for (std::size_t at = 0; at < entries_.size(); ++at) {
        DisplayObject& entry = *entries_[at];
        Tween::killTweensOf(&entry);
        // entryAt() skips untouchable entries, so a moving one can't be chosen until its slide
        // completes.
        entry.setTouchable(false);
        entry.setAlpha(0);
        // Each entry starts a little more than its own height from its resting place: 55 units for
        // a height of 50.
        entry.setY(startY_[at] + 1.1 * entry.height());
        platform::TweenOptions fade;
        fade.delay = d;
        fade.ease = platform::Easing::linear;
        Tween::to(entry, ENTRANCE, {{TweenProperty::Alpha, 1}}, fade);
        platform::TweenOptions slide;
        slide.delay = d;
        slide.ease = platform::Easing::easeOut;
        DisplayObject* held = &entry;
        slide.onComplete = [held] { held->setTouchable(true); };
        Tween::to(entry, ENTRANCE, {{TweenProperty::Y, startY_[at]}}, slide);
        d += ENTRY_STEP;
    }
    return d;
}

void More::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);
    const double top = MENU_TOP * scale;
    if (backgroundShape()) {
        backgroundShape()->clear();
        backgroundShape()->beginFill(0xFFFFFF, 1);
        // A visible height smaller than the top offset gives an empty rectangle, not one of
        // negative height.
        backgroundShape()->drawRect(0, top, width, std::max(0.0, visibleHeight - top));
        backgroundShape()->endFill();
    }
    hit_mc->clear();
    // The fill is fully transparent: it draws nothing but gives hit_mc an area.
    hit_mc->beginFill(0x000000, 0);
    hit_mc->drawRect(0, top, width, std::max(0.0, visibleHeight - top));
    hit_mc->endFill();
    // Entries sit at their start places while the menu is measured.
    for (std::size_t at = 0; at < entries_.size(); ++at)
        entries_[at]->setY(startY_[at]);
    const double menuH = buttons_mc->height();
    // buttons_mc lies in the scaled points_mc, so screen sizes are divided by the scale. At scale
    // 2 a width of 640 gives x = 160, which appears at 320.
    buttons_mc->setX(width / scale / 2);
    // The menu sits above the middle, with three tenths of the free height over it: 300 spare
    // units put it 90 below MENU_TOP.
    buttons_mc->setY(MENU_TOP + (height / scale - menuH - MENU_TOP) / 2 * 0.6);
}

std::shared_ptr<DisplayObject> More::entryAt(double stageX, double stageY) const {
    // Visibility and touchability are checked by hand, because the search goes by coordinates
    // alone.
    if (!buttons_mc->visible()) return nullptr;
    for (const auto& entry : entries_) {
        if (entry->visible() && entry->touchable() &&
            entry->hitTestPoint(stageX, stageY, platform::HitTest::Shape))
            return entry;
    }
    return nullptr;
}

// The pressed look can come from the over_mc part, the second frame or both, and an entry lacking
// either still works.
void More::showPressed(DisplayObject& entry, bool pressed) {
    if (auto over = platform::findChild(entry, "over_mc")) over->setVisible(pressed);
    showFrame(entry, pressed ? 2 : 1);
}

void More::mDown(platform::PointerEvent& event) {
    ScrollableMovie::mDown(event);
    selected_mc = entryAt(event.stageX(), event.stageY());
    if (selected_mc) showPressed(*selected_mc, true);
}

void More::mUp(platform::PointerEvent* event) {
    ScrollableMovie::mUp(event);
    // The look is restored before the early return, so a scroll or a release without an event
    // doesn't leave an entry highlighted.
    if (selected_mc) showPressed(*selected_mc, false);
    selected_mc.reset();
    if (!event || wasScrolled) return;
    // The entry under the finger at the release counts, whichever was pressed.
    const auto entry = entryAt(event->stageX(), event->stageY());
    if (!entry) return;
    BMParams params;
    params.set("id", codeOf(*entry));
    BMEvent report(BMEvent::POINTS_SELECT, params);
    dispatchEvent(report);
}
