#pragma once

#include <string>

#include "main/lx/CallLog.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"

// The base of the overlays that stand in for pop-ups, bars and covers not built yet: hidden until
// shown, a record of every call, and the flags the shell reads, until the real overlay takes its
// place.
class StandInOverlay : public platform::Container, public platform::DesignBound, public CallLog {
public:
    explicit StandInOverlay(std::string title);

    void onDesignBuilt() override;

    // Visible after delay seconds; answers the delay.
    virtual double showMe(double delay = 0);
    virtual double hideMe(double delay = 0);
    // Layout for a screen of width x height pixels.
    virtual void init(double width, double height, double visibleHeight, double scale);

    const std::string& title() const { return title_; }

private:
    std::string title_;
};
