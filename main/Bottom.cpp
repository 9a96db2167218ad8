/*
 * Runs a button bar that slides in and out at the bottom edge, with a loading indicator and a
 * scanner box. onDesignBuilt looks up the parts once and turns button releases into the bar's own
 * events; later methods test the parts they use for null, so a design may leave some out. resizeMe
 * lays everything out from the background and sets the resting positions that showMe, hideMe and
 * scanner animate to or from. Loading and encoding state are kept in two flags, and playAnimation
 * combines them.
 */
#include "main/Bottom.h"

#include <cmath>
#include <cstdio>

#include "main/BMEvent.h"
#include "main/Later.h"
#include "platform/design/DesignChild.h"
#include "platform/display/InputEvents.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Easing;
using platform::Tween;
using Property = platform::Tween::Property;

// The bar starts hidden and deaf to touches; showMe is what turns both on.
Bottom::Bottom() {
    setVisible(false);
    setTouchable(false);
    setChildrenTouchable(false);
}

void Bottom::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    camera_btn = platform::findChild(*this, "camera_btn");
    my_btn = platform::findChild(*this, "my_btn");
    info_btn = platform::findChild(*this, "info_btn");
    home_btn = platform::findChild(*this, "home_btn");
    map_btn = platform::findChild(*this, "map_btn");
    config_btn = platform::findChild(*this, "config_btn");
    like_btn = platform::findChild(*this, "like_btn");
    loading_mc = platform::findChild(*this, "loading_mc");
    loadingAnimation_ = platform::child<platform::Clip>(*this, "loading_mc/mc_mc");
    perc_txt = platform::child<platform::TextField>(*this, "loading_mc/perc_txt");
    box_mc = platform::findChild(*this, "box_mc");
    boxInner_ = platform::child<platform::Clip>(*this, "box_mc/mc");
    title_mc = platform::findChild(*this, "title_mc");
    startY_ = y();
    if (loading_mc) loading_mc->setVisible(false);
    if (box_mc) {
        // The design's own alpha and position are remembered as the end point of the drop-in,
        // since scanner overwrites both.
        boxAlpha_ = box_mc->alpha();
        boxStartY_ = box_mc->y();
        box_mc->setVisible(false);
        if (auto close = platform::findChild(*box_mc, "close_btn")) {
            close->addEventListener(platform::PointerEvent::UP, [this](platform::Event&) {
                BMParams params;
                dispatchEvent(BMEvent(BMEvent::CANCEL_LOADING, params));
            });
        }
    }
    if (boxInner_) {
        boxInner_->gotoAndStop(1);
        boxInner_->setTouchable(false);
        boxInner_->setChildrenTouchable(false);
    }
    // Hidden, yet still needed: its height and its marker children drive the layout in resizeMe.
    if (bg_mc) bg_mc->setVisible(false);
    encodingAnimation(true);
    enableInfoButton(false);
    listenTo(camera_btn, CAMERA);
    // The home button leads where the info button does.
    listenTo(home_btn, INFO);
    listenTo(my_btn, MY);
    listenTo(info_btn, INFO);
    listenTo(map_btn, MAP);
    listenTo(config_btn, CONFIG);
    listenTo(like_btn, LIKE);
}

// The listener keeps the bare pointer, so type must outlive the button: pass a constant, not the
// text of a temporary string.
void Bottom::listenTo(const std::shared_ptr<DisplayObject>& button, const char* type) {
    if (!button) return;
    button->addEventListener(platform::PointerEvent::UP, [this, type](platform::Event&) {
        dispatchEvent(platform::Event(type));
    });
}

void Bottom::setButton(const std::shared_ptr<DisplayObject>& button, bool on) {
    if (!button) return;
    button->setTouchable(on);
    button->setAlpha(on ? 1 : 0.5);
}

void Bottom::setShown(const std::shared_ptr<DisplayObject>& part, bool shown) {
    if (part) part->setVisible(shown);
}

void Bottom::enableMyButton(bool on) {
    // The flag is kept even if the design has no such button.
    myOn_ = on;
    setButton(my_btn, on);
}

void Bottom::enableInfoButton(bool on) {
    infoOn_ = on;
    setButton(info_btn, on);
}

// Starts from just below the resting place: with startY_ 900 and a height of 100 the bar begins at
// 1010. Touches come on when the slide starts, not when it ends. The result is the time until the
// bar is in place, for chaining further steps.
double Bottom::showMe(double delay) {
    Tween::killTweensOf(this);
    setY(startY_ + height() + 10);
    Tween::to(*this, SHOW_TIME, {{Property::Y, startY_}},
              {.delay = delay, .ease = Easing::easeOutCubic});
    Later::run(this, delay, [this] {
        setVisible(true);
        setTouchable(true);
        setChildrenTouchable(true);
    });
    return delay + SHOW_TIME;
}

double Bottom::hideMe(double delay) {
    Tween::killTweensOf(this);
    // Touches stop at once, even during the delay, while the bar stays visible until the slide is
    // over.
    setTouchable(false);
    setChildrenTouchable(false);
    const double hiddenY = startY_ + height() + 10;
    Tween::to(*this, HIDE_TIME, {{Property::Y, hiddenY}},
              {.delay = delay, .ease = Easing::easeInCubic});
    Later::run(this, delay + HIDE_TIME, [this] { setVisible(false); });
    return delay + HIDE_TIME;
}

// 0 hides the box; another state is the frame its picture shows. Going from 0 to 1 drops the box
// in, 1 to 2 only swaps the frame, and 2 to 0 hides it without a tween.
void Bottom::scanner(unsigned state) {
    const unsigned before = scanner_;
    scanner_ = state;
    if (!box_mc) return;
    if (state == 0) {
        Tween::killTweensOf(box_mc.get());
        box_mc->setAlpha(0);
        box_mc->setY(boxStartY_);
        box_mc->setVisible(false);
        return;
    }
    if (boxInner_) boxInner_->gotoAndStop(static_cast<int>(state));
    if (before != 0 && box_mc->visible()) return;
    // Drops in from above while fading in; a box already up only changes its picture.
    Tween::killTweensOf(box_mc.get());
    box_mc->setVisible(true);
    box_mc->setAlpha(0);
    box_mc->setY(boxStartY_ - BOX_DROP);
    Tween::to(*box_mc, BOX_FADE_TIME, {{Property::Alpha, boxAlpha_}}, {.ease = Easing::linear});
    Tween::to(*box_mc, BOX_DROP_TIME, {{Property::Y, boxStartY_}}, {.ease = Easing::easeOutBack});
}

void Bottom::loading(bool on) {
    loading_ = on;
    setShown(camera_btn, !on);
    setShown(loading_mc, on);
    playAnimation();
}

void Bottom::encodingAnimation(bool on) {
    animated_ = on;
    // Resets the text while switching to the number, so an old percentage does not reappear.
    if (!on) encodingStatus(0);
    if (loadingAnimation_) loadingAnimation_->setVisible(on);
    if (perc_txt) perc_txt->setVisible(!on);
    playAnimation();
}

void Bottom::playAnimation() {
    // The indicator turns only while it can be seen, so an idle bar costs no frames.
    if (!loadingAnimation_) return;
    // Both setters end here, so the order in which loading and encodingAnimation are called does
    // not matter.
    if (animated_ && loading_)
        loadingAnimation_->play();
    else
        loadingAnimation_->stop();
}

void Bottom::encodingStatus(double percent) {
    if (!perc_txt) return;
    char text[32];
    // %g drops needless zeros: 42 gives "42%" and 12.5 gives "12.5%".
    std::snprintf(text, sizeof text, "%g%%", percent);
    perc_txt->setText(text);
}

double Bottom::scale() const {
    return camera_btn ? camera_btn->scaleX() : 1;
}

double Bottom::actualHeight() const {
    return bg_mc ? bg_mc->height() : 0;
}

void Bottom::resizeMe(double width, double height) {
    if (!bg_mc) return;
    // Back to natural size first, because the height read for k must not include the scale of an
    // earlier call.
    bg_mc->setScaleX(1);
    bg_mc->setScaleY(1);
    const double k = KY * height / bg_mc->height();
    const auto anchor = [this](const char* name) { return platform::findChild(*bg_mc, name); };
    bg_mc->setWidth(width);
    bg_mc->setScaleY(k);
    // Read after setWidth, which changes it. A background 640 wide stretched to 1280 gives 2, so a
    // mark at x 160 puts its button at 320. Buttons themselves use k on both axes and keep their
    // proportions.
    const double sx = bg_mc->scaleX();
    if (camera_btn) {
        camera_btn->setScaleX(k);
        camera_btn->setScaleY(k);
        if (auto mark = anchor("btn1_mc")) {
            camera_btn->setX(std::ceil(mark->x() * sx));
            camera_btn->setY(std::ceil(mark->y() * k));
        }
        if (box_mc) {
            box_mc->setScaleX(k);
            box_mc->setScaleY(k);
            box_mc->setX(width / 2);
            // The box rests above the camera button, so the button has to be scaled and placed
            // before this.
            boxStartY_ = camera_btn->y() - camera_btn->height() / 2 - BOX_DX;
            box_mc->setY(boxStartY_);
        }
        if (loading_mc) {
            loading_mc->setX(camera_btn->x());
            loading_mc->setY(camera_btn->y());
            loading_mc->setScaleX(k);
            loading_mc->setScaleY(k);
        }
    }
    const auto centre = [&](const std::shared_ptr<DisplayObject>& button, const char* mark) {
        auto at = anchor(mark);
        if (!button || !at) return;
        button->setScaleX(k);
        button->setScaleY(k);
        button->setX(std::floor(at->x() * sx));
        button->setY(std::floor(at->y() * k));
    };
    centre(my_btn, "btn0_mc");
    centre(info_btn, "btn2_mc");
    // The bar's lower edge meets the screen's. startY_ must follow, or the next slide would aim at
    // the old place.
    setY(height - bg_mc->height());
    startY_ = y();
}

// A negative percentage means no figure is known and brings back the turning indicator.
void Bottom::setEncodingPercent(int percent) {
    percent_ = percent;
    if (percent < 0) {
        encodingAnimation(true);
        return;
    }
    // Switching the mode writes 0%, so the real figure has to be set afterwards.
    if (encodingAnimated()) encodingAnimation(false);
    encodingStatus(percent);
}
