/*
 * Sizes a pop-up to its texts: setting the header or the information reruns placeMovies, which
 * stacks the parts and closes the window under the last one. setExtraEnabled only switches
 * visibility, so its effect on the layout comes with the next text set. Hiding reports a completed
 * step with the stored data.
 */
#include "main/lx/intro/Step2.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/text/TextCase.h"

using platform::DisplayObject;

namespace {
constexpr double HEADER_RULE_GAP = 20;
constexpr double TEXT_GAP = 40;
constexpr double END_GAP = 95;
}  // namespace

Step2::Step2() {
    SHOW_TIME1 = 1.0 / 12;
    SHOW_TIME2 = 1.0 / 14;
    MAX_NUM_LINES = 20;
    dimTap_ = DimTap::Ignored;
}

void Step2::onDesignBuilt() {
    WorkInfoWin::onDesignBuilt();
    extra_btn = platform::findChild(*this, "extra_btn");
    if (!extra_btn) return;
    extra_btn->setVisible(false);
    raise(extra_btn);
    extraTap_.attach(*extra_btn, [this](const platform::PointerEvent&) { extraHandler(); });
}

void Step2::hideMe() {
    WorkInfoWin::hideMe();
    report(BMEvent::STEP_COMPLETED);
}

void Step2::report(const char* type) {
    BMParams params;
    // Locking the weak pointer gives a null target when no shared_ptr owns the pop-up, where
    // shared_from_this would throw.
    params.setAny("target", std::static_pointer_cast<DisplayObject>(weak_from_this().lock()));
    params.setAny("data", _data);
    BMEvent event(type, params);
    dispatchEvent(event);
}

void Step2::extraHandler() {
    // Listeners get the completed step first and the selection second, both with the same data.
    hideMe();
    report(BMEvent::POINTS_SELECTED);
}

void Step2::setExtraEnabled(bool enabled) {
    if (extra_btn) extra_btn->setVisible(enabled);
}

void Step2::setHeader(const std::string& text) {
    if (!info_mc) return;
    if (auto field = platform::child<platform::TextField>(*info_mc, "txt")) {
        field->setHtmlText(platform::text::TextCase::upper(text));
        field->setAutoSize(platform::AutoSize::Center);
        cutToLines(*field, HEADER_MAX_NUM_LINES);
        if (auto rule = platform::findChild(*info_mc, "hline_mc"))
            rule->setY(field->y() + field->height() + HEADER_RULE_GAP);
    }
    placeMovies();
}

void Step2::setInfo(const std::string& text) {
    WorkInfoWin::setInfo(platform::text::TextCase::upper(text));
    placeMovies();
}

void Step2::placeMovies() {
    if (!info_txt) return;
    if (info_mc) info_txt->setY(info_mc->y() + info_mc->height() + TEXT_GAP);
    const double textBottom = info_txt->y() + info_txt->height();
    double end = std::trunc(textBottom + END_GAP);
    // Only a visible button takes room. Text ending at 400.5 gives an end of 495; a 60-high extra
    // button goes to 440.5 and moves the end to 595.
    if (extra_btn && extra_btn->visible()) {
        extra_btn->setY(textBottom + TEXT_GAP);
        end = std::trunc(extra_btn->y() + extra_btn->height() + END_GAP);
    }
    // Without a close button the window closes at the end mark itself; with one 50 high at 595 it
    // closes at 645.
    double bottomY = end;
    if (close_btn) {
        close_btn->setY(end);
        bottomY = std::trunc(close_btn->y() + close_btn->height());
    }
    closeWindow(bottomY);
}
