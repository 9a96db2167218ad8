/*
 * Fills the thank-you window and stacks its parts downwards. Both setters cut their text to a line
 * limit and then run place(), which works out every position below the header again, so header and
 * text may be set in either order.
 */
#include "main/lx/TourRequestWin.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/text/TextCase.h"

namespace {

constexpr double RULE_GAP = 20;
constexpr double INFO_GAP = 40;
constexpr double CLOSE_GAP = 115;

}  // namespace

TourRequestWin::TourRequestWin() {
    MAX_NUM_LINES = 9;
    dimTap_ = DimTap::Ignored;
}

void TourRequestWin::onDesignBuilt() {
    WorkInfoWin::onDesignBuilt();
    setVisible(false);
}

void TourRequestWin::hideMe() {
    WorkInfoWin::hideMe();
    BMParams params;
    params.setAny("target",
                  std::static_pointer_cast<platform::DisplayObject>(weak_from_this().lock()));
    dispatchEvent(BMEvent(BMEvent::STEP_COMPLETED, params));
}

void TourRequestWin::setHeader(const std::string& text) {
    if (!info_mc) return;
    auto field = platform::child<platform::TextField>(*info_mc, "txt");
    if (!field) return;
    field->setText(platform::text::TextCase::upper(text));
    field->setAutoSize(platform::AutoSize::Center);
    cutToLines(*field, HEADER_MAX_NUM_LINES);
    if (auto rule = platform::findChild(*info_mc, "hline_mc"))
        rule->setY(field->y() + field->height() + RULE_GAP);
    place();
}

void TourRequestWin::setInfo(const std::string& text) {
    if (!info_txt) return;
    info_txt->setHtmlText(platform::text::TextCase::upper(text));
    info_txt->setAutoSize(platform::AutoSize::Center);
    cutToLines(*info_txt, MAX_NUM_LINES);
    place();
}

// Each part hangs from the bottom of the one above, so this has to follow any change of text. With
// info_mc at 50 and 120 high, the text goes to 210; if that is 90 high, the close button goes to
// 415.
void TourRequestWin::place() {
    if (info_txt && info_mc) info_txt->setY(info_mc->y() + info_mc->height() + INFO_GAP);
    double end = info_txt ? info_txt->y() + info_txt->height() : 0;
    if (close_btn) {
        close_btn->setY(end + CLOSE_GAP);
        end = close_btn->y() + close_btn->height();
    }
    closeWindow(std::trunc(end));
}
