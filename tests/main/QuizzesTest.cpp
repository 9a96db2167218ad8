/*
 * Walks through a whole questionnaire by tapping: a welcome page, one page for each question that
 * has answers, and a thank-you page. Next leads from page to page and waits on a question until
 * something is chosen; Finish sends the collected answers once, as a map from question to ids. The
 * fixture stores each map in finished. A test calls build with a name and a record, then showMe,
 * and goes on with next() and tapRow().
 */
#include "main/lx/Quizzes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/BMEvent.h"
#include "main/lx/AccountClasses.h"
#include "main/lx/QuizPointImages.h"
#include "platform/design/DesignChild.h"
#include "tests/main/ToolkitTestSupport.h"

namespace {

using platform::JsonValue;

// A text that does not parse fails the test but still returns an empty value, because GoogleTest's
// fatal assertions cannot be used in a function that returns something.
JsonValue record(const std::string& text) {
    auto parsed = JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(JsonValue());
}

// Each question covers one rule. In question 2 just the third answer has a picture, in question 3
// the first one has, and question 4 has no answers at all.
const char* const kThree = R"({
  "welcome_message": "Hello [user], and [user] again",
  "thankyou_message": "Thanks!",
  "questions": [
    {"id": 1, "title": "Often?", "multiple": false,
     "answers": [{"id": 11, "title": "Weekly", "image": ""}, {"id": 12, "title": "Monthly", "image": ""}]},
    {"id": 2, "title": "Media?", "multiple": true,
     "answers": [{"id": 21, "title": "Paint", "image": ""}, {"id": 22, "title": "Stone", "image": ""},
                 {"id": 23, "title": "Film", "image": "http://127.0.0.1/img/q23.jpg"}]},
    {"id": 3, "title": "Works?", "multiple": false,
     "answers": [{"id": 31, "title": "Blue", "image": "http://127.0.0.1/img/q31.jpg"},
                 {"id": 32, "title": "Salt", "image": ""}]},
    {"id": 4, "title": "Nothing to choose", "multiple": false, "answers": []}
  ]})";

class QuizzesTest : public toolkittest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // The shared library is filled by the first test in the process. Both files are loaded
        // before Quizzes is built.
        static bool loaded = [] {
            auto& library = platform::DesignLibrary::instance();
            AccountClasses::registerAll(library);
            for (const char* file : {"/design/questions.xml", "/design/account.xml"}) {
                auto report = library.loadFile(std::string(EASELRY_SOURCE_DIR) + file);
                EXPECT_TRUE(report.ok()) << file;
            }
            return true;
        }();
        (void)loaded;
        host = std::make_unique<platform::HeadlessHost>(640, 1136);
        quizzes = platform::DesignLibrary::instance().build<Quizzes>("Quizzes");
        ASSERT_TRUE(quizzes);
        host->stage().addChild(quizzes);
        quizzes->resize(640, 1136);
        quizzes->addEventListener(BMEvent::STEPS_COMPLETED, [this](platform::Event& event) {
            // Just the answers part of the report is kept.
            if (auto* report = dynamic_cast<BMEvent*>(&event))
                finished.push_back(report->params.json("answers"));
        });
    }
    void TearDown() override {
        quizzes.reset();
        ToolkitFixture::TearDown();
    }
    void tap(const platform::DisplayObject& part) {
        const platform::Rect box = part.getBounds(host->stage());
        host->click(box.x + box.width / 2, box.y + box.height / 2);
    }
    void tapRow(const std::shared_ptr<QuizPoint>& page, std::size_t row) {
        tap(*platform::findChild(*page->rowView(row), "label_txt"));
    }
    // Taps Next in the middle and gives the change of page 700 ms, so the following tap meets the
    // new page. Tests that time the last page have to count these 700 ms.
    void next() {
        tap(*quizzes->nextButton());
        host->advance(700);
    }

    std::shared_ptr<Quizzes> quizzes;
    // One entry for each completion report, so its size also shows whether anything was sent
    // twice.
    std::vector<JsonValue> finished;
};

TEST_F(QuizzesTest, NoQuestionsGiveTwoPagesAndAnEmptyAnswersMap) {
    quizzes->build(
        "Ann", record(R"({"welcome_message": "Hi", "thankyou_message": "Bye", "questions": []})"));
    quizzes->showMe();
    EXPECT_EQ(quizzes->pageCount(), 2u);
    EXPECT_EQ(quizzes->dots()->dots().size(), 2u);
    EXPECT_TRUE(quizzes->nextLive()) << "Next is live on the welcome page at once";
    next();
    EXPECT_FALSE(quizzes->nextButton()->visible());
    EXPECT_TRUE(quizzes->finishButton()->visible());
    // With the 700 ms spent in next() this makes 2850 ms on the last page, just short of the 3 s;
    // the next 150 ms complete them.
    host->advance(2150);
    EXPECT_FALSE(quizzes->finishLive()) << "not before 3 s";
    host->advance(150);
    EXPECT_TRUE(quizzes->finishLive());
    tap(*quizzes->finishButton());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].isObject());
    // No answers still means an object with nothing in it, not a null value.
    EXPECT_TRUE(finished[0].empty());
    EXPECT_EQ(quizzes->finishButton()->alpha(), 0);
    // The button is already transparent, yet the tap goes to the same place to show that it no
    // longer reacts.
    tap(*quizzes->finishButton());
    EXPECT_EQ(finished.size(), 1u) << "a second tap cannot send twice";
}

TEST_F(QuizzesTest, ThreeQuestionsFromWelcomeToTheAnswersMap) {
    quizzes->build("Sam <b>&</b>", record(kThree));
    const auto pages = quizzes->questionPages();
    ASSERT_EQ(pages.size(), 3u) << "a question without answers gets no page";
    // The welcome page, three questions and the thank-you page.
    EXPECT_EQ(quizzes->pageCount(), 5u);
    EXPECT_EQ(quizzes->dots()->dots().size(), 5u);
    // The tags in the name come out as characters and are not read as markup, and the second
    // [user] stays as it was written.
    EXPECT_EQ(quizzes->welcomeText()->text(), "Hello Sam <b>&</b>, and [user] again")
        << "the name is put in as text, in the first place only";
    EXPECT_FALSE(std::dynamic_pointer_cast<QuizPointImages>(pages[1]))
        << "only the first answer decides the pictures";
    EXPECT_TRUE(std::dynamic_pointer_cast<QuizPointImages>(pages[2]));

    quizzes->showMe();
    next();
    EXPECT_FALSE(quizzes->nextLive()) << "a question page waits for a choice";
    // The dots fade in and out together with Next while a question is waiting for its choice.
    EXPECT_EQ(quizzes->dots()->alpha(), 0);
    tapRow(pages[0], 1);
    EXPECT_TRUE(quizzes->nextLive());
    EXPECT_EQ(quizzes->dots()->alpha(), 1);
    tapRow(pages[0], 1);
    EXPECT_FALSE(quizzes->nextLive()) << "clearing the only choice takes Next away";
    tapRow(pages[0], 0);
    next();
    // Row 2 is tapped before row 0, so the ids have to come out as 23,21 and not in the order of
    // the rows.
    tapRow(pages[1], 2);
    tapRow(pages[1], 0);
    next();
    auto pictures = std::dynamic_pointer_cast<QuizPointImages>(pages[2]);
    // The third question is a picture page and has tiles in place of rows; tile 1 is answer 32.
    tap(*pictures->list()->tiles()[1]);
    next();
    host->advance(3000);
    tap(*quizzes->finishButton());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["questions[1]"].asString(), "11");
    EXPECT_EQ(finished[0]["questions[2]"].asString(), "23,21") << "in tick order";
    EXPECT_EQ(finished[0]["questions[3]"].asString(), "32");
    // The question without answers leaves no entry in the map, not even an empty one.
    EXPECT_EQ(finished[0].size(), 3u);
}

TEST_F(QuizzesTest, ABuildForAnotherLogInReplacesThePages) {
    quizzes->build("Ann", record(kThree));
    // A copy of the list, which keeps the first pages alive after the second build so that their
    // parent can still be checked.
    auto first = quizzes->questionPages();
    quizzes->build("Noor", record(R"({"welcome_message": "Hi [user]", "thankyou_message": "Bye",
        "questions": [{"id": 9, "title": "One?", "multiple": false,
                       "answers": [{"id": 91, "title": "Yes", "image": ""}]}]})"));
    EXPECT_EQ(quizzes->questionPages().size(), 1u);
    EXPECT_EQ(quizzes->pageCount(), 3u);
    EXPECT_EQ(quizzes->dots()->dots().size(), 3u);
    EXPECT_EQ(quizzes->welcomeText()->text(), "Hi Noor");
    for (const auto& old : first)
        EXPECT_EQ(old->parent(), nullptr) << "the earlier pages are gone";
    quizzes->showMe();
    next();
    tapRow(quizzes->questionPages()[0], 0);
    next();
    host->advance(3000);
    tap(*quizzes->finishButton());
    // A second listener left from the first build would have made this two.
    ASSERT_EQ(finished.size(), 1u) << "one listener per page, none left from the first build";
    EXPECT_EQ(finished[0]["questions[9]"].asString(), "91");
}

TEST_F(QuizzesTest, HidingGoesBackToTheStartAndResetClearsChoices) {
    quizzes->build("Ann", record(kThree));
    quizzes->showMe();
    next();
    tapRow(quizzes->questionPages()[0], 0);
    quizzes->hideMe();
    // Hiding returns to the welcome page but leaves the ticks alone. Clearing them takes a call to
    // reset, which must come before another person uses the same pages.
    EXPECT_EQ(quizzes->step(), 0);
    EXPECT_FALSE(quizzes->visible());
    EXPECT_TRUE(quizzes->questionPages()[0]->hasSelection()) << "choices stay until reset";
    quizzes->reset();
    EXPECT_FALSE(quizzes->questionPages()[0]->hasSelection());
    quizzes->showMe();
    EXPECT_EQ(quizzes->step(), 0);
    // Next is live again because the welcome page needs no choice, even though the first question
    // is now empty.
    EXPECT_TRUE(quizzes->nextLive());
}

}  // namespace
