#pragma once

#include "main/lx/WorkInfoWin.h"

// The thank-you window of a tour booking: a header of up to four lines over a rule, a text of
// up to nine lines and the close button, which alone closes it. After its "win-close" it also
// reports "step-completed" {target}.
class TourRequestWin : public WorkInfoWin {
public:
    static constexpr int HEADER_MAX_NUM_LINES = 4;

    TourRequestWin();
    void onDesignBuilt() override;

    void hideMe() override;
    void setHeader(const std::string& text) override;
    void setInfo(const std::string& text) override;

private:
    void place();
};
