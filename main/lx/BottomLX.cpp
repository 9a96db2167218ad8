#include "main/lx/BottomLX.h"

BottomLX::BottomLX() : StandInOverlay("Bottom bar") {}

void BottomLX::resizeMeLX(double width, double height, double scale) {
    record("resizeMeLX", {describe(width), describe(height), describe(scale)});
}

void BottomLX::enableMyButton(bool on) {
    record("enableMyButton", {describe(on)});
    my_ = on;
}

void BottomLX::enableInfoButton(bool on) {
    record("enableInfoButton", {describe(on)});
    info_ = on;
}
