#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/lx/StandInOverlay.h"
#include "platform/data/XmlNode.h"

// Stand-in of the process-wide buyer-questions gate: one instance, keeps whether its flow is on
// screen, and records its calls. Until the questions themselves are built it takes its first
// answer at once as "nothing left to ask": registered controls are live from the start and a
// shown flow runs the registered operation directly.
class PremiumInfo : public StandInOverlay {
public:
    static constexpr double WAITING_ALPHA = 0.5;

    PremiumInfo();

    static std::shared_ptr<PremiumInfo> getInstance();
    // Drops the single instance (between tests).
    static void dropInstance();
    void setConfig(const std::string& server, const platform::XmlNode& section);
    // True while its explanation pages or its questions are on screen.
    bool checkFlow() const { return inFlow_; }
    void setInFlow(bool on) { inFlow_ = on; }

    // Untappable at WAITING_ALPHA until the first answer, then live for the rest of the run.
    void addLoadingListener(const std::shared_ptr<platform::DisplayObject>& control);
    bool checkQuestionsAnswered() const { return answered_; }
    // Run by name once the user has completed the questions; kept until the next call.
    void setFinalExecution(const std::string& name, std::function<void()> operation);
    void buildFlow(const std::string& work, const std::string& artist);
    void showFlow(double delay = 0, bool skipFirst = false, bool noNext = false);

    // The gate's answers, for the owners of its questions and for tests: holding the first
    // answer keeps the registered controls waiting until answer() is called.
    void holdFirstAnswer();
    void answer(bool nothingLeft);

private:
    void applyWaiting();

    bool inFlow_ = false;
    bool answered_ = true;
    bool firstAnswerCame_ = true;
    std::vector<std::weak_ptr<platform::DisplayObject>> waiting_;
    std::string finalName_;
    std::function<void()> finalOperation_;
};
