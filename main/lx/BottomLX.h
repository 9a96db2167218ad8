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
    // The photo road's displays: the loading indicator in place of the camera button, the
    // encoding percentage (negative: the animated indicator) and the scanner box's design state
    // (0: hidden).
    void setLoading(bool on);
    void setEncodingPercent(int percent);
    void setScannerState(int state);
    bool loading() const { return loading_; }
    int encodingPercent() const { return percent_; }
    int scannerState() const { return scanner_; }
    bool myButtonEnabled() const { return my_; }
    bool infoButtonEnabled() const { return info_; }

private:
    bool my_ = true;
    bool info_ = true;
    bool loading_ = false;
    int percent_ = -1;
    int scanner_ = 0;
};
