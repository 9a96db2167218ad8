#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/Dots.h"
#include "main/lx/QuizPoint.h"
#include "platform/data/JsonValue.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Button.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "platform/tween/TextReveal.h"
#include "ui/TapHandler.h"

// The taste questionnaire: a welcome page, one question page per question and a thank-you page,
// one at a time under a row of dots with Next (or, on the last page, Finish). Finish reports
// "steps-completed" {answers: {"questions[<id>]": answer}}. The account screen scales it and
// gives it its frame in design units.
//
// Design parts: w_mc and f_mc (each with label_txt; f_mc also fake1_mc and fake2_mc), next_btn,
// finish_btn and dots_mc (a Dots).
class Quizzes : public platform::Container, public platform::DesignBound {
public:
    static constexpr double DESIGN_HEIGHT = 1136;
    static constexpr double DOTS_GAP = 25;
    static constexpr double PICTURE_GAP = 20;
    // Finish comes alive this long after the thank-you page shows.
    static constexpr double FINISH_DELAY = 3;
    static constexpr const char* USER_PLACEHOLDER = "[user]";

    Quizzes();
    ~Quizzes() override;
    void onDesignBuilt() override;

    // Builds the pages afresh from the record (the pages of an earlier build go); the third
    // value of the configuration is not used.
    void build(const std::string& userName, const platform::JsonValue& record,
               const std::string& imagesRoot = {});
    bool built() const { return built_; }
    void showMe();
    void hideMe();
    void reset();
    void resize(double width = -1, double height = -1);

    int step() const { return step_; }
    std::size_t pageCount() const { return pages_.size(); }
    // The question pages in order.
    std::vector<std::shared_ptr<QuizPoint>> questionPages() const;
    bool nextLive() const;
    bool finishLive() const;
    const std::shared_ptr<platform::Button>& nextButton() const { return next_btn; }
    const std::shared_ptr<platform::Button>& finishButton() const { return finish_btn; }
    const std::shared_ptr<Dots>& dots() const { return dots_mc; }
    std::shared_ptr<platform::TextField> welcomeText() const { return welcomeLabel_; }
    std::shared_ptr<platform::TextField> thanksText() const { return thanksLabel_; }
    // The answers map as Finish sends it.
    platform::JsonValue answersMap() const;
    void nextClick();
    void finishClick();

private:
    struct Page {
        std::shared_ptr<platform::DisplayObject> view;
        std::shared_ptr<QuizPoint> question;
        double restX = 0;
    };

    void dropPages();
    void stopPages();
    void showPage(std::size_t index);
    void stepCheck();
    void setLive(bool live);
    void thanksEntrance();
    bool onThanks() const { return step_ >= 0 && step_ + 1 == static_cast<int>(pages_.size()); }

    std::shared_ptr<platform::DisplayObject> w_mc;
    std::shared_ptr<platform::DisplayObject> f_mc;
    std::shared_ptr<platform::TextField> welcomeLabel_;
    std::shared_ptr<platform::TextField> thanksLabel_;
    std::shared_ptr<platform::DisplayObject> fake1_mc;
    std::shared_ptr<platform::DisplayObject> fake2_mc;
    std::shared_ptr<platform::Button> next_btn;
    std::shared_ptr<platform::Button> finish_btn;
    std::shared_ptr<Dots> dots_mc;
    std::unique_ptr<platform::TextReveal> welcomeReveal_;
    std::unique_ptr<platform::TextReveal> thanksReveal_;
    TapHandler nextTap_;
    TapHandler finishTap_;

    std::vector<Page> pages_;
    bool built_ = false;
    int step_ = -1;
    double resizeW_ = 640;
    double frameH_ = DESIGN_HEIGHT;
    double nextBottomGap_ = 0;
    double finishBottomGap_ = 0;
    double fake1RestY_ = 0;
    bool finishArmed_ = false;
};
