/*
 * Shows a message window over a tappable back, with the state choosing the window's frame.
 * showMe() fades in the back, then fades and drops the window, and only when the drop is over does
 * showed_ let a tap close it. hideMe() cancels whatever is pending and fades the whole out; a tap
 * or the camera state's timer leads there too. onDesignBuilt() must come before showMe(), as it
 * makes sure that both parts exist.
 */
#include "main/Welcome.h"

#include <array>
#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

using platform::Tween;

namespace {

// The order is the frame order in win_mc: a state's frame is its index plus one, so NOT_FOUND at
// index 2 is frame 3. Inserting a state shifts the frames of those after it.
constexpr std::array<const char*, 11> kStates = {
    Welcome::WELCOME,        Welcome::ERROR,        Welcome::NOT_FOUND,     Welcome::FOUND,
    Welcome::SERVER_ERROR,   Welcome::DEVICE_ERROR, Welcome::NO_PHOTOS,     Welcome::CREDITS_ERROR,
    Welcome::OVERLOAD_ERROR, Welcome::BLURRY_ERROR, Welcome::WELCOME_CAMERA};

platform::TweenOptions linear(double delay) {
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    options.delay = delay;
    return options;
}

}  // namespace

Welcome::Welcome() {
    setVisible(false);
}

Welcome::~Welcome() {
    // The delayed calls capture this object and are keyed by the addresses of its fields, so they
    // must end with it.
    platform::DelayedCall::killOf(&closeTimer_);
    platform::DelayedCall::killOf(&showedTimer_);
    killAnimations();
}

void Welcome::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    if (!bg_mc) {
        bg_mc = std::make_shared<platform::Container>();
        bg_mc->setName("bg_mc");
        addChildAt(bg_mc, 0);
    }
    win_mc = platform::child<platform::Clip>(*this, "win_mc");
    if (!win_mc) {
        win_mc = std::make_shared<platform::Clip>();
        win_mc->setName("win_mc");
        addChild(win_mc);
    }
    // The back takes every tap; the window only shows.
    win_mc->setTouchable(false);
    win_mc->setChildrenTouchable(false);
    bg_mc->setCursor(platform::Cursor::Hand);
    const double backHeight = bg_mc->height();
    // Keeps the window's place as a share of the back's height: y 300 on a back of 1000 gives 0.3,
    // and resizeMe() puts it at 450 when the back becomes 1500 high. An empty back gives 0 instead
    // of a division by zero.
    KY = backHeight > 0 ? win_mc->y() / backHeight : 0;
    startY = win_mc->y();
    tap_.attach(*bg_mc, [this](const platform::PointerEvent&) { backTapped(); });
    setState(WELCOME);
}

int Welcome::designState(const std::string& state) {
    for (std::size_t index = 0; index < kStates.size(); ++index) {
        if (state == kStates[index]) return static_cast<int>(index) + 1;
    }
    // An unknown state falls back to the first frame, the one for WELCOME.
    return 1;
}

void Welcome::setState(const std::string& state) {
    state_ = state;
    // A countdown begun for the camera state must not close the message that replaces it.
    platform::DelayedCall::killOf(&closeTimer_);
    timerRunning_ = false;
    if (win_mc) win_mc->gotoAndStop(designState(state));
    if (state == WELCOME_CAMERA) launchTimer();
}

void Welcome::killAnimations() {
    Tween::killTweensOf(this);
    if (bg_mc) Tween::killTweensOf(bg_mc.get());
    if (win_mc) Tween::killTweensOf(win_mc.get());
}

void Welcome::showMe(double delay) {
    killAnimations();
    platform::DelayedCall::killOf(&showedTimer_);
    // Taps are ignored until the drop has finished, so an early tap cannot close a window still on
    // its way in.
    showed_ = false;
    setAlpha(1);
    setVisible(true);
    bg_mc->setAlpha(0);
    win_mc->setAlpha(0);
    win_mc->setY(startY - WINDOW_DROP);
    Tween::to(*bg_mc, BACK_FADE, {{Tween::Property::Alpha, 1}}, linear(delay));
    const double windowStart = delay + BACK_FADE;
    Tween::to(*win_mc, WINDOW_FADE, {{Tween::Property::Alpha, 1}}, linear(windowStart));
    platform::TweenOptions drop;
    // This easing runs slightly past the resting place and settles back, which gives the drop its
    // bounce.
    drop.ease = platform::Easing::easeOutBack;
    drop.delay = windowStart;
    Tween::to(*win_mc, WINDOW_DROP_TIME, {{Tween::Property::Y, startY}}, drop);
    // Delayed calls take milliseconds while the tween times are in seconds, hence the factor of
    // 1000.
    platform::DelayedCall::call(&showedTimer_, (windowStart + WINDOW_DROP_TIME) * 1000,
                                [this] { showed_ = true; });
}

double Welcome::hideMe(double delay) {
    platform::DelayedCall::killOf(&closeTimer_);
    platform::DelayedCall::killOf(&showedTimer_);
    timerRunning_ = false;
    killAnimations();
    showed_ = false;
    platform::TweenOptions fade = linear(delay);
    fade.visibleAtEnd = false;
    // An already hidden window needs no fade, yet the same end time is answered, so callers can
    // chain on it either way.
    if (visible()) {
        Tween::to(*this, HIDE_TIME, {{Tween::Property::Alpha, 0}}, fade);
    }
    return delay + HIDE_TIME;
}

void Welcome::launchTimer() {
    platform::DelayedCall::killOf(&closeTimer_);
    timerRunning_ = true;
    platform::DelayedCall::call(&closeTimer_, CLOSE_DELAY * 1000, [this] {
        // Cleared before the close because the countdown has already run out.
        timerRunning_ = false;
        hideMe();
    });
}

void Welcome::backTapped() {
    if (!showed_ || !visible()) return;
    // Cleared first: one tap, one report.
    showed_ = false;
    dispatchEvent(BMEvent(BMEvent::BUBBLE_CLOSE, BMParams()));
    hideMe();
}

void Welcome::resizeMe(double width, double height, double scale) {
    auto back = std::dynamic_pointer_cast<platform::Container>(bg_mc);
    if (!back) return;
    auto top = platform::findChild(*back, "top_mc");
    auto left = platform::findChild(*back, "bottom_mc/left_mc");
    auto centre = platform::findChild(*back, "bottom_mc/centre_mc");
    auto right = platform::findChild(*back, "bottom_mc/right_mc");
    auto bottom = platform::findChild(*back, "bottom_mc");
    // The layout needs all five pieces; with one missing nothing is moved, and the window keeps
    // its place too.
    if (!top || !bottom || !left || !centre || !right) return;
    top->setWidth(width);
    for (const auto& piece : {left, centre, right}) {
        // Scaling comes before measuring: the centre's width and the bottom's height read below
        // depend on it.
        piece->setScaleX(scale);
        piece->setScaleY(scale);
    }
    // The sides share what the centre leaves, rounded down. At width 1000 and centre 301 each side
    // is 349, so the right piece starts at 650 and ends at 999.
    const double side = std::floor((width - centre->width()) / 2);
    left->setX(0);
    left->setWidth(side);
    centre->setX(left->x() + left->width());
    right->setX(centre->x() + centre->width());
    right->setWidth(side);
    top->setHeight(std::floor(height - bottom->height()));
    bottom->setY(top->y() + top->height());
    // The window takes the scale that fitting the top piece to the screen width produced, the same
    // on both axes to keep its proportions.
    win_mc->setScaleX(top->scaleX());
    win_mc->setScaleY(top->scaleX());
    win_mc->setX(std::round(bg_mc->width() / 2));
    // Taken after the pieces are laid out, since the back's height follows from them; showMe()
    // then drops the window to this new place.
    startY = KY * bg_mc->height();
    win_mc->setY(startY);
}
