#pragma once

#include <memory>
#include <string>

#include "main/IHScrollPage.h"
#include "platform/data/XmlNode.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/net/HttpLoader.h"
#include "platform/time/Timer.h"
#include "ui/TapHandler.h"

// The guestbook sign-up pop-up: the signed-in user's name and e-mail address, read-only, a submit
// button and a close cross over a dimmed screen. Submit sends one sign-up for the gallery given to
// build; the pop-up then shows that it was sent or failed and closes itself 3 s after the answer.
// It is numbered with the pages but shown over the current page by its opener.
class GuestbookWin : public platform::Container, public IHScrollPage, public platform::DesignBound {
public:
    static constexpr double CLOSE_DELAY_MS = 3000;
    static constexpr double WINDOW_DROP = 60;
    // The submit button's dimming when its design has no off look.
    static constexpr double DISABLED_ALPHA = 0.5;
    enum class State { Form, Loading, Sent, Error };

    GuestbookWin();
    ~GuestbookWin() override;
    void onDesignBuilt() override;

    platform::DisplayObject& pageView() override { return *this; }
    void init(double width, double height, double visibleHeight, double scale) override;
    // Opens in the form state; the answers are 0.
    double showMe(double delay = 0) override;
    double hideMe(double delay = 0) override;

    void build(const platform::XmlNode& section, int galleryId);
    void setInfo(const std::string& userName, const std::string& userMail);

    int galleryId() const { return galleryId_; }
    State state() const { return state_; }
    bool closing() const { return closeTimer_ && closeTimer_->running(); }
    bool sending() const { return loader_ != nullptr; }
    double winStartY() const { return winStartY_; }
    // The sign-up, as a tap on submit starts it.
    void submit();

    std::shared_ptr<platform::Container> back_mc;
    std::shared_ptr<platform::Container> win_mc;
    std::shared_ptr<platform::DisplayObject> submit_btn;
    std::shared_ptr<platform::DisplayObject> cross_btn;

private:
    void setState(State state);
    void answered(const std::string& body);
    void finish(State state);
    void listen(bool on);
    static void fill(platform::DisplayObject* block, const std::string& text);

    platform::XmlNode section_;
    int galleryId_ = -1;
    State state_ = State::Form;
    double winStartY_ = 0;
    std::shared_ptr<platform::Shape> dim_;
    std::shared_ptr<platform::HttpLoader> loader_;
    std::unique_ptr<platform::Timer> closeTimer_;
    TapHandler backTap_;
    TapHandler crossTap_;
    TapHandler submitTap_;
};
