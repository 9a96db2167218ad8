#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInOverlay.h"

// Stand-in of the featured-exhibit arrival pop-up: keeps its loaded and shown flags, ignores a
// build while its request runs, reports "win-close" when hidden, and records its calls.
class FeaturedExhibits : public StandInOverlay {
public:
    FeaturedExhibits();

    // Ignored while its own request runs.
    void build(const std::string& url);
    double hideMe(double delay = 0) override;
    bool dataLoaded() const { return dataLoaded_; }
    bool loading() const { return loading_; }
    bool wasLaunched() const { return wasLaunched_; }
    // The last answer failed or lacked its keys.
    bool lastAnswerFailed() const { return failed_; }
    void setWasLaunched(bool launched) { wasLaunched_ = launched; }
    // What the request would have brought: a valid answer holds the data and reports
    // "info-loaded"; an invalid one clears both flags.
    void answerArrived(bool valid);

private:
    bool dataLoaded_ = false;
    bool loading_ = false;
    bool wasLaunched_ = false;
    bool failed_ = false;
};
