#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInOverlay.h"

// Stand-in of the selected-for-you arrival pop-up: keeps its shown flag and its pass day, reports
// "win-close" when hidden, and records its calls.
class SelectedForYou2 : public StandInOverlay {
public:
    SelectedForYou2();

    // True on its pass days (Sunday).
    bool checkPass() const { return passDay_; }
    void setPassDay(bool pass) { passDay_ = pass; }
    void build(const std::string& url);
    double hideMe(double delay = 0) override;
    bool wasLaunched() const { return wasLaunched_; }
    void setWasLaunched(bool launched) { wasLaunched_ = launched; }

private:
    bool passDay_ = false;
    bool wasLaunched_ = false;
};
