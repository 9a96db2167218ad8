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

private:
    std::string phase_;
};
