#pragma once

#include <memory>
#include <vector>

#include "main/lx/intro/IntroPage.h"
#include "platform/display/Shape.h"
#include "platform/time/Timer.h"
#include "ui/TapHandler.h"

namespace intro {

// A phone page: a title, a phone mock-up whose speech bubbles ("bubble0", "bubble1", ...) take
// turns every 2.5 s (a tap on the page shows the next at once), an optional tap hint and the
// next button, which ends the page.
class Step3 : public IntroPage {
public:
    static constexpr double BUBBLE_DELAY = 2.5;
    static constexpr double BUBBLE_FADE = 0.04;
    static constexpr double TAP_RISE = 0.15;
    static constexpr double LAUNCH_DELAY = 0.2;

    Step3();
    ~Step3() override;
    void onDesignBuilt() override;
    void init(double width, double realHeight, double height, double scale) override;
    double showMe(double delay = 0) override;
    double showMe(double delay, bool waitForLaunch);
    void reset();
    void launch();
    void setBubbleDelay(double seconds);

    // -1 while no bubble is current.
    int currentBubble() const { return current_; }
    const std::vector<std::shared_ptr<platform::DisplayObject>>& bubbles() const {
        return bubbles_;
    }
    const std::shared_ptr<platform::Shape>& tapArea() const { return tapArea_; }
    const std::shared_ptr<platform::DisplayObject>& tapHint() const { return tap_mc; }
    const std::shared_ptr<platform::DisplayObject>& phone() const { return phone_mc; }
    bool timerRunning() const { return timer_->running(); }

private:
    void startBubbles();
    void nextBubble();

    std::shared_ptr<platform::DisplayObject> title_mc, phone_mc, tap_mc, next_btn;
    std::vector<std::shared_ptr<platform::DisplayObject>> bubbles_;
    std::shared_ptr<platform::Shape> tapArea_;
    std::shared_ptr<platform::Timer> timer_;
    int current_ = -1;
    bool hintOnPhone_ = false;
    TapHandler nextTap_;
    TapHandler areaTap_;
};

}  // namespace intro
