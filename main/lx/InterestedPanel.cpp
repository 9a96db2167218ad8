/*
 * Slides a panel between two heights, _startY when open and _endY when closed, and switches its
 * content among four looks. The input box drives the looks through its events, while opening and
 * reset() go back to the input look. Slides and the close button's delayed wake-up can overlap
 * when the panel is opened and closed quickly, so each movement first cancels what the previous
 * one left running. The delayed call is keyed by the panel itself, which lets close() and the
 * destructor drop it.
 */
#include "main/lx/InterestedPanel.h"

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/text/TextCase.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"

namespace {

platform::TweenOptions slide(double delay) {
    platform::TweenOptions options;
    options.delay = delay;
    options.ease = platform::Easing::easeOutQuad;
    return options;
}

}  // namespace

InterestedPanel::InterestedPanel() = default;

InterestedPanel::~InterestedPanel() {
    platform::DelayedCall::killOf(this);
}

void InterestedPanel::onDesignBuilt() {
    input_mc = platform::child<MultilineInput>(*this, "input_mc");
    bg_mc = platform::findChild(*this, "bg_mc");
    name_txt = platform::child<platform::TextField>(*this, "name_txt");
    author_txt = platform::child<platform::TextField>(*this, "author_txt");
    loading_mc = platform::findChild(*this, "loading_mc");
    sent_mc = platform::findChild(*this, "sent_mc");
    error_mc = platform::findChild(*this, "error_mc");
    zoom_btn = platform::findChild(*this, "zoom_btn");
    // The designed position serves as the open position until setStartY() replaces it.
    _startY = y();
    if (zoom_btn) {
        // The button stays deaf to touches until the delayed call in open() wakes it.
        zoom_btn->setTouchable(false);
        closeTap_.attach(*zoom_btn, [this](const platform::PointerEvent&) { close(); });
    }
    for (const auto& look : {loading_mc, sent_mc, error_mc})
        if (look) look->setTouchable(false);
    if (input_mc) {
        input_mc->addEventListener(BMEvent::SENDING_DATA,
                                   [this](platform::Event&) { showLook(Look::Sending); });
        input_mc->addEventListener(BMEvent::DATA_SENT,
                                   [this](platform::Event&) { showLook(Look::Sent); });
        input_mc->addEventListener(BMEvent::SENDING_DATA_ERROR,
                                   [this](platform::Event&) { showLook(Look::Error); });
    }
    showLook(Look::Input);
    setVisible(false);
}

void InterestedPanel::showLook(Look look) {
    look_ = look;
    if (input_mc) {
        if (look == Look::Input) input_mc->resetLoading();
        input_mc->setVisible(look == Look::Input);
        // The native field lies above the display; it goes with the box.
        if (look != Look::Input && input_mc->nativeText())
            input_mc->nativeText()->field().setVisible(false);
    }
    if (loading_mc) loading_mc->setVisible(look == Look::Sending);
    if (error_mc) error_mc->setVisible(look == Look::Error);
    if (!sent_mc) return;
    sent_mc->setVisible(look == Look::Sent);
    if (look != Look::Sent) return;
    // The name is read each time the sent look appears, so a user who logged in after the panel
    // was built is named correctly.
    if (auto name = platform::child<platform::TextField>(*sent_mc, "uname_txt")) {
        const std::string user = platform::text::TextCase::upper(IndexLX::USER_NAME);
        name->setText(user.empty() ? std::string("-") : user);
    }
}

void InterestedPanel::setPath(const std::string& path) {
    path_ = path;
    if (input_mc) input_mc->setPath(path);
}

void InterestedPanel::setWorkName(const std::string& name) {
    if (name_txt) name_txt->setText(BMUtils::cutSingleLine(*name_txt, name));
}

void InterestedPanel::setAuthor(const std::string& name) {
    if (author_txt) author_txt->setText(BMUtils::cutSingleLine(*author_txt, name));
}

// Clears the texts and the look, but leaves the panel's position, its open flag and path_ as they
// are.
void InterestedPanel::reset() {
    if (name_txt) name_txt->setText("");
    if (author_txt) author_txt->setText("");
    if (input_mc) input_mc->reset();
    showLook(Look::Input);
}

void InterestedPanel::open(double delay) {
    open_ = true;
    platform::Tween::killTweensOf(this);
    platform::Tween::to(*this, SLIDE_SECONDS, {{platform::TweenProperty::Y, _startY}},
                        slide(delay));
    if (zoom_btn) {
        platform::Tween::killTweensOf(zoom_btn.get());
        platform::DelayedCall::killOf(this);
        zoom_btn->setTouchable(false);
        // The button waits one button height down and rises to 0 after the panel's slide. With no
        // delay the panel moves from 0 to 0.25 s and the button from 0.25 to 0.375 s.
        zoom_btn->setY(zoom_btn->height());
        platform::Tween::to(*zoom_btn, BUTTON_SECONDS, {{platform::TweenProperty::Y, 0}},
                            slide(delay + SLIDE_SECONDS));
        // The call holds the button weakly, so a pending wake-up does not keep it alive. It fires
        // about 0.29 s after the delay, while the button is still rising; the factor 1000 turns
        // seconds into milliseconds.
        std::weak_ptr<platform::DisplayObject> button = zoom_btn;
        platform::DelayedCall::call(this, (delay + BUTTON_LIVE_SECONDS) * 1000, [button] {
            if (auto live = button.lock()) live->setTouchable(true);
        });
    }
    if (input_mc) input_mc->enable();
    showLook(Look::Input);
    setVisible(true);
}

void InterestedPanel::close(double delay) {
    // isOpen() turns false at once, although the panel stays visible until visibleAtEnd hides it
    // when the slide ends.
    open_ = false;
    if (input_mc) {
        input_mc->disable();
        if (input_mc->nativeText()) input_mc->nativeText()->field().setVisible(false);
    }
    platform::Tween::killTweensOf(this);
    platform::TweenOptions options = slide(delay);
    options.visibleAtEnd = false;
    platform::Tween::to(*this, SLIDE_SECONDS, {{platform::TweenProperty::Y, _endY}}, options);
    if (!zoom_btn) return;
    // Without this, closing soon after opening would let the pending call make the button
    // touchable again.
    platform::DelayedCall::killOf(this);
    zoom_btn->setTouchable(false);
    platform::Tween::killTweensOf(zoom_btn.get());
    platform::Tween::to(*zoom_btn, BUTTON_SECONDS,
                        {{platform::TweenProperty::Y, zoom_btn->height()}}, slide(delay));
}

// For a height of 900 with a button of 100, the background gets 800, the three report looks sit at
// 400 and the input gets 520. The input's height is set before its build().
void InterestedPanel::setScaleHeight(double height) {
    const double buttonHeight = zoom_btn ? zoom_btn->height() : 0;
    const double bgHeight = height - buttonHeight;
    if (bg_mc) bg_mc->setHeight(bgHeight);
    for (const auto& look : {loading_mc, sent_mc, error_mc})
        if (look) look->setY(bgHeight / 2);
    if (!input_mc) return;
    input_mc->setInputHeight(static_cast<int>(INPUT_SHARE * bgHeight));
    input_mc->build();
}

void InterestedPanel::setStartY(double y) {
    _startY = y;
}

void InterestedPanel::setEndY(double y) {
    _endY = y;
    // A slide still running would overwrite the new position at its next step.
    platform::Tween::killTweensOf(this);
    setY(y);
}

void InterestedPanel::init(double scale) {
    if (input_mc) input_mc->init(scale);
}
