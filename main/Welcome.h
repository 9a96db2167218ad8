#pragma once

#include <memory>
#include <string>

#include "platform/design/DesignBound.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "ui/TapHandler.h"

// The full-screen message bubble of the photo road: one design picture per state over a back
// that takes the tap. Taps count only once the entrance has ended; a tap reports "bubble-close"
// (the state is still the one shown) and hides the bubble. The not-found bubble may close by
// itself after CLOSE_DELAY seconds, without a report.
//
// The design gives bg_mc (the back; in the base layout a top piece top_mc and a bottom strip
// bottom_mc of left_mc, centre_mc and right_mc) and win_mc, a clip with the states' frames.
class Welcome : public platform::Container, public platform::DesignBound {
public:
    static constexpr const char* WELCOME = "welcome";
    static constexpr const char* ERROR = "error";
    static constexpr const char* NOT_FOUND = "not-found";
    static constexpr const char* FOUND = "found";
    static constexpr const char* SERVER_ERROR = "serverError";
    static constexpr const char* DEVICE_ERROR = "deviceError";
    static constexpr const char* NO_PHOTOS = "no-photos";
    static constexpr const char* CREDITS_ERROR = "creditsError";
    static constexpr const char* OVERLOAD_ERROR = "overloadError";
    static constexpr const char* BLURRY_ERROR = "blurryError";
    static constexpr const char* WELCOME_CAMERA = "welcome-camera";

    static constexpr double CLOSE_DELAY = 5;
    static constexpr double BACK_FADE = 1.0 / 8;
    static constexpr double WINDOW_FADE = 1.0 / 12;
    static constexpr double WINDOW_DROP_TIME = 1.0 / 4;
    static constexpr double WINDOW_DROP = 140;
    static constexpr double HIDE_TIME = 1.0 / 10;

    Welcome();
    ~Welcome() override;
    void onDesignBuilt() override;

    const std::string& state() const { return state_; }
    // Shows the state's picture at once and stops the close timer; "welcome-camera" starts it.
    void setState(const std::string& state);
    // The design frame of a state: 1 for a text not in the list.
    static int designState(const std::string& state);

    void showMe(double delay = 0);
    // Answers the time until the bubble is hidden.
    double hideMe(double delay = 0);
    void launchTimer();
    bool timerRunning() const { return timerRunning_; }
    // Taps on the back count.
    bool showed() const { return showed_; }
    virtual void resizeMe(double width, double height, double scale);

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::Clip> win_mc;
    double startY = 0;

protected:
    // The window's y as a share of the back's height.
    double KY = 0;

private:
    void backTapped();
    void killAnimations();

    std::string state_ = WELCOME;
    bool showed_ = false;
    bool timerRunning_ = false;
    char closeTimer_ = 0;
    char showedTimer_ = 0;
    TapHandler tap_;
};
