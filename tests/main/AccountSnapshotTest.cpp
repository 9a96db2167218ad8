// The account screen drawn headless: the three forms (the log-in one while an e-mail is typed)
// and the questionnaire from its welcome, mid-reveal, to a picture question.
#include <gtest/gtest.h>

#include <string>

#include "main/lx/PageId.h"
#include "main/lx/QuizPointImages.h"
#include "platform/design/DesignChild.h"
#include "tests/main/AccountFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

using accounttest::AccountFixture;

// The journeys account-forms and account-questionnaire-sam hold the sign-up and recovery forms
// and the questionnaire's pages; here the log-in form as it is typed in.
class AccountSnapshot : public AccountFixture {
protected:
    std::uint32_t rgb(int x, int y) { return host.frame().pixel(x, y) & 0xFFFFFF; }
    void snap(const std::string& name) {
        EXPECT_TRUE(testsupport::matchesReferencePng(
            host.frame().surface(),
            std::string(EASELRY_SOURCE_DIR "/tests/main/references/") + name));
    }
};

TEST_F(AccountSnapshot, TheThreeForms) {
    openAccount(Peer::Fake);
    settle();
    ASSERT_EQ(page().phase(), RegisterSteps::REGISTER_PHASE);
    EXPECT_EQ(rgb(4, 900), 0xFFFFFFu) << "a white page";

    tapButton("login_btn");
    settle();
    typeInto(0, "ann@example.org");
    snap("account-login.png");
    EXPECT_EQ(page().phase(), RegisterSteps::LOGIN_PHASE);

    tapButton("forgot_btn");
    settle();
    EXPECT_EQ(page().phase(), RegisterSteps::RECOVER_PHASE);
}

TEST_F(AccountSnapshot, TheQuestionnaireFromWelcomeToAPictureQuestion) {
    openAccount(Peer::Demo);
    logIn("sam@example.org", "gallery43");
    ASSERT_TRUE(passIntroFlow());
    ASSERT_TRUE(waitFor([&] { return page().quizzes()->visible(); }));
    auto quizzes = page().quizzes();
    host.advance(900);
    EXPECT_TRUE(quizzes->nextLive());

    tap(*quizzes->nextButton());
    host.advance(800);
    auto pages = quizzes->questionPages();
    ASSERT_EQ(pages.size(), 3u);
    tap(*platform::findChild(*pages[0]->rowView(1), "label_txt"));
    host.advance(300);
    ASSERT_TRUE(quizzes->nextLive());

    tap(*quizzes->nextButton());
    host.advance(800);
    tap(*platform::findChild(*pages[1]->rowView(1), "label_txt"));
    tap(*platform::findChild(*pages[1]->rowView(0), "label_txt"));
    tap(*quizzes->nextButton());
    auto pictures = std::dynamic_pointer_cast<QuizPointImages>(pages[2]);
    ASSERT_TRUE(pictures);
    ASSERT_TRUE(waitFor([&] {
        for (const auto& tile : pictures->list()->tiles())
            if (!tile->imageBitmap()) return false;
        return true;
    }));
    host.advance(600);
    tap(*pictures->list()->tiles()[0]);
    host.advance(300);
    EXPECT_EQ(pictures->answers(), "31");
}

}  // namespace
