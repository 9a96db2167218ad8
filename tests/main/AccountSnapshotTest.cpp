// The account screen drawn headless: the three forms, the questionnaire's welcome mid-reveal, a
// text question and a picture question with the demo server's pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "main/lx/PageId.h"
#include "main/lx/QuizPointImages.h"
#include "platform/design/DesignChild.h"
#include "tests/main/AccountFixture.h"

namespace {

using accounttest::AccountFixture;

std::string output(const std::string& name) {
    const auto folder = std::filesystem::path(EASELRY_BINARY_DIR) / "tests" / "main";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

class AccountSnapshot : public AccountFixture {
protected:
    std::uint32_t rgb(int x, int y) { return host.frame().pixel(x, y) & 0xFFFFFF; }
    void snap(const std::string& name) {
        const std::string path = output(name);
        ASSERT_TRUE(host.snapshot(path));
        std::cout << "snapshot: " << path << "\n";
    }
};

TEST_F(AccountSnapshot, TheThreeForms) {
    openAccount(Peer::Fake);
    settle();
    ASSERT_EQ(page().phase(), RegisterSteps::REGISTER_PHASE);
    snap("account-register.png");
    EXPECT_EQ(rgb(4, 900), 0xFFFFFFu) << "a white page";

    tapButton("login_btn");
    settle();
    typeInto(0, "ann@example.org");
    snap("account-login.png");
    EXPECT_EQ(page().phase(), RegisterSteps::LOGIN_PHASE);

    tapButton("forgot_btn");
    settle();
    snap("account-recover.png");
    EXPECT_EQ(page().phase(), RegisterSteps::RECOVER_PHASE);
}

TEST_F(AccountSnapshot, TheQuestionnaireFromWelcomeToAPictureQuestion) {
    openAccount(Peer::Demo);
    logIn("sam@example.org", "gallery43");
    ASSERT_TRUE(passIntroFlow());
    ASSERT_TRUE(waitFor([&] { return page().quizzes()->visible(); }));
    auto quizzes = page().quizzes();
    host.advance(900);
    snap("account-quiz-welcome.png");
    EXPECT_TRUE(quizzes->nextLive());

    tap(*quizzes->nextButton());
    host.advance(800);
    auto pages = quizzes->questionPages();
    ASSERT_EQ(pages.size(), 3u);
    tap(*platform::findChild(*pages[0]->rowView(1), "label_txt"));
    host.advance(300);
    snap("account-quiz-text.png");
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
    snap("account-quiz-pictures.png");
    EXPECT_EQ(pictures->answers(), "31");
}

}  // namespace
