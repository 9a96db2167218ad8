#pragma once

#include <array>
#include <memory>

#include "main/lx/purchases/FlowPage.h"

namespace purchases {

// Explanation page 2: six blocks of text under a rule, then Next, or "got it" for a user who
// only looks them up again.
class Step2 : public FlowPage {
public:
    static constexpr double DYs[4] = {133, 30, 34, 49};
    static constexpr double BLOCK_GAP = 10;
    static constexpr double END_GAP = 30;

    void onDesignBuilt() override;
    void showMe(double delay = 0, bool noNext = false);
    void init(double W, double realH, double H, double S) override;

    std::shared_ptr<platform::DisplayObject> block(int index) const { return blocks_[index]; }

protected:
    void place() override;

private:
    std::array<std::shared_ptr<platform::DisplayObject>, 6> blocks_;
    std::shared_ptr<platform::DisplayObject> got_btn;
    TapHandler gotTap_;
};

}  // namespace purchases
