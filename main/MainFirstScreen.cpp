/*
 * Brings in the first screen as a staggered sequence: the cover leaves, the home page appears,
 * then the top bar, bottom bar and welcome bubble follow. One running time, t, is passed along and
 * grows with each step.
 */
#include "main/Later.h"
#include "main/Main.h"

void Main::coverClick() {
    // Each step starts when the one before is far enough along to be seen.
    double t = 1.0 / 12.0;
    if (cover_mc) cover_mc->hideMe();
    if (IHScrollPage* home = olderPage(OLDER_HOME)) {
        home->setPageVisible(true);
        hscroll_ = OLDER_HOME;
    }
    if (top_mc) top_mc->showMe(t);
    t += 1.0 / 8.0;
    // The returned time replaces t instead of being added to it, since it already includes the
    // delay passed in.
    t = showBottomBar(t);
    t += 1.0 / 10.0 + 1.0 / 12.0;
    if (dbConnector_ && dbConnector_->isFirstTime()) showWelcome(t);
    if (!geoStarted_) {
        // Set before the call is scheduled, so a repeated coverClick() does not queue addGeo()
        // again.
        geoStarted_ = true;
        Later::run(&geoStarted_, t + 1.0 / 8.0, [this] { addGeo(); });
    }
    hscrollHistory_ = {"0"};
}

double Main::showBottomBar(double delay) {
    // Without a bar its show time is still added, so the later steps keep a sensible start.
    return bottom_mc ? bottom_mc->showMe(delay) : delay + Bottom::SHOW_TIME;
}

void Main::showWelcome(double delay) {
    if (!welcome_mc) return;
    welcome_mc->setState(Welcome::WELCOME);
    welcome_mc->showMe(delay);
}
