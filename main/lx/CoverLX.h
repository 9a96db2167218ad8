#pragma once

#include "main/Cover.h"

// The art app's splash: shown at once, without the base's animated reveal, for LOAD_DELAY seconds;
// the whole cover is scaled to fill the screen.
class CoverLX : public Cover {
public:
    CoverLX();

    void showMe(double delay = 0) override;
    void resizeMe(double width, double height, double scale = 1) override;
};
