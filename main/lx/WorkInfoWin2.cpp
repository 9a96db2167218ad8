#include "main/lx/WorkInfoWin2.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;

WorkInfoWin2::WorkInfoWin2() {
    dimTap_ = DimTap::Ignored;
}

void WorkInfoWin2::onDesignBuilt() {
    WorkInfoWin::onDesignBuilt();
    info2_mc = platform::findChild(*this, "info2_mc");
    btn_btn = platform::child<platform::Button>(*this, "btn_btn");
    raise(info2_mc);
    raise(info_txt);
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
    if (info_txt) info_txt->setY(std::trunc(info2_mc->y() + info2_mc->height() + HLINE_DY * 1.6));
}

void WorkInfoWin2::init(double width, double realHeight, double height, double scale) {
    WorkInfoWin::init(width, realHeight, height, scale);
    if (!btn_btn || scale <= 0) return;
    btn_btn->setY(realHeight / scale - 2 * btn_btn->height());
    closeWindow(std::trunc(btn_btn->y() + btn_btn->height()));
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
