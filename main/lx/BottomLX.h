#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInOverlay.h"

// Stand-in of the older app's bottom bar, laid out but never shown: records its calls and keeps
// its button states.
class BottomLX : public StandInOverlay {
public:
    BottomLX();

    void resizeMeLX(double width, double height, double scale);
    void enableMyButton(bool on);
    void enableInfoButton(bool on);
    bool myButtonEnabled() const { return my_; }
    bool infoButtonEnabled() const { return info_; }

private:
    bool my_ = true;
    bool info_ = true;
};
