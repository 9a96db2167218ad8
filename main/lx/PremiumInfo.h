#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/QuizQuestion.h"
#include "main/lx/WorkInfoWin.h"
#include "main/lx/dataComposer/DataObject.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/net/HttpLoader.h"

// An object whose public methods the gate may call back by name once the questions are done.
class FinalExecutionTarget {
public:
    virtual ~FinalExecutionTarget() = default;
    virtual void callByName(const std::string& method, const std::any* arg) = 0;
};

// The pages the gate drives: the two explanation pages and the question view. They report
// back through the gate's flowCompleted, questionAnswered and fixAnsweres.
class PremiumViews {
public:
    virtual ~PremiumViews() = default;
    virtual void buildFlow(const std::string& work, const std::string& artist,
                           const platform::XmlNode& flowConf) = 0;
    virtual void showFlow(double delay, bool skipFirst, bool noNext) = 0;
    // True while an explanation page or the question view is on screen.
    virtual bool onScreen() const = 0;
    virtual void showQuestion(const QuizQuestion& question, double delay) = 0;
    virtual void hideQuiz() = 0;
    // After a refused answer: the same question, its choice cleared.
    virtual void resetQuiz() = 0;
    virtual void finished(bool noFinal) = 0;
    virtual void setFinalMessage(const std::string& html) = 0;
    virtual void resetFinal() = 0;
    virtual void setLoading() = 0;
    // After a failed closing request: Finish can be tapped again.
    virtual void giveFinishBack() = 0;
    virtual void layout(double width, double realHeight, double height, double scale) = 0;
};

// The buyer-questions gate: one per process. After each log-in it loads the user's buyer
// questions; callers ask it whether they are answered, and otherwise let it run the
// explanation pages and the server's questions one at a time, after which it calls the
// action they deferred. Until an answer of the current load is handled, the buttons registered
// with it stay dim and untouchable.
class PremiumInfo : public WorkInfoWin {
public:
    PremiumInfo();
    ~PremiumInfo() override;

    static std::shared_ptr<PremiumInfo> getInstance();
    // Drops the single instance (between tests).
    static void dropInstance();

    // The first section given stays in use; every call starts a new load for the new user.
    void setConfig(const std::string& serverRoot, const platform::XmlNode& purchases);
    bool checkQuestionsAnswered() const { return questionsAnswered_; }
    void setFinalExecution(std::weak_ptr<FinalExecutionTarget> target, std::string methodName,
                           std::optional<std::any> arg = std::nullopt);
    void buildFlow(const std::string& work, const std::string& artist);
    void showFlow(double delay = 0, bool skipFirst = false, bool noNext = false);
    void showQuiz(double delay = 0);
    bool checkFlow() const;
    void addLoadingListener(const std::shared_ptr<platform::DisplayObject>& button);
    void init(double width, double realHeight, double height, double scale) override;

    void setViews(std::shared_ptr<PremiumViews> views) { views_ = std::move(views); }
    const std::shared_ptr<PremiumViews>& views() const { return views_; }

    // Reports of the views.
    void flowCompleted();
    void questionAnswered(int question, int answer);
    void fixAnsweres();

    const dataComposer::DataObject* tree() const { return dataHolder_.get(); }
    bool loadCompleted() const { return loadCompleted_; }
    bool requestInFlight() const { return loader_ != nullptr; }

private:
    enum class Request { None, Questions, Answer, Fixing };

    void send(Request kind, platform::HttpRequest request);
    void closeRequest();
    void qaLoaded(const std::string& body);
    void qaFailed();
    void judge(const platform::JsonValue& answer);
    void refuse(const std::optional<platform::JsonValue>& answer);
    // Adds one node per record with an integer id; answers how many were added.
    static int addQuestions(dataComposer::DataObject& parent, const platform::JsonValue& list);
    void afterRules();
    void questionCompleted();
    void checkLoading();
    std::string confText(const std::string& path) const;

    std::optional<platform::XmlNode> conf_;
    std::string serverRoot_;
    std::shared_ptr<dataComposer::DataObject> dataHolder_;
    std::shared_ptr<platform::HttpLoader> loader_;
    Request inFlight_ = Request::None;
    int status_ = 0;
    bool questionsAnswered_ = false;
    std::weak_ptr<FinalExecutionTarget> finalTarget_;
    std::string finalFunction_;
    std::optional<std::any> finalArg_;
    bool questionsFixed_ = false;
    // An answer of the current load has been judged.
    bool loadCompleted_ = false;
    std::vector<std::weak_ptr<platform::DisplayObject>> loadingListeners_;
    std::shared_ptr<PremiumViews> views_;
};
