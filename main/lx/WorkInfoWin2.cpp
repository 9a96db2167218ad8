/*
 * Stacks a tall pop-up from both ends: the texts grow down from the top, the button's place is
 * derived from the screen height, and the art gets the room between. onDesignBuilt must run first,
 * since it finds the parts and measures the art; later calls skip a part the design lacks. The
 * text setters and init finish with placeArt because each can move an edge of that room.
 */
#include "main/lx/WorkInfoWin2.h"

#include <algorithm>
#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;

namespace {
// The art's margin to the body text above and to the button below, in design units.
constexpr double ART_GAP = 24;
}  // namespace

WorkInfoWin2::WorkInfoWin2() {
    dimTap_ = DimTap::Ignored;
}

void WorkInfoWin2::onDesignBuilt() {
    WorkInfoWin::onDesignBuilt();
    info2_mc = platform::findChild(*this, "info2_mc");
    btn_btn = platform::child<platform::Button>(*this, "btn_btn");
    art_mc = platform::findChild(*this, "art_mc");
    // Measured before placeArt has scaled it, so repeated layouts start from the same size and
    // never compound an earlier shrink.
    if (art_mc) {
        art_mc->setTouchable(false);
        artWidth_ = art_mc->width();
        artHeight_ = art_mc->height();
        artCentreX_ = art_mc->x() + artWidth_ / 2;
    }
    // Each raise puts its part on top, so the call order is the stacking order and the close
    // button ends up highest.
    raise(info2_mc);
    raise(info_txt);
    raise(art_mc);
    raise(btn_btn);
    raise(close_btn);
    if (btn_btn)
        buttonTap_.attach(*btn_btn, [this](const platform::PointerEvent&) { buttonHandler(); });
}

double WorkInfoWin2::showMe(double delay) {
    if (info2_mc) platform::Tween::killTweensOf(info2_mc.get());
    const double live = WorkInfoWin::showMe(delay);
    if (info2_mc) {
        info2_mc->setVisible(false);
        std::weak_ptr<DisplayObject> block = info2_mc;
        // The block stays hidden for the delay plus SHOW_TIME2, turned from seconds into
        // milliseconds. The weak pointer keeps this pending call from holding the block alive.
        platform::DelayedCall::call(info2_mc.get(), (delay + SHOW_TIME2) * 1000, [block] {
            if (auto shown = block.lock()) shown->setVisible(true);
        });
    }
    return live;
}

void WorkInfoWin2::setInfo(const std::string& text) {
    if (!info_txt) return;
    info_txt->setHtmlText(text);
    info_txt->setAutoSize(platform::AutoSize::Center);
    cutToLines(*info_txt, MAX_NUM_LINES);
    placeArt();
}

void WorkInfoWin2::setInfo2(const std::string& text) {
    if (!info2_mc) return;
    auto field = platform::child<platform::TextField>(*info2_mc, "txt");
    if (!field) return;
    field->setHtmlText(text);
    field->setAutoSize(platform::AutoSize::Center);
    cutToLines(*field, MAX_NUM_LINES2);
    auto rule = platform::findChild(*info2_mc, "hline");
    if (!rule) return;
    rule->setY(std::trunc(field->y() + field->height() + HLINE_DY));
    // With HLINE_DY at 20 the body text starts 32 units below the block, so a longer sub-text
    // pushes it down and narrows the art's room.
    if (info_txt) info_txt->setY(std::trunc(info2_mc->y() + info2_mc->height() + HLINE_DY * 1.6));
    placeArt();
}

void WorkInfoWin2::init(double width, double realHeight, double height, double scale) {
    WorkInfoWin::init(width, realHeight, height, scale);
    if (!btn_btn || scale <= 0) return;
    // Dividing by the scale gives design units. On a page 1136 units high an 80-unit button goes
    // to 976 and the window closes at 1056, one button height above the screen's end.
    btn_btn->setY(realHeight / scale - 2 * btn_btn->height());
    closeWindow(std::trunc(btn_btn->y() + btn_btn->height()));
    placeArt();
}

void WorkInfoWin2::placeArt() {
    if (!art_mc || !btn_btn || artHeight_ <= 0 || artWidth_ <= 0) return;
    const double top = (info_txt ? info_txt->y() + info_txt->height() : 0) + ART_GAP;
    // With text ending at 500 and the button at 976, top is 524 and room 428. Art 856 high is
    // halved; art 200 high keeps its size and is centred at y 638.
    const double room = btn_btn->y() - ART_GAP - top;
    art_mc->setVisible(room > 0);
    if (room <= 0) return;
    const double scale = std::min(1.0, room / artHeight_);
    art_mc->setScaleX(scale);
    art_mc->setScaleY(scale);
    art_mc->setX(std::round(artCentreX_ - artWidth_ * scale / 2));
    art_mc->setY(std::round(top + (room - artHeight_ * scale) / 2));
}

void WorkInfoWin2::enableWindowButton(bool enabled) {
    if (btn_btn) btn_btn->setEnabled(enabled);
}

void WorkInfoWin2::buttonHandler() {
    hideMe();
    BMParams params;
    params.set("code", code_);
    BMEvent report(BMEvent::MISC, params);
    dispatchEvent(report);
}
