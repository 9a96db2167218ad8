#include "main/lx/FeaturedExhibits.h"

#include "main/BMEvent.h"

FeaturedExhibits::FeaturedExhibits() : StandInOverlay("Featured exhibit") {}

void FeaturedExhibits::build(const std::string& url) {
    record("build", {url});
    if (loading_) return;
    loading_ = true;
}

double FeaturedExhibits::hideMe(double delay) {
    StandInOverlay::hideMe(0);
    BMEvent closed(BMEvent::WIN_CLOSE, BMParams());
    dispatchEvent(closed);
    return 0;
}

void FeaturedExhibits::answerArrived(bool valid) {
    loading_ = false;
    dataLoaded_ = valid;
    failed_ = !valid;
    if (!valid) {
        wasLaunched_ = false;
        return;
    }
    BMEvent loaded(BMEvent::INFO_LOADED, BMParams());
    dispatchEvent(loaded);
}
