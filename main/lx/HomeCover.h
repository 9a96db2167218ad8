#pragma once

#include <memory>

#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "ui/RoundDottedPreloader.h"

// The full-screen cover a signed-in user sees once per sign-in on the way to Home: the ring
// spinner turns, the label fades in, and 5 1/8 s later the cover goes and reports "close-poopup"
// {}. It loads nothing.
class HomeCover : public platform::Container, public platform::DesignBound {
public:
    // From showMe (delay 0) to the close.
    static constexpr double FADE_TIME = 1.0 / 8;
    static constexpr double SHOW_TIME = FADE_TIME + 5;

    HomeCover();
    ~HomeCover() override;
    void onDesignBuilt() override;

    void resizeMe(double width, double height, double scale = 1);
    // False, and nothing done, when shown since the last reset; true when it starts the cover.
    bool showMe(double delay = 0);
    // The cover may be shown again; a cover on screen goes at once without reporting.
    void reset();
    // A forced end (log-out while the cover runs): hidden at once with its spinner stopped; its
    // close is dropped and never reported.
    void hideMe();
    bool shownSinceReset() const { return _wasLaunched; }
    void setShownSinceReset(bool shown) { _wasLaunched = shown; }
    bool closePending() const { return closePending_; }

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> label_mc;
    std::shared_ptr<RoundDottedPreloader> round_mc;

private:
    void close();
    void cancelClose();

    bool _wasLaunched = false;
    bool closePending_ = false;
    // The pending close lives on its own key, so the cover's fades never cancel it.
    char closeKey_ = 0;
};
