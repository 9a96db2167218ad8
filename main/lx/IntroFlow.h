#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/intro/Step1.h"
#include "main/lx/intro/Step2.h"
#include "main/lx/intro/Step3.h"
#include "main/lx/intro/Step4.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Container.h"

// The introduction flow after a first sign-in: the greeting with the user's name, an
// explanation pop-up, four phone pages each under its own pop-up, then the avatar page. It
// passes on the greeting's "point-selected" {code: "currator"} and reports "steps-completed" {}
// after the avatar page. Only one page is in the flow at a time.
class IntroFlow : public platform::Container {
public:
    static constexpr const char* PHONE_SYMBOLS[] = {"introFlowStep3", "introFlowStep5",
                                                    "introFlowStep6", "introFlowStep4"};
    static constexpr double POPUP_DELAY = 0.5;

    IntroFlow();
    ~IntroFlow() override;

    void init(double width, double realHeight, double height, double scale);
    // Every call makes the pages anew for this user; the previous pages and their listeners go.
    void build(const std::string& userName, const platform::XmlNode& flow);
    void showMe(double delay = 0);

    int step() const { return _step; }
    const std::shared_ptr<intro::Step1>& greeting() const { return step1_; }
    const std::shared_ptr<Step2>& explanation() const { return step2_; }
    const std::shared_ptr<Step2>& popup() const { return popup_; }
    const std::vector<std::shared_ptr<intro::Step3>>& phones() const { return phones_; }
    const std::shared_ptr<intro::Step4>& avatarPage() const { return step4_; }
    // The page now in the flow (the pop-up aside).
    std::shared_ptr<platform::DisplayObject> currentPage() const;

private:
    void stepCompleted();
    void popupClosed();
    void putIn(const std::shared_ptr<platform::DisplayObject>& page);
    void takeOut(const std::shared_ptr<platform::DisplayObject>& page);
    void setPopupTexts(Step2& window, const std::string& key) const;

    platform::XmlNode flow_;
    double width_ = 640;
    double realHeight_ = 1136;
    double height_ = 1136;
    double scale_ = 1;
    int _step = 0;
    std::shared_ptr<intro::Step1> step1_;
    std::shared_ptr<Step2> step2_;
    std::shared_ptr<Step2> popup_;
    std::vector<std::shared_ptr<intro::Step3>> phones_;
    std::shared_ptr<intro::Step4> step4_;
};
