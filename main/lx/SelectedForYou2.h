#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInOverlay.h"

// Stand-in of the selected-for-you arrival pop-up: keeps its shown flag and its pass day, reports
// "win-close" when hidden, and records its calls.
class SelectedForYou2 : public StandInOverlay {
public:
    SelectedForYou2();

    // True on its pass days: Sunday, by the wall clock.
    bool checkPass() const;
    void build(const std::string& url);
    double hideMe(double delay = 0) override;
    bool wasLaunched() const { return wasLaunched_; }
    void setWasLaunched(bool launched) { wasLaunched_ = launched; }

private:
    bool wasLaunched_ = false;
};
