#pragma once

#include <memory>

#include "main/lx/DynamicQuizzes.h"
#include "main/lx/PremiumInfo.h"
#include "main/lx/PurchaseFlow.h"

// The gate's own pages on screen: the explanation pages and the question view, added on top of
// the holder that carries the gate.
class PurchaseViews : public PremiumViews {
public:
    // Null when the design lacks the question view.
    static std::shared_ptr<PurchaseViews> create(PremiumInfo& gate);

    void buildFlow(const std::string& work, const std::string& artist,
                   const platform::XmlNode& flowConf) override;
    void showFlow(double delay, bool skipFirst, bool noNext) override;
    bool onScreen() const override;
    void showQuestion(const QuizQuestion& question, double delay) override;
    void hideQuiz() override { dquizzes_mc->hideMe(); }
    void resetQuiz() override { dquizzes_mc->reset(); }
    void finished(bool noFinal) override { dquizzes_mc->finished(noFinal); }
    void setFinalMessage(const std::string& html) override { dquizzes_mc->setFinalMessage(html); }
    void resetFinal() override { dquizzes_mc->resetFinal(); }
    void setLoading() override { dquizzes_mc->setLoading(); }
    void giveFinishBack() override { dquizzes_mc->giveFinishBack(); }
    void layout(double width, double realHeight, double height, double scale) override;

    const std::shared_ptr<PurchaseFlow>& flow() const { return flow_mc; }
    const std::shared_ptr<DynamicQuizzes>& quizzes() const { return dquizzes_mc; }

private:
    void addOnTop(const std::shared_ptr<platform::DisplayObject>& view);

    PremiumInfo* gate_ = nullptr;
    std::shared_ptr<PurchaseFlow> flow_mc;
    std::shared_ptr<DynamicQuizzes> dquizzes_mc;
};
