#pragma once

#include "main/lx/CallLog.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"

// Stand-in of the arrival cover shown once per login: shows only once until reset, closes itself
// 5.125 s after it showed and reports "close-poopup"; records its calls.
class HomeCover : public platform::Container, public platform::DesignBound, public CallLog {
public:
    static constexpr double SHOW_TIME = 5.125;

    HomeCover();
    void onDesignBuilt() override {}

    void resizeMe(double width, double height, double scale);
    // False, and nothing shown, when shown since the last reset; true otherwise.
    bool showMe(double delay = 0);
    void reset();
    // Hides it at once; its pending close (and "close-poopup") is dropped.
    void hideMe();
    bool shownSinceReset() const { return shown_; }
    void setShownSinceReset(bool shown) { shown_ = shown; }

private:
    bool shown_ = false;
};
