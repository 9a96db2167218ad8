#pragma once

#include <string>
#include <vector>

#include "main/lx/PremiumInfo.h"

namespace premiumtest {

// The gate's pages as a log of what the gate asked of them. Like the question view,
// finished(true) reports the end of the questions straight back, finished() shows the final text
// and resetFinal() hides it; the log leaves resetFinal out, as every judged answer runs it.
class RecordingPremiumViews : public PremiumViews {
public:
    explicit RecordingPremiumViews(PremiumInfo* gate = nullptr) : gate_(gate) {}

    void buildFlow(const std::string& work, const std::string& artist,
                   const platform::XmlNode&) override {
        log.push_back("buildFlow " + work + "/" + artist);
    }
    void showFlow(double, bool skipFirst, bool noNext) override {
        log.push_back(std::string("showFlow") + (skipFirst ? " skip" : "") +
                      (noNext ? " noNext" : ""));
        flowOn = true;
    }
    bool onScreen() const override { return flowOn || quizOn; }
    void showQuestion(const QuizQuestion& question, double) override {
        log.push_back("question " + std::to_string(question.id));
        quizOn = true;
    }
    void hideQuiz() override {
        log.push_back("hide");
        quizOn = false;
    }
    void resetQuiz() override { log.push_back("reset"); }
    void finished(bool noFinal) override {
        log.push_back(noFinal ? "end" : "final");
        if (!noFinal) finalOn = true;
        if (noFinal && gate_) gate_->fixAnsweres();
    }
    void setFinalMessage(const std::string& html) override { finalText = html; }
    void resetFinal() override { finalOn = false; }
    void setLoading() override { log.push_back("busy"); }
    void giveFinishBack() override { log.push_back("finishBack"); }
    void layout(double, double, double, double) override {}

    // The log joined by ", ", then emptied.
    std::string take() {
        std::string joined;
        for (const std::string& entry : log)
            joined += (joined.empty() ? "" : ", ") + entry;
        log.clear();
        return joined;
    }

    std::vector<std::string> log;
    std::string finalText;
    bool flowOn = false;
    bool quizOn = false;
    // The final text is on screen.
    bool finalOn = false;

private:
    PremiumInfo* gate_;
};

}  // namespace premiumtest
