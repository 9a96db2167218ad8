// The account screen against the demo server over 127.0.0.1, on the virtual clock: the user's
// roads through registration, log-in, the questionnaire, recovery and the login gate, the
// remembered log-in across runs, and the server's faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/lx/PageId.h"
#include "main/lx/QuizPointImages.h"
#include "platform/design/DesignChild.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/LocalStore.h"
#include "tests/main/AccountFixture.h"

namespace {

using accounttest::AccountFixture;

// Ann's log-in leads straight to Home, while Sam's goes through the introduction flow and the
// questionnaire; tests pick the account by the road they need.
constexpr const char* kAnn = "ann@example.org";
constexpr const char* kAnnPassword = "gallery42";
constexpr const char* kSam = "sam@example.org";
constexpr const char* kSamPassword = "gallery43";

class AccountScenario : public AccountFixture {
protected:
    // Being on Home also means that the scroll has ended, so a test does not go on while the pages
    // are still moving.
    bool onHome() {
        return waitFor(
            [&] { return controller().hscroll() == PageId::HOME && !controller().hscrolling(); });
    }
    // Null when no alert has been shown, so tests wait for alertCount() to rise before they
    // dereference it. The pointer leads into the dialog service's list: read it at once rather
    // than keep it across further alerts.
    const platform::DialogService::Alert* lastAlert() {
        const auto& shown = services.dialogs->shownAlerts();
        return shown.empty() ? nullptr : &shown.back();
    }
    std::size_t alertCount() { return services.dialogs->shownAlerts().size(); }
    std::shared_ptr<platform::LocalStore> store() {
        return platform::LocalStore::open(RegisterSteps::storeName());
    }
    // Answers the demo's three questions and finishes.
    void answerQuestionnaire() {
        // Passes the introduction flow if it is still on screen; a test that has already done so
        // loses nothing, since the call then returns at once.
        ASSERT_TRUE(passIntroFlow());
        auto quizzes = page().quizzes();
        ASSERT_TRUE(waitFor([&] { return quizzes->visible() && quizzes->nextLive(); }));
        tap(*quizzes->nextButton());
        host.advance(700);
        auto pages = quizzes->questionPages();
        ASSERT_EQ(pages.size(), 3u);
        // The rows tapped here decide what Sam's test looks for in the demo's log: row 0 of the
        // first page is posted as "11".
        tap(*platform::findChild(*pages[0]->rowView(0), "label_txt"));
        tap(*quizzes->nextButton());
        host.advance(700);
        // The second row is tapped before the first on purpose: the answer is posted as "22,21",
        // which shows that the order of the taps is kept and not the order of the rows.
        tap(*platform::findChild(*pages[1]->rowView(1), "label_txt"));
        tap(*platform::findChild(*pages[1]->rowView(0), "label_txt"));
        tap(*quizzes->nextButton());
        host.advance(700);
        // The third question is made of pictures, so its page has tiles instead of rows; tile 1 is
        // posted as "32".
        auto pictures = std::dynamic_pointer_cast<QuizPointImages>(pages[2]);
        ASSERT_TRUE(pictures);
        tap(*pictures->list()->tiles()[1]);
        tap(*quizzes->nextButton());
        // Together with the 200 ms below this brackets the 3 s wait: at 2900 ms Finish must still
        // be dead, at 3100 ms it must be live.
        host.advance(2900);
        EXPECT_FALSE(quizzes->finishLive()) << "Finish waits 3 s";
        host.advance(200);
        ASSERT_TRUE(quizzes->finishLive());
        tap(*quizzes->finishButton());
    }
    // Looks for the exact bytes of the text in each regular file at any depth below the storage
    // directory and stops at the first hit. The directory must exist, or the iterator throws.
    bool storageHolds(const std::string& text) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(platform::AppStorage::directory())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::stringstream content;
            content << in.rdbuf();
            if (content.str().find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(AccountScenario, AnnLogsInAndLandsOnHomeWithoutTheQuestionnaire) {
    openAccount();
    logIn(kAnn, kAnnPassword);
    // logIn only submits and does not wait for the answer, so the request is still under way here;
    // onHome below runs the frames that let it finish.
    EXPECT_TRUE(page().blocked()) << "the block layer is up while the request runs";
    ASSERT_TRUE(onHome());
    EXPECT_FALSE(IndexLX::TOKEN.empty());
    EXPECT_EQ(page().token(), IndexLX::TOKEN);
    EXPECT_EQ(IndexLX::USER_NAME, "Ann Lee");
    EXPECT_EQ(IndexLX::USER_MAIL, kAnn);
    EXPECT_TRUE(controller().topBar()->loggedIn());
    // The log is searched for the request path, so this proves that the questions were never asked
    // for, not just that they were not shown.
    EXPECT_EQ(demoLog().find("/quizzes/"), std::string::npos) << "no questionnaire for Ann";
    EXPECT_FALSE(services.dialogs->isProgressShown(202));
    bool loggedLogin = false;
    for (const auto& call : services.analytics->calls())
        loggedLogin = loggedLogin || call.text == "login";
    EXPECT_TRUE(loggedLogin);
    // The remembered log-in is split in two: the e-mail goes to the local store and the password
    // to the credential service, under the store's name.
    EXPECT_EQ(store()->get(RegisterSteps::AUTO_USER)->asString(), kAnn);
    EXPECT_EQ(services.credentials->entries().at(RegisterSteps::storeName()), kAnnPassword);
}

TEST_F(AccountScenario, SamAnswersTheQuestionnaireFirst) {
    openAccount();
    logIn(kSam, kSamPassword);
    ASSERT_TRUE(passIntroFlow());
    EXPECT_TRUE(services.dialogs->shownProgress().front().id == 202);
    auto welcome = page().quizzes()->welcomeText();
    EXPECT_NE(welcome->text().find("Sam Ortiz"), std::string::npos) << welcome->text();
    // The flow was passed above to read the welcome text; the call inside this helper finds the
    // questionnaire showing and goes straight on.
    answerQuestionnaire();
    ASSERT_TRUE(onHome());
    const std::string log = demoLog();
    // Each posted field is matched as the JSON pair the log holds, so both the question's number
    // and its joined answers have to be right.
    EXPECT_NE(log.find(R"(["questions[1]","11"])"), std::string::npos) << log;
    EXPECT_NE(log.find(R"(["questions[2]","22,21"])"), std::string::npos) << log;
    EXPECT_NE(log.find(R"(["questions[3]","32"])"), std::string::npos) << log;
    // The demo knows Sam as user 43; its state confirms that the answers were taken in, not merely
    // sent.
    EXPECT_NE(demoState(43).find("\"did_answer\":1"), std::string::npos) << demoState(43);
}

TEST_F(AccountScenario, ARegistrationGoesThroughTheQuestionnaire) {
    openAccount();
    ASSERT_EQ(page().phase(), RegisterSteps::REGISTER_PHASE);
    typeInto(2, "Noor Vance");
    typeInto(3, "noor@example.org");
    typeInto(4, "sketchbook");
    // This text differs from the one in field 4 by a space, and the registration is still expected
    // to go through.
    typeInto(5, "sketch book");
    tapButton("regSubmit_btn");
    ASSERT_TRUE(passIntroFlow());
    EXPECT_EQ(IndexLX::USER_NAME, "Noor Vance");
    answerQuestionnaire();
    ASSERT_TRUE(onHome());
    // A registration is remembered just like a log-in, though the log-in form was never used.
    EXPECT_EQ(store()->get(RegisterSteps::AUTO_USER)->asString(), "noor@example.org");
}

TEST_F(AccountScenario, AWrongPasswordIsRefusedAndNotRemembered) {
    openAccount();
    logIn(kAnn, "wrong-one");
    ASSERT_TRUE(waitFor([&] { return alertCount() > 0; }));
    EXPECT_EQ(lastAlert()->title, "Error");
    // The value and the shown text are checked apart: the field is empty while the screen reads
    // PASSWORD. The e-mail stays, so only the password has to be typed again.
    EXPECT_EQ(page().fieldValue(1), "") << "the password field shows its placeholder";
    EXPECT_EQ(page().shownText(1), "PASSWORD");
    EXPECT_EQ(page().fieldValue(0), kAnn);
    EXPECT_TRUE(IndexLX::TOKEN.empty());
    EXPECT_FALSE(page().blocked());
    EXPECT_FALSE(store()->has(RegisterSteps::AUTO_USER));
    EXPECT_TRUE(services.credentials->entries().empty());
}

TEST_F(AccountScenario, RecoverySendsTheMailAndReturnsToTheLogInForm) {
    openAccount();
    tapButton("login_btn");
    settle();
    tapButton("forgot_btn");
    settle();
    typeInto(6, kAnn);
    tapButton("recover_btn");
    ASSERT_TRUE(waitFor([&] { return alertCount() > 0; }));
    EXPECT_EQ(lastAlert()->title, "Check your e-mail");
    EXPECT_EQ(page().phase(), RegisterSteps::LOGIN_PHASE);
    EXPECT_EQ(page().fieldValue(6), "");
}

TEST_F(AccountScenario, RecoveryRefusedByItsAnswerStaysOnTheRecoveryForm) {
    openAccount();
    // The refusal is in the body, as success false with a reason, and the alert must show that
    // reason word for word. It is injected after openAccount, which resets the demo.
    inject(
        R"({"route":"register/recover","kind":"body","body":{"success":false,"error":"No account uses this e-mail."}})");
    tapButton("login_btn");
    settle();
    tapButton("forgot_btn");
    settle();
    typeInto(6, "nobody@example.org");
    tapButton("recover_btn");
    ASSERT_TRUE(waitFor([&] { return alertCount() > 0; }));
    EXPECT_EQ(lastAlert()->title, "Error");
    EXPECT_EQ(lastAlert()->message, "No account uses this e-mail.");
    EXPECT_EQ(page().phase(), RegisterSteps::RECOVER_PHASE);
    EXPECT_EQ(page().fieldValue(6), "") << "the field is reset";
}

TEST_F(AccountScenario, TheLoginGateReturnsOnContinueAndLandsOnHomeAfterALogIn) {
    openAccount();
    // The gate is entered from a page other than Home, so that returning to where the user was can
    // be told apart from landing on Home.
    controller().goExhibitInfo({});
    settle();
    ASSERT_EQ(controller().hscroll(), PageId::EXHIBIT_INFO);
    ASSERT_TRUE(controller().needToLogin());
    settle();
    ASSERT_EQ(controller().hscroll(), PageId::REGISTER);
    // Continuing without an account goes back to the exhibit page, and the token stays empty.
    tapButton("continue_btn");
    ASSERT_TRUE(waitFor([&] {
        return controller().hscroll() == PageId::EXHIBIT_INFO && !controller().hscrolling();
    }));
    EXPECT_TRUE(IndexLX::TOKEN.empty());

    // The gate is raised a second time from the same page; now the log-in leads to Home and not
    // back to the exhibit.
    ASSERT_TRUE(controller().needToLogin());
    settle();
    logIn(kAnn, kAnnPassword);
    ASSERT_TRUE(onHome()) << "a log-in always lands on Home";
}

TEST_F(AccountScenario, TheLogInIsRememberedAcrossRunsAndSurvivesALogOut) {
    openAccount();
    logIn(kAnn, kAnnPassword);
    ASSERT_TRUE(onHome());

    // The second run has a new controller and a cleared token, so the filled fields below can only
    // come from what the first run stored.
    restartApp();
    EXPECT_EQ(page().phase(), RegisterSteps::LOGIN_PHASE) << "the first show offers the log-in";
    EXPECT_EQ(page().fieldValue(0), kAnn);
    EXPECT_EQ(page().fieldValue(1), kAnnPassword);
    EXPECT_EQ(page().shownFont(1), RegisterSteps::MASKED_FONT);
    EXPECT_EQ(page().shownText(1).find(kAnnPassword), std::string::npos) << "shown masked";
    // The form is submitted as it was pre-filled, with nothing typed, which proves that the stored
    // password is the real one and not its mask.
    tapButton("login_btn");
    ASSERT_TRUE(onHome());

    controller().listClick(nullptr, "log-out");
    settle();
    EXPECT_TRUE(IndexLX::TOKEN.empty()) << "the log-in itself is gone";
    ASSERT_EQ(controller().hscroll(), PageId::REGISTER);
    EXPECT_EQ(page().fieldValue(0), kAnn) << "the remembered log-in stays";
    EXPECT_EQ(page().fieldValue(1), kAnnPassword);
}

TEST_F(AccountScenario, NoStoreFileAndNoLogHoldsThePassword) {
    ::testing::internal::CaptureStderr();
    // Capturing has already begun, so the log covers the opening, the log-in and the restart,
    // where the password is read back.
    openAccount();
    logIn(kAnn, kAnnPassword);
    ASSERT_TRUE(onHome());
    restartApp();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(kAnnPassword), std::string::npos);
    EXPECT_FALSE(storageHolds(kAnnPassword));
    EXPECT_EQ(demoLog().find(kAnnPassword), std::string::npos);
}

TEST_F(AccountScenario, WithoutASecureStoreOnlyTheEmailIsRemembered) {
    // Switched off before the page opens, so that the whole run, from the first log-in on, works
    // without the credential service.
    services.credentials->setSupported(false);
    openAccount();
    logIn(kAnn, kAnnPassword);
    ASSERT_TRUE(onHome());
    EXPECT_EQ(store()->get(RegisterSteps::AUTO_USER)->asString(), kAnn);
    EXPECT_TRUE(services.credentials->entries().empty());
    EXPECT_FALSE(storageHolds(kAnnPassword));
    restartApp();
    // An e-mail alone is not enough to offer the log-in form: the page opens on registration, as
    // it does for a new user.
    EXPECT_EQ(page().phase(), RegisterSteps::REGISTER_PHASE) << "nothing pre-filled without both";
}

// One server fault and where the user ends up. The e-mail decides how far the log-in gets: faults
// on the log-in route use Ann, faults on the quizzes route need Sam, because Ann's log-in never
// requests that route.
struct FaultCase {
    const char* name;
    const char* fault;
    const char* email;
    // What follows: Home with a token, or an alert with that title and no token.
    bool home;
    // Left empty in the Home cases, where it is not read.
    const char* alertTitle;
};

// GoogleTest finds this through the parameter's namespace and prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const FaultCase& test, std::ostream* out) {
    *out << test.name;
}

class AccountFaults : public AccountScenario, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AccountFaults, EachFaultEndsInAKnownPlace) {
    const FaultCase& test = GetParam();
    openAccount();
    inject(test.fault);
    // Wrapping kAnn in a std::string makes this compare the characters and not two pointers. An
    // address other than Ann's gets Sam's password.
    logIn(test.email, test.email == std::string(kAnn) ? kAnnPassword : kSamPassword);
    if (test.home) {
        ASSERT_TRUE(onHome());
        EXPECT_FALSE(IndexLX::TOKEN.empty());
    } else {
        ASSERT_TRUE(waitFor([&] { return alertCount() > 0; }));
        EXPECT_EQ(lastAlert()->title, test.alertTitle);
        EXPECT_TRUE(IndexLX::TOKEN.empty());
        EXPECT_EQ(controller().hscroll(), PageId::REGISTER);
    }
    // Holds on both roads: whatever the fault was, the page must take input again and the progress
    // must be gone.
    EXPECT_FALSE(page().blocked());
    EXPECT_FALSE(services.dialogs->isProgressShown(202));
}

// A failed log-in request keeps the user on the account page with an alert, while a failed request
// for the questions only skips the questionnaire, and the log-in still counts. The names become
// part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, AccountFaults,
    ::testing::Values(
        FaultCase{"LoginWrongVersion",
                  R"({"route":"register/login","kind":"version","value":"1.0.8"})", kAnn, false,
                  "Update required"},
        FaultCase{"LoginWithoutVersion", R"({"route":"register/login","kind":"version"})", kAnn,
                  false, "Update required"},
        FaultCase{"LoginDropped", R"({"route":"register/login","kind":"drop"})", kAnn, false,
                  "Error"},
        FaultCase{"LoginEmpty500", R"({"route":"register/login","kind":"empty","status":500})",
                  kAnn, false, "Error"},
        FaultCase{"Quizzes500", R"({"route":"register/quizzes","kind":"status","status":500})",
                  kSam, true, ""},
        FaultCase{"QuizzesNotJson", R"({"route":"register/quizzes","kind":"notjson"})", kSam, true,
                  ""},
        FaultCase{"QuizzesDropped", R"({"route":"register/quizzes","kind":"drop"})", kSam, true,
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnswersCase {
    const char* name;
    const char* fault;
    // The index handed to the dialog service: 1 presses Retry, 0 closes the alert.
    int button;
};

void PrintTo(const AnswersCase& test, std::ostream* out) {
    *out << test.name;
}

class AccountAnswerFaults : public AccountScenario,
                            public ::testing::WithParamInterface<AnswersCase> {};

// Both choices lead to Home; they differ in what the demo has recorded. After Retry user 43 must
// have did_answer at 1, after closing it must not, so a failed post never holds the user back.
TEST_P(AccountAnswerFaults, AFailedPostOffersARetryAndCloseGoesOn) {
    const AnswersCase& test = GetParam();
    openAccount();
    inject(test.fault);
    logIn(kSam, kSamPassword);
    answerQuestionnaire();
    ASSERT_TRUE(waitFor([&] { return alertCount() > 0; }));
    EXPECT_EQ(lastAlert()->id, RegisterSteps::RETRY_ALERT);
    EXPECT_EQ(lastAlert()->otherLabels, std::vector<std::string>{"Retry"});
    services.dialogs->press(test.button);
    ASSERT_TRUE(onHome());
    const bool retried = test.button == 1;
    EXPECT_EQ(demoState(43).find("\"did_answer\":1") != std::string::npos, retried)
        << demoState(43);
}

// Each fault carries a count of 1, and the first case relies on the second post getting through:
// the retry has to reach the server for did_answer to become 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, AccountAnswerFaults,
    ::testing::Values(
        AnswersCase{"Status500ThenRetry",
                    R"({"route":"register/answers","kind":"status","status":500,"count":1})", 1},
        AnswersCase{"DroppedThenClose", R"({"route":"register/answers","kind":"drop","count":1})",
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
