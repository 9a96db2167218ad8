/*
 * Joins an avatar view, a CameraHandler and a dimming layer into one page. onDesignBuilt() ties
 * the avatar tap to the camera's browse() and makes AvatarPlace listen to the camera; init() then
 * lays out the parts and showMe() fades them in. The next button completes the page without asking
 * about a photo.
 */
#include "main/lx/intro/Step4.h"

#include <cmath>

#include "platform/design/DesignChild.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Tween;
using platform::TweenProperty;

namespace intro {

Step4::Step4() : camera_(std::make_unique<CameraHandler>()) {
    block_ = std::make_shared<platform::Shape>();
    block_->setName("block_mc");
    block_->setVisible(false);
}

// The layer may hang on the page's parent, which can outlive the page, so it has to be taken off
// here.
Step4::~Step4() {
    if (block_->parent()) block_->parent()->removeChild(*block_);
}

void Step4::onDesignBuilt() {
    IntroPage::onDesignBuilt();
    title_mc = part("title_mc");
    avatar_mc = part("avatar_mc");
    info_mc = part("info_mc");
    next_btn = part("next_btn");
    avatar_.bind(avatar_mc);
    keepGap(title_mc, nullptr);
    keepGap(avatar_mc, title_mc);
    keepBottomGap(next_btn);
    if (avatar_mc) {
        // Keeps taps from landing on a child, so the avatar gets them as a whole.
        avatar_mc->setChildrenTouchable(false);
        avatarTap_.attach(*avatar_mc, [this](const platform::PointerEvent&) { camera_->browse(); });
    }
    if (next_btn) nextTap_.attach(*next_btn, [this](const platform::PointerEvent&) { complete(); });
    // The block layer goes on top of the flow that holds the page.
    avatar_.listen(*camera_, block_,
                   [this]() -> platform::Container* { return parent() ? parent() : this; });
}

void Step4::setMessages(const platform::XmlNode& messages) {
    avatar_.setMessages(messages);
    const platform::XmlNode failure = messages.child("upload-error");
    camera_->setErrorTexts(failure.childText("title"), failure.childText("message"));
}

void Step4::init(double width, double realHeight, double height, double scale) {
    IntroPage::init(width, realHeight, height, scale);
    block_->clear();
    block_->beginFill(0x000000, 0.5);
    // In screen size, not divided by the scale, as the layer goes on the parent rather than into
    // the scaled page.
    block_->drawRect(0, 0, width, realHeight);
    block_->endFill();
    const double titleBottom = placeBelow(title_mc, 0);
    placeBelow(avatar_mc, titleBottom);
    placeAtBottom(next_btn);
    if (info_mc && avatar_mc) {
        // Read after placeBelow() has moved the avatar: a box at y 200 and 300 high puts the text
        // at 540.
        const platform::Rect box = avatar_mc->getBounds(*this);
        info_mc->setY(std::trunc(box.y + box.height + INFO_GAP));
    }
    raise(*this, next_btn);
}

void Step4::reset() {
    avatar_.clear();
    if (info_mc) {
        Tween::killTweensOf(info_mc.get());
        info_mc->setAlpha(0);
    }
}

double Step4::showMe(double delay) {
    IntroPage::showMe(delay);
    const double next = reveal({title_mc, avatar_mc}, delay);
    revealButton(next_btn, next);
    // This only tweens towards 1; reset() is what puts the text at 0 for the fade to start from.
    if (info_mc)
        Tween::to(*info_mc, FADE_TIME, {{TweenProperty::Alpha, 1}},
                  {.delay = next + FADE_STEP, .ease = platform::Easing::linear});
    return delay;
}

}  // namespace intro
