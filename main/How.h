#pragma once

#include <memory>
#include <vector>

#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/time/Timer.h"
#include "ui/TapHandler.h"

// The older guide's how-it-works screen: seven portions of design art (mc0_mc, mc1_mc, ...),
// one shown at a time with a cross-fade. A tap anywhere moves on (after the last portion the
// slideshow goes on with portion 1); only the close button ends it, with "win-close"
// {backHistory}.
class How : public platform::Container, public platform::DesignBound {
public:
    // Automatic advance by the portion timer; off as built.
    static constexpr bool SLIDING = false;
    static constexpr double PORTION_CHANGE_TIME = 0.2;

    enum class Anchor { Top, Middle, Bottom };
    // One portion part of the design and where it keeps to when the screen is laid out.
    struct Portion {
        std::shared_ptr<platform::DisplayObject> part;
        int portion = 0;
        Anchor anchor = Anchor::Top;
        // How long the portion stays before the automatic advance, in seconds.
        double delay = 5;
        // A middle part's design y as a share of the background's design height.
        double KY = 0;
    };

    How();
    ~How() override;
    void onDesignBuilt() override;

    // Shows the current portion after the delay.
    void launch(double delay = 0);
    // Every portion transparent, the timer stopped, back to portion 0.
    void reset();
    void showMe(bool backHistory = false);
    void hideMe();
    void init(double width, double height, double visibleHeight, double scale);

    int portion() const { return portion_; }
    bool backHistory() const { return backHistory_; }
    const std::vector<Portion>& portions() const { return parts_; }
    double maskHeight() const { return mask_ ? mask_->height() : 0; }
    double touchHeight() const { return hit_ ? hit_->height() : 0; }
    double barHeight() const { return barHeight_; }
    bool timerRunning() const { return timer_->running(); }
    double timerDelayMs() const { return timer_->delay(); }

private:
    void hitClick();
    void closeClick();
    void timerHandler();
    // Fades the current portion in and the others out; answers whether a part has it.
    bool changePortion(double delay = 0);
    void nextPortion();
    void layoutTopBar(double visibleHeight, double factor);

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> close_btn;
    std::shared_ptr<platform::Shape> mask_;
    std::shared_ptr<platform::Shape> hit_;
    std::vector<Portion> parts_;
    std::shared_ptr<platform::Timer> timer_;
    TapHandler hitTap_;
    TapHandler closeTap_;
    double designWidth_ = 640;
    double designHeight_ = 1136;
    double barHeight_ = 0;
    int portion_ = 0;
    bool backHistory_ = false;
    bool shown_ = false;
};
