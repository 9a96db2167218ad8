/*
 * Drives a bar that slides in from above the screen and turns taps on its named parts into events.
 * onDesignBuilt() looks up the parts and records the resting y, from which showMe() and hideMe()
 * compute their slides. The title is one clip: numbered frames hold pictures and its last frame
 * serves the text title, with titleTextShown_ telling which of the two was set last. Parts missing
 * from the design are tolerated, so the setters still record their state without them.
 */
#include "main/Top.h"

#include "main/BMEvent.h"
#include "main/Later.h"
#include "main/ScreenLayout.h"
#include "platform/design/DesignChild.h"
#include "platform/display/InputEvents.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Easing;
using platform::Tween;

Top::Top() {
    setVisible(false);
    addEventListener(platform::PointerEvent::UP, [this](platform::Event& event) {
        // The walk climbs from the innermost target to a direct child of the bar. A tap on an icon
        // inside back_btn thus reports "back_btn"; an unnamed direct child reports nothing.
        auto* target = dynamic_cast<DisplayObject*>(event.target());
        // The tapped part or the nearest named part above it that belongs to the bar.
        for (DisplayObject* part = target; part && part != this; part = part->parent()) {
            if (!part->name().empty() && part->parent() == this) {
                partTapped(part->name());
                return;
            }
        }
    });
}

void Top::onDesignBuilt() {
    title_mc = platform::child<platform::Clip>(*this, "title_mc");
    title_txt = platform::child<platform::TextField>(*this, "title_mc/title_txt");
    bg_mc = platform::findChild(*this, "bg_mc");
    back_btn = platform::findChild(*this, "back_btn");
    list_btn = platform::findChild(*this, "list_btn");
    question_btn = platform::findChild(*this, "question_btn");
    // Read before any slide moves the bar; taken later, it could hold a raised position and both
    // slides would drift.
    startY_ = y();
    if (title_mc) title_mc->setTouchable(false);
    setShown(back_btn, false);
    setShown(list_btn, true);
    // Touch stays off until showMe() slides the bar in.
    setTouchableAll(false);
}

void Top::resizeMe(double width, double height) {
    // One uniform scale fits the bar's design width to the screen.
    const double scale = ScreenLayout::scaleFor(width);
    setScaleX(scale);
    setScaleY(scale);
}

double Top::barHeight() const {
    return bg_mc ? bg_mc->height() : 0;
}

void Top::setShown(const std::shared_ptr<DisplayObject>& part, bool shown) {
    if (!part) return;
    part->setVisible(shown);
    part->setTouchable(shown);
}

void Top::setTouchableAll(bool on) {
    setChildrenTouchable(on);
}

void Top::showMe(double delay) {
    Tween::killTweensOf(this);
    // Starts the bar just above its resting place, with 10 units to spare: at startY_ 0, height 70
    // and scale 2 it begins at -150. The height is in the bar's own units, hence the scale factor.
    setY(startY_ - barHeight() * scaleY() - 10);
    Later::run(this, delay, [this] {
        setVisible(true);
        setTouchableAll(true);
        Tween::to(*this, 1.0 / 3.0, {{Tween::Property::Y, startY_}},
                  {.ease = Easing::easeOutCubic});
    });
}

double Top::hideMe(double delay) {
    // Touch goes off at once, even when the slide itself waits for the delay.
    setTouchableAll(false);
    Tween::killTweensOf(this);
    Tween::to(*this, 1.0 / 6.0, {{Tween::Property::Y, startY_ - barHeight() * scaleY() - 10}},
              {.delay = delay, .ease = Easing::easeInCubic, .visibleAtEnd = false});
    return delay + 1.0 / 6.0;
}

void Top::titleNum(int number) {
    titleNumber_ = number;
    titleTextShown_ = false;
    if (title_txt) title_txt->setVisible(false);
    if (!title_mc) return;
    title_mc->setVisible(number >= 0);
    if (number >= 0) title_mc->gotoAndStop(number);
}

void Top::titleStr(const std::string& text) {
    titleTextShown_ = true;
    if (title_mc) {
        title_mc->setVisible(true);
        // The last frame is the text title's, so adding a picture frame after it would break both
        // text setters.
        title_mc->gotoAndStop(title_mc->totalFrames());
    }
    if (title_txt) {
        title_txt->setText(text);
        title_txt->setVisible(true);
    }
}

void Top::titleHTMLStr(const std::optional<std::string>& html) {
    titleTextShown_ = true;
    if (title_mc) {
        title_mc->setVisible(true);
        title_mc->gotoAndStop(title_mc->totalFrames());
    }
    if (title_txt) {
        if (html) title_txt->setHtmlText(*html);
        title_txt->setVisible(true);
    }
}

std::string Top::titleText() const {
    // The field keeps its old text while a picture shows, so the flag decides, not the field's
    // content.
    return titleTextShown_ && title_txt ? title_txt->text() : std::string();
}

std::string Top::shownTitle() const {
    if (!title_mc || !title_mc->visible()) return {};
    // Looks at the title's direct children on the current frame and answers the first visible text
    // field, whichever way the title was set.
    for (const auto& part : title_mc->children()) {
        const auto* field = dynamic_cast<const platform::TextField*>(part.get());
        if (field && field->visible()) return field->text();
    }
    return {};
}

void Top::enableListButton(bool on) {
    listEnabled_ = on;
    if (!list_btn) return;
    list_btn->setTouchable(on);
    list_btn->setAlpha(on ? 1 : 0.5);
}

void Top::enableBackButton(bool on) {
    backOn_ = on;
    // Back and menu buttons swap: showing one hides the other and takes its touch away.
    setShown(back_btn, on);
    setShown(list_btn, !on);
}

void Top::enableQuestionButton(bool on) {
    questionOn_ = on;
    setShown(question_btn, on);
}

void Top::partTapped(const std::string& name) {
    if (name == "back_btn") {
        dispatchEvent(platform::Event(BACK));
    } else if (name == "question_btn") {
        BMParams params;
        params.set("code", "how");
        BMEvent event(QUESTION, params);
        dispatchEvent(event);
    }
}
