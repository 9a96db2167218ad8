/*
 * Runs the guestbook sign-up window: a dimmed backdrop with a form over it that posts the
 * gallery's sign-up and shows how it went. onDesignBuilt() must come first, since it creates the
 * containers and the timer; init() then sizes and centres the window, and build() stores the
 * section and gallery id that submit() needs. showMe() opens on the form, submit() moves to the
 * loading mark, and the answer leads through finish() to the sent or error mark, after which a
 * timer calls hideMe(). setState() alone decides which parts are visible in each state.
 */
#include "main/lx/GuestbookWin.h"

#include "main/FlurryAnalytics.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/Home.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/net/Url.h"
#include "platform/text/TextCase.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"
#include "ui/ButtonLook.h"

using platform::DisplayObject;
using platform::JsonValue;
using platform::Tween;
using platform::TweenProperty;

namespace {

// The parts are added to win_mc in this order, which is also the stacking order: the three frame
// pieces come first and lie under the texts, buttons and marks.
constexpr const char* WINDOW_PARTS[] = {"top",        "middle",  "bottom",     "info_mc",
                                        "name_mc",    "mail_mc", "submit_btn", "cross_btn",
                                        "loading_mc", "sent_mc", "error_mc"};
constexpr const char* FORM_PARTS[] = {"info_mc", "name_mc", "mail_mc"};
// Tween times are in seconds; showMe() multiplies by 1000 for the delayed call, which takes
// milliseconds.
constexpr double FADE = 1.0 / 10;
constexpr double WINDOW_DELAY = 1.0 / 12;

platform::TweenOptions eased(double delay, platform::EaseFunction ease) {
    platform::TweenOptions options;
    options.delay = delay;
    options.ease = ease;
    return options;
}

}  // namespace

GuestbookWin::GuestbookWin() {
    setVisible(false);
}

GuestbookWin::~GuestbookWin() {
    // The request's callbacks hold a plain pointer to this window, so the request must not outlive
    // it.
    if (loader_) loader_->close();
}

void GuestbookWin::onDesignBuilt() {
    back_mc = std::make_shared<platform::Container>();
    back_mc->setName("back_mc");
    dim_ = std::make_shared<platform::Shape>();
    back_mc->addChild(dim_);
    back_mc->setChildrenTouchable(false);
    win_mc = std::make_shared<platform::Container>();
    win_mc->setName("win_mc");
    for (const char* name : WINDOW_PARTS)
        if (auto part = platform::findChild(*this, name)) win_mc->addChild(part);
    addChild(back_mc);
    addChild(win_mc);
    // The layer itself never takes taps; its parts do once the window is in place.
    win_mc->setTouchable(false);
    win_mc->setChildrenTouchable(false);
    submit_btn = platform::findChild(*win_mc, "submit_btn");
    cross_btn = platform::findChild(*win_mc, "cross_btn");

    // The frame stretches over what the window holds.
    auto top = platform::findChild(*win_mc, "top");
    auto middle = platform::findChild(*win_mc, "middle");
    auto bottom = platform::findChild(*win_mc, "bottom");
    // The height is measured with all parts already inside win_mc, so this must follow the loop
    // that moves them.
    if (bottom) bottom->setY(static_cast<int>(win_mc->y() + win_mc->height()));
    if (middle && bottom) {
        // The middle fills what the top leaves above the bottom piece: with the bottom at 600 and
        // a top 40 high it becomes 560 high. The three marks are then centred on it.
        middle->setHeight(static_cast<int>(bottom->y() - (top ? top->height() : 0)));
        if (auto loading = platform::findChild(*win_mc, "loading_mc")) {
            const double y = static_cast<int>(middle->y() + middle->height() / 2);
            for (const char* mark : {"loading_mc", "sent_mc", "error_mc"})
                if (auto part = platform::findChild(*win_mc, mark)) part->setY(y);
        }
    }
    // The timer fires once per start; finish() starts it, while hideMe() and submit() cancel it.
    closeTimer_ = std::make_unique<platform::Timer>(CLOSE_DELAY_MS, 1);
    closeTimer_->addEventListener(platform::Timer::TIMER_COMPLETE,
                                  [this](platform::Event&) { hideMe(); });
    setVisible(false);
    setState(State::Form);
}

// The backdrop is drawn and the window scaled before the position is worked out, because both
// heights are read for it. A backdrop 1000 high and a window 600 high give 200, the resting place
// that showMe() slides to.
void GuestbookWin::init(double width, double height, double, double scale) {
    dim_->clear();
    dim_->beginFill(0x000000, 0.15);
    dim_->drawRect(0, 0, width, height);
    dim_->endFill();
    win_mc->setScaleX(scale);
    win_mc->setScaleY(scale);
    winStartY_ = static_cast<int>((back_mc->height() - win_mc->height()) / 2);
    win_mc->setY(winStartY_);
}

// Only stores the values; nothing is sent until submit().
void GuestbookWin::build(const platform::XmlNode& section, int galleryId) {
    section_ = section;
    galleryId_ = galleryId;
}

// A missing block, or one that is not a container, is skipped: the cast gives null for both.
void GuestbookWin::fill(DisplayObject* block, const std::string& text) {
    auto* holder = dynamic_cast<platform::Container*>(block);
    if (!holder) return;
    if (auto field = platform::child<platform::TextField>(*holder, "txt"))
        field->setText(BMUtils::cutSingleLine(*field, text));
}

void GuestbookWin::setInfo(const std::string& userName, const std::string& userMail) {
    fill(platform::findChild(*win_mc, "name_mc").get(), userName);
    fill(platform::findChild(*win_mc, "mail_mc").get(), userMail);
}

// Taps are attached only while the window is open; showMe() and hideMe() switch them.
void GuestbookWin::listen(bool on) {
    if (!on) {
        backTap_.detach();
        crossTap_.detach();
        submitTap_.detach();
        return;
    }
    backTap_.attach(*back_mc, [this](const platform::PointerEvent&) { hideMe(); });
    if (cross_btn)
        crossTap_.attach(*cross_btn, [this](const platform::PointerEvent&) { hideMe(); });
    if (submit_btn)
        submitTap_.attach(*submit_btn, [this](const platform::PointerEvent&) { submit(); });
}

double GuestbookWin::showMe(double) {
    listen(true);
    // Old tweens are stopped so that reopening during a fade starts cleanly from the values set
    // below.
    Tween::killTweensOf(static_cast<DisplayObject*>(this));
    Tween::killTweensOf(back_mc.get());
    Tween::killTweensOf(win_mc.get());
    setVisible(true);
    back_mc->setAlpha(0);
    win_mc->setAlpha(0);
    win_mc->setChildrenTouchable(false);
    Tween::to(*back_mc, FADE, {{TweenProperty::Alpha, 1}}, eased(0, platform::Easing::linear));
    Tween::to(*win_mc, FADE, {{TweenProperty::Alpha, 1}},
              eased(WINDOW_DELAY, platform::Easing::linear));
    // The window starts WINDOW_DROP above its resting place and slides down as it fades in, about
    // 83 ms after the backdrop begins.
    win_mc->setY(winStartY_ - WINDOW_DROP);
    Tween::to(*win_mc, FADE, {{TweenProperty::Y, winStartY_}},
              eased(WINDOW_DELAY, platform::Easing::easeOutCubic));
    // The window takes taps once it is in place; a tap before reaches the backdrop.
    platform::DelayedCall::call(static_cast<DisplayObject*>(this), (FADE + WINDOW_DELAY) * 1000,
                                [this] { win_mc->setChildrenTouchable(true); });
    // The form comes back even if the last opening ended on the sent or error mark.
    setState(State::Form);
    return 0;
}

double GuestbookWin::hideMe(double) {
    // Without this reset, a timer left from an earlier answer could close the window after it had
    // been opened again.
    if (closeTimer_) closeTimer_->reset();
    Tween::killTweensOf(static_cast<DisplayObject*>(this));
    // Closing is immediate, with no fade. A request still out is not closed here.
    setVisible(false);
    listen(false);
    win_mc->setChildrenTouchable(false);
    return 0;
}

void GuestbookWin::setState(State state) {
    state_ = state;
    for (const char* name : FORM_PARTS)
        if (auto part = platform::findChild(*win_mc, name)) part->setVisible(state == State::Form);
    const std::pair<const char*, State> marks[] = {
        {"loading_mc", State::Loading}, {"sent_mc", State::Sent}, {"error_mc", State::Error}};
    for (const auto& [name, shownIn] : marks)
        if (auto part = platform::findChild(*win_mc, name)) part->setVisible(state == shownIn);
    if (!submit_btn) return;
    // Submitting is possible only from the form. The look is updated even when the part is not a
    // Button and cannot be disabled, which is why submit() checks the state itself.
    const bool enabled = state == State::Form;
    if (auto* button = dynamic_cast<platform::Button*>(submit_btn.get()))
        button->setEnabled(enabled);
    ButtonLook::show(*submit_btn, enabled, DISABLED_ALPHA);
}

void GuestbookWin::submit() {
    if (state_ != State::Form) return;
    // A request from an earlier opening may still be out. It is moved out of loader_ before
    // closing, so a callback from it no longer matches loader_ and is ignored.
    if (loader_) {
        auto old = std::move(loader_);
        old->close();
    }
    // The token goes in by the token rule; the gallery id, percent-encoded, takes "[id]".
    std::string url = section_.childText("collect");
    url = platform::Url::fill(url, "[id]", std::to_string(galleryId_));
    // A close still pending from an earlier answer must not hide the window while this request
    // runs.
    if (closeTimer_) closeTimer_->reset();
    loader_ = platform::HttpLoader::create();
    // The plain pointer serves only to recognise the request: each callback compares it with
    // loader_ and drops out if another request, or none, has taken its place.
    const platform::HttpLoader* loader = loader_.get();
    loader_->onComplete([this, loader](const platform::HttpCompleteEvent& event) {
        if (loader_.get() != loader) return;
        loader_.reset();
        answered(event.text());
    });
    loader_->onError([this, loader](const platform::HttpErrorEvent&) {
        if (loader_.get() != loader) return;
        loader_.reset();
        finish(State::Error);
    });
    loader_->load(Home::tokenRequest(url, platform::HttpMethod::Post));
    setState(State::Loading);
}

// Only a "data" string equal to "ok" in any case is a success; a body that is not JSON ends in the
// error state. The sign-up is logged on success alone.
void GuestbookWin::answered(const std::string& body) {
    std::optional<JsonValue> answer = JsonValue::parse(body);
    const bool ok = answer && (*answer)["data"].isString() &&
                    platform::text::TextCase::upper((*answer)["data"].asString()) == "OK";
    if (ok) FlurryAnalytics::getInstance().logEvent(FlurryCodes::GUESTBOOK_SIGNUP);
    finish(ok ? State::Sent : State::Error);
}

void GuestbookWin::finish(State state) {
    setState(state);
    if (closeTimer_) {
        // Resetting before starting gives the sent or error mark its full CLOSE_DELAY_MS, whatever
        // the timer was doing.
        closeTimer_->reset();
        closeTimer_->start();
    }
}
