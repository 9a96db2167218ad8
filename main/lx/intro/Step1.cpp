/*
 * Stacks the greeting page downwards from the title and pins the start button to the bottom.
 * onDesignBuilt records the designed gaps, init does the first layout, and build repeats it when
 * the greeting changes afterwards. A greeting set before init is only stored in the field, and
 * init then lays out around its height.
 */
#include "main/lx/intro/Step1.h"

#include <algorithm>

#include "main/BMEvent.h"
#include "main/lx/purchases/Step1.h"
#include "platform/design/DesignChild.h"

namespace intro {

void Step1::onDesignBuilt() {
    IntroPage::onDesignBuilt();
    title_txt = platform::child<platform::TextField>(*this, "title_txt");
    hline_mc = part("hline_mc");
    block1_mc = part("block1_mc");
    block2_mc = part("block2_mc");
    meet_btn = part("meet_btn");
    start_btn = part("start_btn");
    // Must be read before build replaces the text and turns on auto-sizing, or the designed height
    // would be lost.
    if (title_txt) titleDesignHeight_ = title_txt->height();
    // Each gap is measured from the part that layOut later places directly above, so the two
    // chains must name the parts in the same order.
    keepGap(title_txt, nullptr);
    keepGap(hline_mc, title_txt);
    keepGap(block1_mc, hline_mc);
    keepGap(block2_mc, block1_mc);
    keepGap(meet_btn, block2_mc);
    keepBottomGap(start_btn);
    if (meet_btn)
        meetTap_.attach(*meet_btn, [this](const platform::PointerEvent&) {
            BMParams params;
            params.set("code", "currator");
            BMEvent event(BMEvent::POINTS_SELECTED, params);
            dispatchEvent(event);
        });
    if (start_btn)
        startTap_.attach(*start_btn, [this](const platform::PointerEvent&) { complete(); });
}

void Step1::init(double width, double realHeight, double height, double scale) {
    IntroPage::init(width, realHeight, height, scale);
    laidOut_ = true;
    layOut();
}

void Step1::layOut() {
    // Laid out by the design title's height, so a greeting of one line moves nothing below it;
    // one that wraps pushes the line and the blocks down instead of running under the line.
    double bottom = placeBelow(title_txt, 0);
    // With a designed height of 80, a 40-high greeting still counts as 80, while one of 120 moves
    // everything stacked below it down by 40.
    if (title_txt) bottom = title_txt->y() + std::max(titleDesignHeight_, title_txt->height());
    bottom = placeBelow(hline_mc, bottom);
    bottom = placeBelow(block1_mc, bottom);
    bottom = placeBelow(block2_mc, bottom);
    placeBelow(meet_btn, bottom);
    placeAtBottom(start_btn);
}

void Step1::build(const std::string& html) {
    if (!title_txt) return;
    title_txt->setAutoSize(platform::AutoSize::Center);
    title_txt->setHtmlText(purchases::Step1::upperHtml(html));
    if (laidOut_) layOut();
}

double Step1::showMe(double delay) {
    IntroPage::showMe(delay);
    reveal({title_txt, hline_mc, block1_mc, block2_mc, meet_btn, start_btn}, delay);
    return delay;
}

}  // namespace intro
