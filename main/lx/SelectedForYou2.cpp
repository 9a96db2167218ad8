#include "main/lx/SelectedForYou2.h"

#include "main/BMEvent.h"
#include "platform/time/WallClock.h"

SelectedForYou2::SelectedForYou2() : StandInOverlay("Selected for you") {}

void SelectedForYou2::build(const std::string& url) {
    record("build", {url});
}

double SelectedForYou2::hideMe(double delay) {
    StandInOverlay::hideMe(0);
    BMEvent closed(BMEvent::WIN_CLOSE, BMParams());
    dispatchEvent(closed);
    return 0;
}

bool SelectedForYou2::checkPass() const {
    return platform::WallClock::now().weekday == 0;
}
