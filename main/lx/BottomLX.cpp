/*
 * Each method logs its call through record() before it stores the new value, so both the sequence
 * of calls and the latest state can be read back; resizeMeLX has no field, and its sizes live in
 * the log alone.
 */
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

void BottomLX::setLoading(bool on) {
    record("setLoading", {describe(on)});
    loading_ = on;
}

void BottomLX::setEncodingPercent(int percent) {
    record("setEncodingPercent", {describe(percent)});
    percent_ = percent;
}

void BottomLX::setScannerState(int state) {
    record("setScannerState", {describe(state)});
    scanner_ = state;
}
