#pragma once

#include <string>

#include "main/Bottom.h"

// The art app's bottom bar: two button sets (home and map, or my and info) and one uniform
// scale. The shell places and lays it out; the photo road sets its loading, percentage and
// scanner states.
class BottomLX : public Bottom {
public:
    static constexpr const char* HOME_PHASE = "home-phase";
    static constexpr const char* REGULAR_PHASE = "regular-phase";

    BottomLX();
    void onDesignBuilt() override;

    void phase(const std::string& name);
    const std::string& phase() const { return phase_; }
    void enableMyButton(bool on) override;
    void resizeMeLX(double width, double height, double scale);

    // The photo road's displays: the loading indicator in place of the camera button, the
    // encoding percentage (negative: the animated indicator) and the scanner box's design state
    // (0: hidden).
    void setLoading(bool on) { loading(on); }
    void setEncodingPercent(int percent);
    void setScannerState(int state) { scanner(state > 0 ? static_cast<unsigned>(state) : 0u); }
    bool loading() const { return isLoading(); }
    using Bottom::loading;
    int encodingPercent() const { return percent_; }

private:
    std::string phase_;
    int percent_ = -1;
};
