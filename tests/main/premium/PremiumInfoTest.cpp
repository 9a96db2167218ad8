/*
 * Checks how the premium gate judges server replies and which step it takes next, with a fake
 * transport in place of the network. A helper queues one reply, makes the gate send the matching
 * request and pumps frames so that the reply is handled; the reply has to be queued before the
 * request starts. Results are read from the recorded views, the alerts, the target's calls, the
 * button and the question tree. Taking the view log also empties it, so a second take shows just
 * what came in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "main/lx/PremiumInfo.h"
#include "platform/data/XmlDocument.h"
#include "platform/device/DialogServiceHeadless.h"
#include "platform/device/HeadlessServices.h"
#include "platform/device/Services.h"
#include "platform/display/Shape.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "tests/main/RecordingPremiumViews.h"

using platform::FakeHttpResponse;
using platform::HttpMethod;

namespace {

constexpr const char* kServer = "http://gate.test/api";
// Placeholders are filled when a request is built: question 7 with the token "tok en" gives
// /buyerquestions/7?token=tok%20en. The input-error message is the alert text for a failure that
// brings no message of its own.
constexpr const char* kPurchases = R"(<purchases>
  <flow><hello>Thank for your interest in “[work]” by [artist]</hello></flow>
  <get-questions>[server-url]/buyerquestions</get-questions>
  <set-answer>http://gate.test/api/buyerquestions/[question-id]?token=[token]</set-answer>
  <fix-answers>http://gate.test/api/buyerquestions/finish?token=[token]</fix-answers>
  <messages><input-error><title>Input error</title><message>Some error occur</message></input-error></messages>
</purchases>)";

// Builds a question whose single answer has ten times the id plus one: question(7) offers answer
// 71.
std::string question(int id) {
    return R"({"id":)" + std::to_string(id) + R"(,"title":"Q)" + std::to_string(id) +
           R"(","multiple":false,"answers":[{"id":)" + std::to_string(id * 10 + 1) +
           R"(,"title":"A"}]})";
}
// Puts a comma before each item but the first, so {1, 2} gives a list of two and an empty vector
// an empty array.
std::string questions(const std::vector<int>& ids) {
    std::string list;
    for (int id : ids)
        list += (list.empty() ? "" : ",") + question(id);
    return R"({"questions":[)" + list + "]}";
}

class Target : public FinalExecutionTarget {
public:
    // Records whether an argument came along, so "openNotes()" also proves that the pointer was
    // null.
    void callByName(const std::string& method, const std::any* arg) override {
        calls.push_back(method + (arg ? "(arg)" : "()"));
    }
    std::vector<std::string> calls;
};

class PremiumInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        host = std::make_unique<platform::HeadlessHost>(640, 1136);
        services = platform::HeadlessServices::install();
        platform::HttpClient::instance().reset();
        // The client gets the address of a fixture member, so TearDown has to take it away before
        // the fixture is destroyed.
        platform::HttpClient::instance().setTransport(&transport);
        // The blank in the token makes missing URL encoding visible in the address checks.
        IndexLX::TOKEN = "tok en";
        PremiumInfo::dropInstance();
        gate = PremiumInfo::getInstance();
        views = std::make_shared<premiumtest::RecordingPremiumViews>(gate.get());
        gate->setViews(views);
        target = std::make_shared<Target>();
        gate->setFinalExecution(target, "openNotes");
        doc = platform::XmlDocument::parse(kPurchases);
        ASSERT_TRUE(doc);
        button = std::make_shared<platform::Shape>();
        // Registered before a load has succeeded, so the button goes dim at once.
        gate->addLoadingListener(button);
        gate->addEventListener(BMEvent::STEPS_COMPLETED,
                               [this](platform::Event&) { ++completions; });
    }
    void TearDown() override {
        // The completion listener captures this fixture, so the gate is released and dropped while
        // the fixture still exists.
        gate.reset();
        PremiumInfo::dropInstance();
        platform::HttpClient::instance().setTransport(nullptr);
        platform::HttpClient::instance().reset();
        platform::Services::reset();
        IndexLX::TOKEN.clear();
    }

    // Five frames, 80 ms of virtual time, are enough for a fake reply to be delivered and judged.
    void pump(int frames = 5) {
        for (int i = 0; i < frames; ++i)
            host->advance(16);
    }
    // The trailing 1 makes the reply good for one request, so a later load needs a reply of its
    // own. The request itself is started by setConfig.
    void load(const std::string& body, int status = 200) {
        transport.on(HttpMethod::Get, std::string(kServer) + "/buyerquestions",
                     FakeHttpResponse::answer(status, body), 1);
        gate->setConfig(kServer, doc->root());
        pump();
    }
    // Answers whichever question is current, with choice 11 whatever its id: the reply passed in,
    // not the choice, decides the outcome. With nothing current it sends question id 0.
    void answerWith(FakeHttpResponse response) {
        // The registered address stops at the slash, so it matches the request whatever question
        // id follows, such as /buyerquestions/7 with its query.
        transport.on(HttpMethod::Post, std::string(kServer) + "/buyerquestions/", response, 1);
        // The tree is handed out as const while getCurrent needs a non-const node, hence the cast.
        const auto* current =
            gate->tree() ? const_cast<dataComposer::DataObject*>(gate->tree())->getCurrent()
                         : nullptr;
        gate->questionAnswered(current ? current->getQuestionID() : 0, 11);
        pump();
    }
    // Stands for one tap on Finish: one queued reply, one call that sends the closing request,
    // then frames to judge it.
    void finishWith(FakeHttpResponse response) {
        transport.on(HttpMethod::Post, std::string(kServer) + "/buyerquestions/finish", response,
                     1);
        gate->fixAnsweres();
        pump();
    }
    // "none" covers both a gate without a tree and a tree whose questions are used up; tests that
    // need the difference check tree() as well.
    std::string current() const {
        auto* tree = const_cast<dataComposer::DataObject*>(gate->tree());
        auto* node = tree ? tree->getCurrent() : nullptr;
        return node ? std::to_string(node->getQuestionID()) : "none";
    }
    // Joins the alerts as title/message, for example "Input error/No", with a semicolon between
    // several. An empty string means that none was shown.
    std::string alerts() const {
        std::string text;
        for (const auto& alert : services.dialogs->shownAlerts())
            text += (text.empty() ? "" : "; ") + alert.title + "/" + alert.message;
        return text;
    }

    std::unique_ptr<platform::HeadlessHost> host;
    platform::HeadlessServices services;
    platform::FakeHttpTransport transport;
    std::optional<platform::XmlDocument> doc;
    std::shared_ptr<PremiumInfo> gate;
    std::shared_ptr<premiumtest::RecordingPremiumViews> views;
    std::shared_ptr<Target> target;
    std::shared_ptr<platform::Shape> button;
    // Counts STEPS_COMPLETED events, so that a completion announced twice is caught.
    int completions = 0;
};

TEST_F(PremiumInfoTest, ButtonsStayDimUntilTheFirstAnswerIsHandled) {
    EXPECT_FALSE(gate->checkQuestionsAnswered());
    EXPECT_FALSE(button->touchable());
    EXPECT_DOUBLE_EQ(button->alpha(), 0.5);
    // Queued directly because load() can express just a body and a status, not a connection that
    // fails.
    transport.on(HttpMethod::Get, std::string(kServer) + "/buyerquestions",
                 FakeHttpResponse::failure(platform::HttpErrorKind::Io, "dropped"), 1);
    gate->setConfig(kServer, doc->root());
    pump();
    EXPECT_FALSE(button->touchable()) << "a dropped load leaves them dim";
    EXPECT_TRUE(alerts().empty());
    load(questions({1, 2, 3}));
    EXPECT_TRUE(button->touchable());
    EXPECT_DOUBLE_EQ(button->alpha(), 1);
    EXPECT_FALSE(gate->checkQuestionsAnswered());
    EXPECT_EQ(current(), "1");
    EXPECT_EQ(views->take(), "") << "a load shows nothing";
}

// The question id travels in the path, the choice in the body and the token in the query, where
// its blank becomes %20.
TEST_F(PremiumInfoTest, TheLoadCarriesTheTokenAndAnAnswerItsQuestionId) {
    load(questions({7}));
    ASSERT_EQ(transport.requests().size(), 1u);
    EXPECT_EQ(transport.requests()[0].url, std::string(kServer) + "/buyerquestions?token=tok%20en");
    answerWith(FakeHttpResponse::answer(200, R"({"data":[]})"));
    ASSERT_EQ(transport.requests().size(), 2u);
    EXPECT_EQ(transport.requests()[1].url,
              std::string(kServer) + "/buyerquestions/7?token=tok%20en");
    EXPECT_EQ(transport.requests()[1].body, "answer=11");
}

// A text id and the fraction 2.5 are skipped without rejecting the list, so question 4 is the sole
// child and becomes current.
TEST_F(PremiumInfoTest, AQuestionWithoutAnIntegerIdIsNotAdded) {
    load(R"({"questions":[{"id":"7; drop","title":"x"},{"id":2.5,"title":"y"},)" + question(4) +
         "]}");
    ASSERT_NE(gate->tree(), nullptr);
    EXPECT_EQ(const_cast<dataComposer::DataObject*>(gate->tree())->getIterator()->getQuantity(),
              1u);
    EXPECT_EQ(current(), "4");
}

// The explanation pages can still be opened on an answered gate, but completing them leads
// nowhere: no question, no final page and no deferred call.
TEST_F(PremiumInfoTest, AnEmptyFirstAnswerMeansAnswered) {
    load("[]");
    EXPECT_TRUE(gate->checkQuestionsAnswered());
    EXPECT_EQ(gate->tree(), nullptr);
    EXPECT_TRUE(button->touchable());
    gate->showFlow(0, true, true);
    EXPECT_EQ(views->take(), "showFlow skip noNext");
    gate->flowCompleted();
    EXPECT_EQ(views->take(), "") << "nothing more is shown";
    EXPECT_TRUE(target->calls.empty());
}

// A first answer that builds no tree: nothing is left to ask, so ASK, NOTE and the profile's
// button go straight to their action instead of ending after the explanation pages.
struct NothingToAskCase {
    const char* name;
    const char* body;
};
void PrintTo(const NothingToAskCase& row, std::ostream* out) {
    *out << row.name;
}

class PremiumNothingToAsk : public PremiumInfoTest,
                            public ::testing::WithParamInterface<NothingToAskCase> {};

// These replies parse as JSON but yield no question with an integer id. Unlike a failed load, they
// light the button.
TEST_P(PremiumNothingToAsk, CountsAsAnswered) {
    load(GetParam().body);
    EXPECT_TRUE(gate->checkQuestionsAnswered());
    EXPECT_EQ(gate->tree(), nullptr);
    EXPECT_TRUE(button->touchable());
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(views->take(), "") << "a load shows nothing";
}

// The last row is text other than OK: it counts as answered, whereas "OK" in a first reply is a
// completion that also runs the target.
INSTANTIATE_TEST_SUITE_P(
    Loads, PremiumNothingToAsk,
    ::testing::Values(NothingToAskCase{"EmptyObject", "{}"},
                      NothingToAskCase{"EmptyData", R"({"data":[]})"},
                      NothingToAskCase{"EmptyQuestions", R"({"questions":[]})"},
                      NothingToAskCase{"NoIntegerId", R"({"questions":[{"id":"7","title":"x"}]})"},
                      NothingToAskCase{"FollowUpsWithoutQuestions",
                                       R"({"data":[{"id":5,"title":"x"}]})"},
                      NothingToAskCase{"OtherText", R"({"data":"later"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second user's load that fails leaves no way in through the first user's lit buttons.
struct FailedLoadCase {
    const char* name;
    FakeHttpResponse response;
};
void PrintTo(const FailedLoadCase& row, std::ostream* out) {
    *out << row.name;
}

class PremiumFailedLoad : public PremiumInfoTest,
                          public ::testing::WithParamInterface<FailedLoadCase> {};

// The first load lights the button and builds a tree, so the checks after the failure prove that
// this state was taken back: dim, not answered and no tree. The later good load then starts over
// with its own question 2.
TEST_P(PremiumFailedLoad, KeepsTheButtonsDimUntilALoadSucceeds) {
    load(questions({1}));
    ASSERT_TRUE(button->touchable());
    transport.on(HttpMethod::Get, std::string(kServer) + "/buyerquestions", GetParam().response, 1);
    gate->setConfig(kServer, doc->root());
    pump();
    EXPECT_FALSE(button->touchable());
    EXPECT_DOUBLE_EQ(button->alpha(), 0.5);
    EXPECT_FALSE(gate->checkQuestionsAnswered());
    EXPECT_EQ(gate->tree(), nullptr);
    EXPECT_TRUE(alerts().empty()) << "nobody asked for this load";
    EXPECT_EQ(views->take(), "");
    load(questions({2}));
    EXPECT_TRUE(button->touchable());
    EXPECT_DOUBLE_EQ(button->alpha(), 1);
    EXPECT_EQ(current(), "2");
}

// NotJson arrives with status 200, so a good status alone does not make a load succeed.
INSTANTIATE_TEST_SUITE_P(
    Loads, PremiumFailedLoad,
    ::testing::Values(
        FailedLoadCase{"Dropped",
                       FakeHttpResponse::failure(platform::HttpErrorKind::Io, "dropped")},
        FailedLoadCase{"ServerError", FakeHttpResponse::answer(500, R"({"message":"down"})")},
        FailedLoadCase{"NotJson", FakeHttpResponse::answer(200, "<html>Bad Gateway</html>")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PremiumInfoTest, ANewLogInClearsTheAnsweredFlag) {
    load("[]");
    ASSERT_TRUE(gate->checkQuestionsAnswered());
    transport.on(HttpMethod::Get, std::string(kServer) + "/buyerquestions",
                 FakeHttpResponse::hang(), 1);
    // No frame is pumped after this call and the reply never comes, so it is setConfig itself that
    // clears the flag.
    gate->setConfig(kServer, doc->root());
    EXPECT_FALSE(gate->checkQuestionsAnswered()) << "the next user's own answer decides";
}

// The word is matched whatever its case: "OK" here, "Ok" and "ok" in other tests. A load can thus
// complete the gate without a question or a tap on Finish.
TEST_F(PremiumInfoTest, AFirstOkCompletesAtOnce) {
    load(R"({"data":"OK"})");
    EXPECT_TRUE(gate->checkQuestionsAnswered());
    EXPECT_EQ(target->calls, std::vector<std::string>{"openNotes()"});
    EXPECT_EQ(completions, 1);
}

// An empty data list uses up the one question and leaves a tree with nothing current. A reply that
// then brings question 101 has no node to attach it to, so the root still counts 1 child and the
// gate stays answered.
TEST_F(PremiumInfoTest, FollowUpsWithNoCurrentQuestionAddNothing) {
    load(questions({1}));
    answerWith(FakeHttpResponse::answer(200, R"({"data":[]})"));
    ASSERT_TRUE(gate->checkQuestionsAnswered());
    views->take();
    transport.clearRequests();
    answerWith(FakeHttpResponse::answer(200, R"({"data":[)" + question(101) + "]}"));
    EXPECT_TRUE(gate->checkQuestionsAnswered());
    EXPECT_EQ(current(), "none");
    EXPECT_EQ(const_cast<dataComposer::DataObject*>(gate->tree())->getIterator()->getQuantity(),
              1u);
}

// A whole run: the questions, the final page, Finish and the closing request.
class PremiumRun : public PremiumInfoTest {
protected:
    // Leaves the view log and the request list empty, so that later checks count from the final
    // page on. The message that came with the last answer becomes the final text.
    void toFinalPage() {
        load(questions({1}));
        gate->showFlow();
        gate->flowCompleted();
        answerWith(FakeHttpResponse::answer(200, R"({"data":[],"message":"Thanks!"})"));
        EXPECT_EQ(views->take(), "showFlow, question 1, end, final");
        EXPECT_EQ(views->finalText, "Thanks!");
        EXPECT_TRUE(views->finalOn);
        transport.clearRequests();
    }
};

// An accepted closing request hides the views, runs the target without an argument and announces
// the completion once.
TEST_F(PremiumRun, FinishSendsTheClosingRequestAndOkCompletes) {
    toFinalPage();
    finishWith(FakeHttpResponse::answer(200, R"({"data":"ok"})"));
    EXPECT_EQ(views->take(), "busy, hide");
    ASSERT_EQ(transport.requests().size(), 1u);
    EXPECT_EQ(transport.requests()[0].body, "buyer_questions_answered=1");
    EXPECT_EQ(target->calls, std::vector<std::string>{"openNotes()"});
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(gate->requestInFlight());
}

struct ClosingCase {
    const char* name;
    FakeHttpResponse response;
    // Expected result of alerts(); empty when Finish comes back silently.
    const char* alert;
};
void PrintTo(const ClosingCase& row, std::ostream* out) {
    *out << row.name;
}

class PremiumClosing : public PremiumRun, public ::testing::WithParamInterface<ClosingCase> {};

// After a reply that is not OK, the final page and its text stay and the target is not called. The
// second finishWith shows that the failure left nothing in flight to block another tap, and that
// this tap completes the run.
TEST_P(PremiumClosing, GivesFinishBackWithOneRequestPerTap) {
    toFinalPage();
    finishWith(GetParam().response);
    EXPECT_EQ(views->take(), "busy, finishBack");
    EXPECT_TRUE(views->finalOn) << "Finish never stands alone on a white page";
    EXPECT_EQ(views->finalText, "Thanks!");
    EXPECT_EQ(transport.requests().size(), 1u) << "never resent on its own";
    EXPECT_EQ(alerts(), GetParam().alert);
    EXPECT_TRUE(target->calls.empty());
    EXPECT_FALSE(gate->requestInFlight());
    finishWith(FakeHttpResponse::answer(200, R"({"data":"ok"})"));
    EXPECT_EQ(target->calls, std::vector<std::string>{"openNotes()"});
}

// The empty object has status 200 and parses but says no "ok", so Finish comes back without an
// alert. The 422 shows its own message; a reply that does not parse or never arrives falls back to
// the text in kPurchases.
INSTANTIATE_TEST_SUITE_P(
    Answers, PremiumClosing,
    ::testing::Values(ClosingCase{"EmptyObject", FakeHttpResponse::answer(200, "{}"), ""},
                      ClosingCase{"Refused", FakeHttpResponse::answer(422, R"({"message":"No"})"),
                                  "Input error/No"},
                      ClosingCase{"NotJson", FakeHttpResponse::answer(200, "<html>"),
                                  "Input error/Some error occur"},
                      ClosingCase{"Dropped",
                                  FakeHttpResponse::failure(platform::HttpErrorKind::Io, "dropped"),
                                  "Input error/Some error occur"}),
    [](const auto& info) { return std::string(info.param.name); });

// One answer to question 1 of a load of {1, 2}, judged.
struct JudgeCase {
    const char* name;
    FakeHttpResponse response;
    // Expected checkQuestionsAnswered() once the reply is judged.
    bool answered;
    // Question current afterwards: 1 if the tree did not move, 2 if it moved on, 101 if a
    // follow-up was added under question 1.
    const char* current;
    const char* views;
    const char* alert;
};
void PrintTo(const JudgeCase& row, std::ostream* out) {
    *out << row.name;
}

class PremiumJudge : public PremiumInfoTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(PremiumJudge, DecidesTheNextStep) {
    load(questions({1, 2}));
    gate->flowCompleted();
    // Drops the "question 1" logged by flowCompleted, so that the rows list just what the reply
    // caused.
    views->take();
    answerWith(GetParam().response);
    EXPECT_EQ(gate->checkQuestionsAnswered(), GetParam().answered);
    EXPECT_EQ(current(), GetParam().current);
    EXPECT_EQ(views->take(), GetParam().views);
    EXPECT_EQ(alerts(), GetParam().alert);
    // Refusing an answer does not dim the button, unlike a failed load.
    EXPECT_TRUE(button->touchable());
}

// Status 200 with the given body, which need not be JSON: the NotJsonIsARefusal row uses it too.
FakeHttpResponse ok(const std::string& body) {
    return FakeHttpResponse::answer(200, body);
}

// An empty list and an empty object differ here: [] ends the questions and shows the final page
// although question 2 is still waiting, while {} or an empty data list moves on to question 2. In
// the first two rows the current question stays 1 because the gate becomes answered without moving
// the tree. A refusal keeps 1 as well, but the gate stays unanswered, the view is reset and an
// alert is shown.
INSTANTIATE_TEST_SUITE_P(
    Rules, PremiumJudge,
    ::testing::Values(
        JudgeCase{"OkCompletes", ok(R"({"data":"Ok"})"), true, "1", "hide", ""},
        JudgeCase{"EmptyListEnds", ok("[]"), true, "1", "end, final", ""},
        JudgeCase{"FollowUpsComeFirst", ok(R"({"data":[)" + question(101) + "]}"), false, "101",
                  "question 101", ""},
        JudgeCase{"EmptyDataMovesOn", ok(R"({"data":[]})"), false, "2", "question 2", ""},
        JudgeCase{"EmptyObjectMovesOn", ok("{}"), false, "2", "question 2", ""},
        JudgeCase{"FollowUpWithoutIntegerIdMovesOn", ok(R"({"data":[{"id":"x"}]})"), false, "2",
                  "question 2", ""},
        JudgeCase{"RefusedWithMessage", FakeHttpResponse::answer(422, R"({"message":"Pick one"})"),
                  false, "1", "reset", "Input error/Pick one"},
        JudgeCase{"RefusedWithoutMessage", FakeHttpResponse::answer(422, "{}"), false, "1", "reset",
                  "Input error/Some error occur"},
        JudgeCase{"NotJsonIsARefusal", ok("<html>oops</html>"), false, "1", "reset",
                  "Input error/Some error occur"},
        JudgeCase{"DroppedGivesTheQuestionBack",
                  FakeHttpResponse::failure(platform::HttpErrorKind::Io, "dropped"), false, "1",
                  "reset", "Input error/Some error occur"},
        JudgeCase{"TimedOutGivesTheQuestionBack",
                  FakeHttpResponse::failure(platform::HttpErrorKind::Io, "timed out"), false, "1",
                  "reset", "Input error/Some error occur"}),
    [](const auto& info) { return std::string(info.param.name); });

// Adding 101 and 102 under the last question makes 101 current, the first empty reply moves to
// 102, and the second finds nothing after it and ends the run. The gate therefore has to add
// follow-ups before it decides whether question 1 was the last.
TEST_F(PremiumInfoTest, FollowUpsAfterTheLastQuestionAreAskedBeforeTheEnd) {
    load(questions({1}));
    gate->flowCompleted();
    answerWith(ok(R"({"data":[)" + question(101) + "," + question(102) + "]}"));
    answerWith(ok(R"({"data":[]})"));
    answerWith(ok(R"({"data":[]})"));
    EXPECT_EQ(views->take(), "question 1, question 101, question 102, end, final");
    EXPECT_TRUE(gate->checkQuestionsAnswered());
}

}  // namespace
