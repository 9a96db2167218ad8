#pragma once

#include <memory>

#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/time/Timer.h"

// The splash cover: a full-screen picture with a title, shown once the start-up store gate is
// ready. LOAD_DELAY seconds after it is shown it reports "load-screen-complete"; the controller
// then fades it out and decides where the user starts.
class Cover : public platform::Container, public platform::DesignBound {
public:
    // Seconds the splash stays; 0 means the controller never shows it.
    inline static double LOAD_DELAY = 0.5;

    Cover();
    ~Cover() override;
    void onDesignBuilt() override;

    // Shows the splash after delay seconds and (re)starts its timer from zero.
    virtual void showMe(double delay = 0);
    // Fades out after delay seconds; answers delay + 1/12, the end of the fade. The timer keeps
    // running.
    double hideMe(double delay = 0);
    // Fills the screen (width x height pixels); scale is not used.
    virtual void resizeMe(double width, double height, double scale = 1);

    const std::shared_ptr<platform::Timer>& loadTimer() const { return loadTimer_; }
    // The title's design y as a share of the cover's design height.
    double titleShareY() const { return DY_; }

protected:
    // Restarts the timer for (LOAD_DELAY + extra seconds).
    void restartTimer(double seconds);
    // Scales `object` uniformly so that it covers width x height, overflowing on one axis.
    static double coverScale(double objectWidth, double objectHeight, double width, double height);

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> title_mc;

private:
    std::shared_ptr<platform::Timer> loadTimer_;
    platform::ListenerId timerListener_ = 0;
    double DY_ = 0;
    double titleRestY_ = 0;
};
