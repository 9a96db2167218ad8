/*
 * Drives the purchase pages and the question view on a headless stage, checking their text,
 * layout, buttons and the events they report. The fixture registers the view classes before it
 * loads the design, then parses a small configuration that the flow's build() reads. A test puts a
 * view on the stage, builds it, shows it, moves the clock on, and then taps or looks at pixels.
 * Reports are recorded from the moment a view is created, so a count of one proves that a second
 * tap added nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "main/BMEvent.h"
#include "main/lx/DynamicQuizzes.h"
#include "main/lx/PurchaseClasses.h"
#include "main/lx/PurchaseFlow.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Shape.h"
#include "tests/main/ToolkitWidgetsFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

// Answer ids are the question id times ten plus a place counted from 1, so question 2 with three
// answers gets 21, 22 and 23. This makes a reported answer traceable to its question.
QuizQuestion question(int id, int answers) {
    QuizQuestion made;
    made.id = id;
    made.title = "Which budget fits <b>you</b>?";
    for (int i = 1; i <= answers; ++i)
        made.answers.push_back({id * 10 + i, "Answer " + std::to_string(i), "", {}});
    return made;
}

class PurchasePagesTest : public ToolkitWidgetsFixture {
protected:
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        auto& library = platform::DesignLibrary::instance();
        PurchaseClasses::registerAll(library);
        // The library is shared by the whole process, so a design loaded by an earlier test is
        // used again.
        if (!library.hasSymbol("purchaseQuizzes")) {
            auto report =
                library.loadFile(std::string(EASELRY_SOURCE_DIR) + "/design/purchases.xml");
            ASSERT_TRUE(report.ok()) << report.errors[0];
        }
        conf = platform::XmlDocument::parse(
            "<flow><hello>Thank for your&lt;br&gt;interest in “[work]” by [artist]</hello></flow>");
        ASSERT_TRUE(conf);
    }
    // The page as the user sees it, held against its reference picture.
    void snap(const std::string& name) {
        // The picture is taken well after showMe(), so it does not catch the page in its first
        // frame.
        host->advance(1000);
        host->render();
        EXPECT_TRUE(testsupport::matchesReferencePng(
            host->frame().surface(),
            std::string(EASELRY_SOURCE_DIR "/tests/main/references/") + name + ".png"));
    }
    // The flow comes back on the stage but not built: a test must call build() before showMe()
    // puts anything on it.
    std::shared_ptr<PurchaseFlow> flow(double height = 1136) {
        auto made = std::make_shared<PurchaseFlow>();
        made->init(640, height, height, 1);
        host->stage().addChild(made);
        record(*made, {BMEvent::STEPS_COMPLETED});
        return made;
    }
    std::shared_ptr<DynamicQuizzes> quizzes() {
        auto made = build<DynamicQuizzes>(DynamicQuizzes::SYMBOL);
        made->resize(640, 1136);
        host->stage().addChild(made);
        record(*made, {BMEvent::STEP_COMPLETED, BMEvent::STEPS_COMPLETED});
        return made;
    }

    // Lives as long as the fixture, so the root handed to build() outlasts the flows held by the
    // test bodies.
    std::optional<platform::XmlDocument> conf;
};

TEST_F(PurchasePagesTest, NothingShowsBeforeTheFirstBuild) {
    auto pages = flow();
    pages->showMe();
    EXPECT_FALSE(pages->checkFlow());
    EXPECT_EQ(pages->numChildren(), 0u);
}

TEST_F(PurchasePagesTest, PageOneGreetsWithTheNamesEscapedAndUpperCased) {
    auto pages = flow();
    // The title holds both markup characters and lower-case letters: it must be escaped for the
    // HTML field, yet the entities themselves must stay lower case, giving &lt;INTERIOR&gt; and
    // not &LT;INTERIOR&GT;.
    pages->build("Blue <Interior> & study, a long title that runs over two lines", "Mara Quell",
                 conf->root());
    pages->showMe();
    ASSERT_TRUE(pages->step1());
    const std::string html = pages->step1()->titleField()->htmlText();
    EXPECT_NE(html.find("BLUE &lt;INTERIOR&gt; &amp; STUDY"), std::string::npos) << html;
    EXPECT_NE(html.find("MARA QUELL"), std::string::npos) << html;
    EXPECT_TRUE(pages->checkFlow());
    snap("purchase-page1");
}

TEST_F(PurchasePagesTest, UpperCasingLeavesTagsAndEntitiesAlone) {
    EXPECT_EQ(purchases::Step1::upperHtml("a<br>b &amp; <i>c</i>"), "A<br>B &amp; <i>C</i>");
}

TEST_F(PurchasePagesTest, GotItEndsThePagesOnceHoweverOftenItIsTapped) {
    auto pages = flow();
    pages->build("-", "-", conf->root());
    // The second argument opens page two directly; with the third one set, that page offers
    // got_btn in place of next_btn.
    pages->showMe(0, true, true);
    host->advance(500);
    auto got = pages->step2()->part("got_btn");
    auto next = pages->step2()->part("next_btn");
    ASSERT_TRUE(got && next);
    EXPECT_TRUE(got->visible());
    EXPECT_FALSE(next->visible());
    snap("purchase-page2-got-it");
    tap(*got);
    // The second tap must add no report, and checkFlow() then says that the flow is over, just as
    // it does before a build.
    tap(*got);
    EXPECT_EQ(reportTypes(), std::vector<std::string>{BMEvent::STEPS_COMPLETED});
    EXPECT_FALSE(pages->checkFlow());
}

// The pages lie over the page that opened them: nothing of it may read through their text.
TEST_F(PurchasePagesTest, BothPagesHideThePageBehindThem) {
    // A black sheet goes on the stage first, so a spot the pages fail to cover would show up as a
    // dark pixel.
    auto page = std::make_shared<platform::Shape>();
    page->beginFill(0x000000);
    page->drawRect(0, 0, 640, 1136);
    page->endFill();
    host->stage().addChild(page);
    auto pages = flow();
    pages->build("-", "-", conf->root());
    // The same flow is shown twice, so the second round also checks the change from page one to
    // page two.
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "page two" : "page one");
        pages->showMe(0, second);
        host->advance(1000);
        host->render();
        // The mask drops the top byte, leaving the colour to be compared with white near two
        // opposite corners and in the lower middle.
        for (auto [x, y] : {std::pair{20, 20}, std::pair{320, 900}, std::pair{620, 1100}})
            EXPECT_EQ(host->frame().pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
    }
}

TEST_F(PurchasePagesTest, OnAShortScreenTheBlocksMoveUpClearOfTheButton) {
    auto pages = flow(620);
    pages->build("-", "-", conf->root());
    pages->showMe(0, true);
    auto& page = *pages->step2();
    auto next = page.part("next_btn");
    const double end = page.block(5)->y() + page.block(5)->height();
    // The end of the last block plus its gap is cut to a whole unit before the comparison, with
    // half a unit of slack for the button's own position.
    EXPECT_LE(std::trunc(end + purchases::Step2::END_GAP), next->y() + 0.5);
    // The bound is 133 * 620 / 1136, about 72.6: the first block must sit higher than plain
    // scaling of 133 to this height would put it.
    EXPECT_LT(page.block(0)->y(), 133 * 620 / 1136.0);
}

TEST_F(PurchasePagesTest, NextFollowsTheChoiceAndReportsOnce) {
    auto view = quizzes();
    view->build(question(2, 3));
    view->showMe();
    host->advance(1000);
    auto next = view->part("next_btn");
    ASSERT_TRUE(next && view->point());
    EXPECT_EQ(next->alpha(), 0);
    EXPECT_FALSE(next->touchable());
    view->point()->setSelection(1);
    EXPECT_EQ(next->alpha(), 1);
    snap("purchase-question-ticked");
    // Choosing the ticked answer again clears it, so Next has to disappear as well as appear.
    view->point()->setSelection(1);
    EXPECT_EQ(next->alpha(), 0) << "untick";
    // Selections count from 0, so 2 is the third answer, whose id is 2 * 10 + 3 = 23.
    view->point()->setSelection(2);
    tap(*next);
    tap(*next);
    // The count is asserted first because the lines below index into the list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.number("question"), 2);
    EXPECT_EQ(reports[0].params.number("answer"), 23);
    view->reset();
    EXPECT_FALSE(view->point()->hasSelection());
    EXPECT_EQ(next->alpha(), 0);
    EXPECT_FALSE(view->part("next_mc")->visible());
}

TEST_F(PurchasePagesTest, TheFinalPageShowsTheServersTextAndFinishCanComeBack) {
    auto view = quizzes();
    view->build(question(1, 2));
    view->showMe();
    view->setFinalMessage("<b>Thank you!</b><br>A gallery advisor may contact you.");
    view->finished();
    // finished() takes the answers away, so point() must be checked for null from here on.
    EXPECT_EQ(view->point(), nullptr);
    auto finish = view->part("finish_btn");
    ASSERT_TRUE(finish);
    EXPECT_TRUE(finish->visible());
    snap("purchase-final");
    tap(*finish);
    EXPECT_EQ(reportTypes(), std::vector<std::string>{BMEvent::STEPS_COMPLETED});
    EXPECT_FALSE(finish->visible());
    // A tap hides Finish to stop a second report; giveFinishBack() makes it visible and tappable
    // again so the user can retry.
    view->giveFinishBack();
    EXPECT_TRUE(finish->visible());
    EXPECT_TRUE(finish->touchable());
}

}  // namespace
