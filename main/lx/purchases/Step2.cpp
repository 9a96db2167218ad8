/*
 * Stacks six text blocks and a rule above one of two buttons, both of which end the page through
 * forward(). The base init() has to run first, for the scale and the button's place, since place()
 * measures the text against next_btn even when got_btn is the one shown.
 */
#include "main/lx/purchases/Step2.h"

#include <cmath>

namespace purchases {

void Step2::onDesignBuilt() {
    FlowPage::onDesignBuilt();
    for (int i = 0; i < 6; ++i)
        blocks_[i] = part("block" + std::to_string(i + 1) + "_mc");
    got_btn = part("got_btn");
    watchButton(got_btn, gotTap_);
}

void Step2::init(double W, double realH, double H, double S) {
    FlowPage::init(W, realH, H, S);
    placeButton(got_btn);
    place();
}

void Step2::place() {
    // One missing block leaves the whole layout as it was.
    for (const auto& view : blocks_)
        if (!view) return;
    const double gap = k();
    auto bottom = [](const platform::DisplayObject& view) {
        return std::trunc(view.y() + view.height());
    };
    blocks_[0]->setY(std::trunc(DYs[0] * gap));
    if (hline_mc) {
        hline_mc->setY(std::trunc(bottom(*blocks_[0]) + DYs[1] * gap));
        blocks_[1]->setY(std::trunc(bottom(*hline_mc) + DYs[2] * gap));
    } else {
        // With no rule its two gaps join: 30 + 34 = 64 units.
        blocks_[1]->setY(std::trunc(bottom(*blocks_[0]) + (DYs[1] + DYs[2]) * gap));
    }
    blocks_[2]->setY(std::trunc(bottom(*blocks_[1]) + DYs[3] * gap));
    // These gaps stay 10 units whatever k() is.
    for (int i = 3; i < 6; ++i)
        blocks_[i]->setY(bottom(*blocks_[i - 1]) + BLOCK_GAP);
    if (!next_btn) return;
    // A last block ending at 1050 needs 1080 with the end gap; a button at 1008 makes that 72 too
    // many. The positions above are set afresh on each call, so the shift doesn't add up.
    const double over =
        std::trunc(blocks_[5]->y() + blocks_[5]->height() + END_GAP) - next_btn->y();
    if (over <= 0) return;
    // On a short screen the text moves up to keep clear of the button.
    for (const auto& view : blocks_)
        view->setY(view->y() - over);
    if (hline_mc) hline_mc->setY(hline_mc->y() - over);
}

void Step2::showMe(double delay, bool noNext) {
    if (next_btn) next_btn->setVisible(!noNext);
    if (got_btn) got_btn->setVisible(noNext);
    reveal({blocks_[0], hline_mc, blocks_[1], blocks_[2], blocks_[3], blocks_[4], blocks_[5],
            noNext ? got_btn : next_btn},
           delay);
}

}  // namespace purchases
