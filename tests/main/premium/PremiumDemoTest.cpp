/*
 * Plays sessions of the premium gate over HTTP: log in, load the questions, answer them one by one
 * and send the closing request. Helpers start a request and then advance frames until the gate has
 * none in flight. What the gate does comes out in two logs, the recorded view calls and the calls
 * string of the deferred target. The server is shared between tests, so its state is reset in
 * SetUp, and a fault has to be injected before the step it should hit.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "main/lx/PremiumInfo.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlDocument.h"
#include "platform/device/HeadlessServices.h"
#include "platform/device/Services.h"
#include "platform/display/Shape.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/time/FrameLoop.h"
#include "tests/main/RecordingPremiumViews.h"
#include "tests/main/SharedDemoServer.h"

namespace {

class Deferred : public FinalExecutionTarget {
public:
    // Names are joined into the same string that the STEPS_COMPLETED listener appends to, so one
    // comparison checks both what ran and in which order.
    void callByName(const std::string& method, const std::any*) override { calls += method + ";"; }
    std::string calls;
};

// The gate against the demo server over 127.0.0.1 while the app's frames run on a virtual clock.
class PremiumDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        host = std::make_unique<platform::HeadlessHost>(640, 1136);
        services = platform::HeadlessServices::install();
        platform::HttpClient::instance().reset();
        platform::HttpClient::instance().setTransport(nullptr);
        control().Post("/__demo/reset");
        server = demotest::sharedDemoServer().baseUrl() + "/api";
        // The first address keeps the [server-url] placeholder, while the other two carry the
        // address already and leave just the question id and the token open.
        const std::string xml =
            "<purchases><flow><hello>x</hello></flow>"
            "<get-questions>[server-url]/buyerquestions</get-questions>"
            "<set-answer>" +
            server +
            "/buyerquestions/[question-id]?token=[token]</set-answer>"
            "<fix-answers>" +
            server +
            "/buyerquestions/finish?token=[token]</fix-answers>"
            "</purchases>";
        doc = platform::XmlDocument::parse(xml);
        ASSERT_TRUE(doc);
        // The gate is a single shared instance; dropping it first keeps an answered flag or a tree
        // of an earlier test out of this one.
        PremiumInfo::dropInstance();
        gate = PremiumInfo::getInstance();
        views = std::make_shared<premiumtest::RecordingPremiumViews>(gate.get());
        gate->setViews(views);
        deferred = std::make_shared<Deferred>();
        gate->setFinalExecution(deferred, "openNotes");
        gate->addEventListener(BMEvent::STEPS_COMPLETED,
                               [this](platform::Event&) { deferred->calls += "steps-completed;"; });
    }
    void TearDown() override {
        // The listener added in SetUp captures this fixture, so the gate must not outlive it: the
        // fixture's own reference goes first, then the instance's.
        gate.reset();
        PremiumInfo::dropInstance();
        platform::HttpClient::instance().reset();
        platform::Services::reset();
        IndexLX::TOKEN.clear();
    }

    httplib::Client control() {
        return httplib::Client("127.0.0.1", demotest::sharedDemoServer().port());
    }
    // A login that fails is recorded without stopping the test; a body that does not parse gives
    // an empty token.
    std::string logIn(const std::string& email, const std::string& password) {
        httplib::Params form{{"email", email}, {"password", password}};
        auto answer = control().Post("/api/login", form);
        EXPECT_TRUE(answer && answer->status == 200);
        auto body = platform::JsonValue::parse(answer ? answer->body : "");
        return body ? (*body)["token"].asString() : "";
    }
    // Advances 16 ms per frame until the gate's request is done, at most 2000 frames or 32 seconds
    // of virtual time. The bound turns a reply that never arrives into a failure instead of an
    // endless loop.
    void settle() {
        for (int i = 0; i < 2000 && gate->requestInFlight(); ++i) {
            host->advance(16);
        }
        ASSERT_FALSE(gate->requestInFlight());
    }
    // The token is set before setConfig because that call starts the load, which carries the
    // token.
    void startLoad(const std::string& token) {
        IndexLX::TOKEN = token;
        gate->setConfig(server, doc->root());
        settle();
    }
    void answer(int question, int choice) {
        gate->questionAnswered(question, choice);
        settle();
    }

    std::unique_ptr<platform::HeadlessHost> host;
    platform::HeadlessServices services;
    std::string server;
    std::optional<platform::XmlDocument> doc;
    std::shared_ptr<PremiumInfo> gate;
    std::shared_ptr<premiumtest::RecordingPremiumViews> views;
    std::shared_ptr<Deferred> deferred;
};

// Choice 12 of question 1 brings follow-up 101, which is asked before question 2. After question 3
// the gate shows its final page and waits; the deferred action runs once the closing request sent
// by fixAnsweres is accepted.
TEST_F(PremiumDemoTest, ARunWithAFollowUpEndsInTheDeferredActionAndIsNotAskedAgain) {
    startLoad(logIn("ann@example.org", "gallery42"));
    ASSERT_FALSE(gate->checkQuestionsAnswered());
    gate->showFlow();
    gate->flowCompleted();
    answer(1, 12);
    answer(101, 1011);
    answer(2, 21);
    answer(3, 31);
    EXPECT_EQ(views->take(),
              "showFlow, question 1, question 101, question 2, question 3, end, final");
    EXPECT_NE(views->finalText.find("Thank you!"), std::string::npos);
    gate->fixAnsweres();
    settle();
    EXPECT_EQ(views->take(), "busy, hide");
    EXPECT_EQ(deferred->calls, "openNotes;steps-completed;");
    EXPECT_TRUE(gate->checkQuestionsAnswered());

    // Loading again with the same token checks that the server kept the answers: the gate counts
    // as answered with no tree built.
    startLoad(IndexLX::TOKEN);
    EXPECT_TRUE(gate->checkQuestionsAnswered()) << "the next load answers []";
    EXPECT_EQ(gate->tree(), nullptr);
}

TEST_F(PremiumDemoTest, AnAnswerThatIsNoChoiceOfTheQuestionIsRefused) {
    startLoad(logIn("ann@example.org", "gallery42"));
    gate->flowCompleted();
    // 99 is not among the choices, so the same question is given back and one alert is shown.
    answer(1, 99);
    EXPECT_EQ(views->take(), "question 1, reset");
    ASSERT_EQ(services.dialogs->shownAlerts().size(), 1u);
    EXPECT_EQ(services.dialogs->shownAlerts()[0].message, "Please choose an answer.");
}

// The stored state says that user 42 has answered, so a held reply for that user would mark the
// gate answered if it were judged. The gate has to go by the load that setConfig started last.
TEST_F(PremiumDemoTest, ASecondUserLoggingInWhileTheFirstLoadIsDelayedGetsOwnQuestions) {
    control().Post("/__demo/state", R"({"user":42,"buyer_questions_answered":1})",
                   "application/json");
    const std::string ann = logIn("ann@example.org", "gallery42");
    control().Post(
        "/__demo/inject",
        R"({"route":"purchases/get-questions","kind":"hold","count":1,"token":")" + ann +
            R"("})",
        "application/json");
    // Not startLoad: its settle would wait for the reply that is being held. One frame passes
    // before the second load replaces this one.
    IndexLX::TOKEN = ann;
    gate->setConfig(server, doc->root());
    host->advance(16);
    startLoad(logIn("sam@example.org", "gallery43"));
    // The first user's answer comes once the second's load has begun.
    platform::TestServerControl::release(demotest::sharedDemoServer().baseUrl(),
                                         "purchases/get-questions");
    // Forty frames, 640 ms of virtual time, give the released reply a chance to arrive and be
    // ignored.
    host->advance(40 * 16);
    EXPECT_FALSE(gate->checkQuestionsAnswered()) << "the first user's answer is never judged";
    ASSERT_NE(gate->tree(), nullptr);
}

struct GateFault {
    const char* name;
    // Injected before the step it hits.
    const char* fault;
    // False aims the fault at the answer to question 1, true at the closing request after a
    // complete run.
    bool onClosing;
    const char* views;
};

class PremiumDemoFaults : public PremiumDemoTest, public ::testing::WithParamInterface<GateFault> {
protected:
    // A fault the server did not accept is reported with its text, so it is not mistaken for a
    // gate that coped with it.
    void inject(const std::string& fault) {
        auto answer = control().Post("/__demo/inject", fault, "application/json");
        ASSERT_TRUE(answer && answer->status == 200) << fault;
    }
};

TEST_P(PremiumDemoFaults, AFailedStepGivesTheSameStepBack) {
    const GateFault& row = GetParam();
    startLoad(logIn("ann@example.org", "gallery42"));
    gate->flowCompleted();
    if (!row.onClosing) {
        inject(row.fault);
        answer(1, 12);
        // The log still holds "question 1" from flowCompleted, which is why the rows for answers
        // expect it before "reset".
        EXPECT_EQ(views->take(), row.views);
        answer(1, 12);
        EXPECT_EQ(views->take(), "question 101") << "the next tap goes on";
        return;
    }
    answer(1, 12);
    answer(101, 1011);
    answer(2, 21);
    answer(3, 31);
    // Discards the view calls of the run, so that the next log starts with the closing request.
    views->take();
    inject(row.fault);
    gate->fixAnsweres();
    settle();
    EXPECT_EQ(views->take(), row.views);
    // A closing request that failed must not run the deferred action; the retry below runs it
    // once.
    EXPECT_EQ(deferred->calls, "");
    gate->fixAnsweres();
    settle();
    EXPECT_EQ(views->take(), "busy, hide") << "one closing request per tap, the next one passes";
    EXPECT_EQ(deferred->calls, "openNotes;steps-completed;");
}

// The faults have a count of 1, so each is spent on the first try and the second try goes through.
INSTANTIATE_TEST_SUITE_P(
    Switches, PremiumDemoFaults,
    ::testing::Values(
        GateFault{"AnswerRefused422",
                  R"({"route":"purchases/set-answer","kind":"status","status":422,"count":1})",
                  false, "question 1, reset"},
        GateFault{"AnswerNotJson", R"({"route":"purchases/set-answer","kind":"notjson","count":1})",
                  false, "question 1, reset"},
        GateFault{"AnswerDropped", R"({"route":"purchases/set-answer","kind":"drop","count":1})",
                  false, "question 1, reset"},
        GateFault{"ClosingAnsweredEmptyObject",
                  R"({"route":"purchases/fix-answers","kind":"body","body":{},"count":1})", true,
                  "busy, finishBack"},
        GateFault{"ClosingRefused422",
                  R"({"route":"purchases/fix-answers","kind":"status","status":422,"count":1})",
                  true, "busy, finishBack"},
        GateFault{"ClosingDropped", R"({"route":"purchases/fix-answers","kind":"drop","count":1})",
                  true, "busy, finishBack"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PremiumDemoTest, ADroppedQuestionsLoadKeepsTheButtonsDim) {
    auto button = std::make_shared<platform::Shape>();
    gate->addLoadingListener(button);
    // Until cleared: a GET on a kept connection that the server closed may be sent again.
    control().Post("/__demo/inject", R"({"route":"purchases/get-questions","kind":"drop"})",
                   "application/json");
    startLoad(logIn("ann@example.org", "gallery42"));
    // The load has ended, as settle requires, yet does not count as completed, so the button stays
    // half transparent and untouchable.
    EXPECT_FALSE(gate->loadCompleted());
    EXPECT_DOUBLE_EQ(button->alpha(), 0.5);
    EXPECT_FALSE(button->touchable());
}

}  // namespace
