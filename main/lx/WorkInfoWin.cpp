/*
 * Shows a description in a window over a dimmed page. The constructor makes the dim and window
 * layers, onDesignBuilt moves the design's parts into them, and init sizes the dim and scales the
 * window. setInfo fits the frame round the text and works out winStartY_, the resting place showMe
 * slides to, so the text is set before the window is shown. hideMe hides everything at once and
 * reports WIN_CLOSE.
 */
#include "main/lx/WorkInfoWin.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/text/HtmlMarkup.h"
#include "platform/text/TextCase.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"

using platform::DisplayObject;
using platform::Tween;

namespace {
// How far above its resting place the window starts its slide.
constexpr double WINDOW_DROP = 60;
constexpr double BOTTOM_GAP = 25;
constexpr double DIM_ALPHA = 0.15;
}  // namespace

WorkInfoWin::WorkInfoWin() {
    bgHolder = std::make_shared<platform::Container>();
    bgHolder->setChildrenTouchable(false);
    dim_ = std::make_shared<platform::Shape>();
    bgHolder->addChild(dim_);
    winHolder = std::make_shared<platform::Container>();
    // The window blocks taps from the dim layer below it; its parts take none until it is live.
    winHolder->setChildrenTouchable(false);
    setVisible(false);
}

WorkInfoWin::~WorkInfoWin() {
    // Tweens are addressed by raw pointers, so those on the window and its parts are ended before
    // the objects go.
    Tween::killTweensOf(this);
    Tween::killTweensOf(bgHolder.get());
    Tween::killTweensOf(winHolder.get());
    if (info_txt) Tween::killTweensOf(info_txt.get());
}

// Moves a part into the window layer, above those already there. onDesignBuilt therefore calls it
// from back to front, the close button last.
void WorkInfoWin::raise(const std::shared_ptr<DisplayObject>& part) {
    if (part) winHolder->addChild(part);
}

void WorkInfoWin::onDesignBuilt() {
    top = platform::findChild(*this, "top");
    middle = platform::findChild(*this, "middle");
    bottom = platform::findChild(*this, "bottom");
    info_mc = platform::findChild(*this, "info_mc");
    info_txt = platform::child<platform::TextField>(*this, "info_txt");
    close_btn = platform::findChild(*this, "close_btn");
    dim_mc = platform::findChild(*this, "dim_mc");
    if (dim_mc) bgHolder->addChild(dim_mc);

    addChildAt(bgHolder, 0);
    addChildAt(winHolder, 1);
    raise(top);
    raise(middle);
    raise(bottom);
    raise(info_mc);
    raise(info_txt);
    raise(close_btn);
    if (close_btn)
        closeTap_.attach(*close_btn, [this](const platform::PointerEvent&) { hideMe(); });
}

// The dim layer is drawn in screen units over the full height; only the window layer is scaled.
void WorkInfoWin::init(double width, double realHeight, double height, double scale) {
    dim_->clear();
    dim_->beginFill(0x000000, DIM_ALPHA);
    dim_->drawRect(0, 0, width, realHeight);
    dim_->endFill();
    if (dim_mc) {
        dim_mc->setX(0);
        dim_mc->setY(0);
        dim_mc->setWidth(width);
        dim_mc->setHeight(realHeight);
    }
    winHolder->setScaleX(scale);
    winHolder->setScaleY(scale);
}

double WorkInfoWin::showMe(double delay) {
    // Attached anew at each showing, because hideMe detaches it.
    if (dimTap_ == DimTap::Closes)
        dimTapHandler_.attach(*bgHolder, [this](const platform::PointerEvent&) { hideMe(); });
    else
        dimTapHandler_.detach();

    // An entrance still running would go on changing alpha and y against the new one.
    Tween::killTweensOf(this);
    Tween::killTweensOf(bgHolder.get());
    Tween::killTweensOf(winHolder.get());
    if (info_txt) Tween::killTweensOf(info_txt.get());

    setVisible(true);
    if (info_txt) info_txt->setVisible(false);
    bgHolder->setAlpha(0);
    winHolder->setAlpha(0);

    platform::TweenOptions fade;
    fade.ease = platform::Easing::linear;
    fade.delay = delay;
    Tween::to(*bgHolder, SHOW_TIME1, {{Tween::Property::Alpha, 1}}, fade);

    const double windowStart = delay + SHOW_TIME2;
    fade.delay = windowStart;
    Tween::to(*winHolder, SHOW_TIME1, {{Tween::Property::Alpha, 1}}, fade);
    if (info_txt) {
        std::weak_ptr<DisplayObject> text = info_txt;
        // The delayed call counts in milliseconds and the tweens in seconds: a start of 0.5
        // becomes 500. The weak pointer keeps a pending call from holding the text alive.
        platform::DelayedCall::call(info_txt.get(), windowStart * 1000, [text] {
            if (auto shown = text.lock()) shown->setVisible(true);
        });
    }

    // With winStartY_ at 200 the window starts at 140 and slides down 60.
    winHolder->setY(winStartY_ - WINDOW_DROP);
    platform::TweenOptions slide;
    slide.ease = platform::Easing::easeOutCubic;
    slide.delay = windowStart;
    Tween::to(*winHolder, SHOW_TIME1, {{Tween::Property::Y, static_cast<double>(winStartY_)}},
              slide);

    const double live = windowStart + SHOW_TIME1;
    // Until the entrance ends the window's parts take no taps. Where this is false, setTextEnabled
    // can switch them on.
    if (liveAfterEntrance()) {
        std::weak_ptr<platform::Container> window = winHolder;
        platform::DelayedCall::call(winHolder.get(), live * 1000, [window] {
            if (auto shown = window.lock()) shown->setChildrenTouchable(true);
        });
    }
    return live;
}

// The window is hidden before the event goes out, so a listener already finds it closed.
void WorkInfoWin::hideMe() {
    setVisible(false);
    dimTapHandler_.detach();
    dispatchClose();
}

void WorkInfoWin::dispatchClose() {
    BMParams params;
    // lock gives null when no shared pointer owns the window, where shared_from_this would throw.
    params.setAny("target", std::static_pointer_cast<DisplayObject>(weak_from_this().lock()));
    BMEvent report(BMEvent::WIN_CLOSE, params);
    dispatchEvent(report);
}

void WorkInfoWin::setTextEnabled() {
    winHolder->setTouchable(true);
    winHolder->setChildrenTouchable(true);
    // Repeated calls switch touch on again but add no second link listener.
    if (!info_txt || linkListener_) return;
    linkListener_ =
        info_txt->addEventListener(platform::LinkEvent::LINK, [this](platform::Event& event) {
            textLinkHandler(static_cast<platform::LinkEvent&>(event));
        });
}

void WorkInfoWin::textLinkHandler(const platform::LinkEvent& event) {
    // Closing first means WIN_CLOSE reaches listeners before the link does.
    hideMe();
    platform::LinkEvent passed(event.href());
    dispatchEvent(passed);
}

void WorkInfoWin::setHeader(const std::string& text) {
    if (!info_mc) return;
    auto field = platform::child<platform::TextField>(*info_mc, "txt");
    if (!field) return;
    field->setText(BMUtils::cutSingleLine(*field, platform::text::TextCase::upper(text)));
}

// Keeps the first maxLines lines and adds "...". With two lines allowed, "one", "two" and "three"
// on separate lines become "one<br>two...". The result is rebuilt from plain text, so a text that
// is cut loses its markup.
void WorkInfoWin::cutToLines(platform::TextField& field, int maxLines) {
    if (field.numLines() <= maxLines) return;
    // The kept lines as they stand in the plain text, their own line breaks included.
    const std::string plain = field.text();
    std::size_t end = 0;
    for (int line = 0; line < maxLines; ++line) {
        const std::string shown = field.lineText(line);
        // Searching from the end of the line before keeps a repeated line from matching its first
        // copy.
        const std::size_t found = plain.find(shown, end);
        if (found == std::string::npos) break;
        end = found + shown.size();
        if (line + 1 < maxLines && end < plain.size() && plain[end] == '\n') ++end;
    }
    std::string kept;
    // Escaping comes before the breaks are added; the other way round, the br tags would be shown
    // as text.
    for (char c : platform::text::HtmlMarkup::escapeText(plain.substr(0, end)))
        kept += c == '\n' ? std::string("<br>") : std::string(1, c);
    field.setHtmlText(kept + "...");
}

void WorkInfoWin::setInfo(const std::string& text) {
    if (!info_txt) return;
    info_txt->setHtmlText(text);
    info_txt->setAutoSize(platform::AutoSize::Center);
    cutToLines(*info_txt, MAX_NUM_LINES);
    // Measured after the cut, so the frame fits the lines that are left: a text at y 100 and 240.6
    // high puts the bottom at 365.
    closeWindow(std::trunc(info_txt->y() + info_txt->height() + BOTTOM_GAP));
}

void WorkInfoWin::closeWindow(double bottomY) {
    if (bottom) bottom->setY(bottomY);
    if (middle && bottom) {
        const double topHeight = top ? top->height() : 0;
        // One unit more than the room between top and bottom: 365 - 60 + 1 = 306.
        middle->setHeight(std::trunc(bottom->y() - topHeight + 1));
    }
    centreWindow();
}

void WorkInfoWin::centreWindow() {
    // Halves the height left over: a dim layer of 1136 and a window of 700 give 218. init must
    // have sized the dim layer, and the frame must have its final height.
    winStartY_ = static_cast<int>(std::trunc((bgHolder->height() - winHolder->height()) / 2));
    winHolder->setY(winStartY_);
}
