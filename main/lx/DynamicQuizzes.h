#pragma once

#include <memory>
#include <string>

#include "main/lx/DynamicQuizPoint.h"
#include "main/lx/QuizQuestion.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "ui/TapHandler.h"

// The buyer questions' view: one server question at a time, Next once a choice is made, and a
// final page with the server's text and Finish. Next reports "step-completed" {question,
// answer}; Finish and finished(true) report "steps-completed" {}.
class DynamicQuizzes : public platform::Container, public platform::DesignBound {
public:
    static constexpr const char* SYMBOL = "purchaseQuizzes";
    static constexpr const char* POINT_SYMBOL = "dynamicQuizPoint";
    static constexpr double DESIGN_HEIGHT = 1136;
    static constexpr double BUSY_ALPHA = 0.7;

    DynamicQuizzes();
    ~DynamicQuizzes() override;
    void onDesignBuilt() override;

    void resize(double width = -1, double height = -1);
    void build(const QuizQuestion& question);
    void showMe(double delay = 0);
    void hideMe(double delay = 0);
    void setFinalMessage(const std::string& html);
    void resetFinal();
    void finished(bool noFinal = false);
    void setLoading();
    void reset();
    // After a failed closing request: Finish is back and can be tapped again.
    void giveFinishBack();

    const std::shared_ptr<DynamicQuizPoint>& point() const { return point_mc; }
    std::shared_ptr<platform::DisplayObject> part(const std::string& name) const;

private:
    void applyNextState();
    void nextClicked();
    void finishClicked();
    void removePoint();
    double screenHeight() const;
    void showAfter(double delay, bool shown);

    QuizQuestion conf;
    double frameHeight_ = DESIGN_HEIGHT;
    std::shared_ptr<DynamicQuizPoint> point_mc;
    bool _showed = false;
    double nextFromBottom_ = 0;
    double finalRestX_ = 0, finalRestY_ = 0;
    std::shared_ptr<platform::DisplayObject> back_mc, next_btn, next_mc, finish_btn, finish_mc,
        final_mc;
    std::shared_ptr<platform::TextField> label_txt;
    TapHandler nextTap_, finishTap_;
};
