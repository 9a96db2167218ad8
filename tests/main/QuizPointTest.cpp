/*
 * Tests the two kinds of question page: QuizPoint with its rows, and QuizPointImages with a
 * scrolling list of picture tiles. A test makes a record with question(), hands it to makePage or
 * makeImagesPage, which build, size, show and activate the page, and then taps it through the
 * headless host. Reports from either page collect in selects. Answer ids start at 11, so row or
 * tile n stands for id 11 + n, which is how the expected answers below are to be read.
 */
#include "main/lx/QuizPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/lx/AccountClasses.h"
#include "main/lx/QuizPointImages.h"
#include "platform/design/DesignChild.h"
#include "tests/main/ToolkitTestSupport.h"

namespace {

using platform::JsonValue;

void loadQuestionDesign() {
    // A static's initialiser runs once per process, so the design is loaded by the first test that
    // needs it and kept for the rest.
    static bool loaded = [] {
        auto& library = platform::DesignLibrary::instance();
        // Registered before the file is loaded and before any page is built from it.
        AccountClasses::registerAll(library);
        auto report = library.loadFile(std::string(EASELRY_SOURCE_DIR) + "/design/questions.xml");
        EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
        return true;
    }();
    (void)loaded;
}

// Answers 11, 12, 13, ... titled A, B, C, ...; with pictures each answer has one.
QuizQuestion question(int answers, bool multiple, bool pictures = false) {
    QuizQuestion made;
    made.id = 7;
    made.title = "Which of these <b>speak</b> to you?";
    made.multiple = multiple;
    for (int i = 0; i < answers; ++i) {
        const std::string image =
            pictures ? "http://127.0.0.1/img/q" + std::to_string(i) + ".jpg" : std::string();
        // Row 2 gets id 13 and the title C. With 30 answers the letters run past Z as far as ^,
        // which still gives a title of one character.
        made.answers.push_back(
            {11 + i, std::string(1, static_cast<char>('A' + i)), image, JsonValue()});
    }
    return made;
}

class QuizPointTest : public toolkittest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        loadQuestionDesign();
        // The host is made after the base class has set itself up, and fresh for each test, so no
        // display object of an earlier test is on its stage.
        host = std::make_unique<platform::HeadlessHost>(640, 1136);
    }
    void TearDown() override {
        // The pages are let go before the base class tears down what they were built on.
        page.reset();
        images.reset();
        ToolkitFixture::TearDown();
    }

    // The record's pictures and the page's picture mode are separate arguments, and a test that
    // wants tiles has to ask for both. Listening comes last, so selects holds just what the test
    // itself causes and nothing sent while the page was being set up.
    void makePage(const QuizQuestion& record, bool pictures = false, double frame = 1136) {
        page = platform::DesignLibrary::instance().build<QuizPoint>("QuizPoint");
        ASSERT_NE(page, nullptr);
        host->stage().addChild(page);
        page->build(record, pictures);
        page->resize(frame);
        page->setVisible(true);
        page->activate();
        listen(*page);
    }
    // Here picture mode is always on, and the height decides where the list ends.
    void makeImagesPage(const QuizQuestion& record, double height = 1000) {
        images = platform::DesignLibrary::instance().build<QuizPointImages>("QuizPointImages");
        ASSERT_NE(images, nullptr);
        host->stage().addChild(images);
        images->build(record, true);
        images->resize(height);
        images->setVisible(true);
        images->activate();
        listen(*images);
    }
    void listen(platform::EventDispatcher& sender) {
        sender.addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event& event) {
            if (auto* report = dynamic_cast<BMEvent*>(&event)) selects.push_back(report->params);
        });
    }
    // The bounds are taken in the stage's coordinates because the host clicks there. This also
    // holds for a page that has been scaled.
    platform::Point centreOf(const platform::DisplayObject& part) const {
        const platform::Rect box = part.getBounds(host->stage());
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    // Taps aim at the label and not at the middle of the whole row, whose box may include other
    // parts.
    platform::Point labelCentre(std::size_t row) const {
        auto label = platform::findChild(*page->rowView(row), "label_txt");
        return centreOf(*label);
    }
    void tapRow(std::size_t row) {
        const platform::Point at = labelCentre(row);
        host->click(at.x, at.y);
    }
    // Gives the rows from top to bottom whatever the order of the taps. The order of ticking shows
    // in page->answers() instead.
    std::vector<std::size_t> ticked() const {
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < page->rowCount(); ++i)
            if (page->isTicked(i)) rows.push_back(i);
        return rows;
    }

    std::shared_ptr<QuizPoint> page;
    std::shared_ptr<QuizPointImages> images;
    std::vector<BMParams> selects;
};

struct ChoiceCase {
    const char* name;
    bool multiple;
    // Rows to tap, in this order; a row that appears twice is tapped twice.
    std::vector<std::size_t> taps;
    std::vector<std::size_t> tickedRows;  // in row order
    // The id ticked last among those still ticked, or nothing when no tick is left.
    std::optional<int> answer;
    // The ids still ticked, joined by commas in the order they were ticked.
    const char* answers;
};

// Without this GoogleTest would print a failing case as raw bytes.
void PrintTo(const ChoiceCase& test, std::ostream* out) {
    *out << test.name;
}

class QuizPointChoices : public QuizPointTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(QuizPointChoices, TapsFollowTheSingleOrMultipleRule) {
    const ChoiceCase& test = GetParam();
    makePage(question(5, test.multiple));
    for (std::size_t row : test.taps)
        tapRow(row);
    EXPECT_EQ(ticked(), test.tickedRows);
    EXPECT_EQ(page->answer(), test.answer);
    EXPECT_EQ(page->answers(), test.answers);
    EXPECT_EQ(page->hasSelection(), test.answer.has_value());
    EXPECT_EQ(selects.size(), test.taps.size()) << "every tap is reported";
    // A text page reports only that something changed; the new choice has to be read from the
    // page. Picture pages send the id along.
    for (const BMParams& params : selects)
        EXPECT_TRUE(params.empty());
}

// Take the taps 3, 0, 1, 2 on a multiple question. The first three tick ids 14, 11 and 12; the
// fourth ticks 13 and drops 14, the oldest, which leaves "11,12,13" with 13 as the latest. After
// the taps 0, 1, 1 the second tick is gone again, so the answer falls back to 11.
INSTANTIATE_TEST_SUITE_P(
    Rules, QuizPointChoices,
    ::testing::Values(
        ChoiceCase{"SingleTapTicks", false, {1}, {1}, 12, "12"},
        ChoiceCase{"SingleTapOnTheTickedRowClears", false, {1, 1}, {}, std::nullopt, ""},
        ChoiceCase{"SingleTapElsewhereMovesTheTick", false, {1, 3}, {3}, 14, "14"},
        ChoiceCase{"MultipleTicksUpToThree", true, {0, 2, 4}, {0, 2, 4}, 15, "11,13,15"},
        ChoiceCase{
            "MultipleFourthUnticksTheFirstTicked", true, {3, 0, 1, 2}, {0, 1, 2}, 13, "11,12,13"},
        ChoiceCase{"MultipleUntickFallsBackToTheLatestLeft", true, {0, 1, 1}, {0}, 11, "11"},
        ChoiceCase{
            "MultipleUntickingAllLeavesNoSelection", true, {0, 1, 1, 0}, {}, std::nullopt, ""},
        ChoiceCase{"MultipleListsIdsInTickOrder", true, {4, 0, 2}, {0, 2, 4}, 13, "15,11,13"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ResetCase {
    const char* name;
    bool multiple;
    bool pictures;
    // Reports sent by reset itself; those from the taps before it are cleared first.
    std::size_t events;
};

void PrintTo(const ResetCase& test, std::ostream* out) {
    *out << test.name;
}

class QuizPointReset : public QuizPointTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(QuizPointReset, ClearsEveryTickAndReportsOnlyForMultipleText) {
    const ResetCase& test = GetParam();
    if (test.pictures) {
        makeImagesPage(question(3, test.multiple, true));
        images->list()->setY(images->list()->y());
        // The middle of the 640 wide stage, 100 below the list's top. The point has to land on a
        // tile, and the assertion after it stops the test if it does not.
        host->click(320, images->list()->y() + 100);
        ASSERT_TRUE(images->hasSelection());
        // The tap has just sent a report of its own, which must not be counted as one from reset.
        selects.clear();
        images->reset();
        EXPECT_FALSE(images->hasSelection());
        EXPECT_EQ(images->answers(), "");
        EXPECT_EQ(images->list()->points_mc->y(), 0) << "the list is back at its top";
    } else {
        makePage(question(3, test.multiple));
        tapRow(0);
        selects.clear();
        page->reset();
        EXPECT_TRUE(ticked().empty());
        EXPECT_FALSE(page->hasSelection());
    }
    EXPECT_EQ(selects.size(), test.events);
}

INSTANTIATE_TEST_SUITE_P(Pages, QuizPointReset,
                         ::testing::Values(ResetCase{"SingleChoiceSilently", false, false, 0},
                                           ResetCase{"MultipleChoiceWithAReport", true, false, 1},
                                           ResetCase{"PicturePageSilently", true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tap needs the press and the release on the same row. The shade follows the press alone, so it
// has to go away even when the release chooses nothing.
TEST_F(QuizPointTest, AReleaseOnAnotherRowDoesNothingButHidesTheShade) {
    makePage(question(3, false));
    const platform::Point from = labelCentre(0);
    const platform::Point to = labelCentre(2);
    host->pointerDown(from.x, from.y);
    EXPECT_TRUE(page->shadeShown(0));
    host->advance(50);
    host->pointerUp(to.x, to.y);
    EXPECT_FALSE(page->shadeShown(0));
    EXPECT_TRUE(ticked().empty());
    EXPECT_TRUE(selects.empty());

    // With the page inactive a complete tap on a row has no effect either.
    page->deactivate();
    tapRow(1);
    EXPECT_TRUE(ticked().empty()) << "an inactive page takes no taps";
}

TEST_F(QuizPointTest, AQuestionThatFitsKeepsItsGapsAndIsCentred) {
    makePage(question(3, false), false, 1136);
    EXPECT_DOUBLE_EQ(page->gapFactor(), 1);
    const double block = page->blockHeight();
    EXPECT_LE(block, 0.75 * 1136);
    // The start is cut to a whole number: a block of 501 in a frame of 1136 leaves 635, half of
    // that is 317.5, and the title starts at 317.
    EXPECT_EQ(page->titleStartY(), static_cast<int>((1136 - block) / 2));
    EXPECT_EQ(page->titleField()->y(), page->titleStartY());
}

struct FitCase {
    const char* name;
    int answers;
    // The height the page is resized to after it was laid out at 1136. A block may fill three
    // quarters of it, so 700 leaves room for 525.
    double frame;
};

void PrintTo(const FitCase& test, std::ostream* out) {
    *out << test.name;
}

class QuizPointFit : public QuizPointTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(QuizPointFit, GapsShrinkInTenthsAndLabelsKeepTheirSize) {
    const FitCase& test = GetParam();
    makePage(question(test.answers, true), false, 1136);
    // Measured before the resize, to show that the room is won from the gaps and not by making the
    // text smaller.
    const double labelHeight = platform::findChild(*page->rowView(0), "label_txt")->height();
    const double before = page->gapFactor();
    page->resize(test.frame);
    const double factor = page->gapFactor();
    EXPECT_LE(factor, before);
    EXPECT_GE(factor, 0) << "the factor stops at 0";
    // Ten times the factor must be a whole number, as 0.7 gives 7. The comparison allows for the
    // rounding of repeated steps of a tenth.
    EXPECT_DOUBLE_EQ(factor * 10, std::round(factor * 10)) << "whole tenths";
    EXPECT_DOUBLE_EQ(platform::findChild(*page->rowView(0), "label_txt")->height(), labelHeight);
    // At a factor of 0 no gap is left to take from, so the block may be taller than its share and
    // the limit is not checked.
    if (factor > 0) {
        EXPECT_LE(page->blockHeight(), 0.75 * test.frame) << "what is left fits";
    }
    // Rows stay stacked: each starts where the one before ends.
    for (std::size_t i = 1; i < page->rowCount(); ++i)
        EXPECT_GT(page->rowView(i)->y(), page->rowView(i - 1)->y());
}

INSTANTIATE_TEST_SUITE_P(Frames, QuizPointFit,
                         ::testing::Values(FitCase{"SlightlyTooTall", 6, 700},
                                           FitCase{"MuchTooTall", 8, 500},
                                           FitCase{"NeverFitsStopsAtZero", 30, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizPointTest, AQuestionThatNeverFitsEndsAtAGapFactorOfZero) {
    // Thirty rows would have to fit into 225 units, three quarters of 300. Here the frame is small
    // from the first layout on, not after a resize.
    makePage(question(30, false), false, 300);
    EXPECT_DOUBLE_EQ(page->gapFactor(), 0);
}

TEST_F(QuizPointTest, TheEntranceRaisesTheTitleThenTheRowsInTurn) {
    makePage(question(3, false));
    // The resting place is read before the entrance starts, because appear moves the rows below
    // it.
    const double rest = page->rowView(2)->y();
    page->appear(0);
    EXPECT_EQ(page->titleField()->alpha(), 0);
    EXPECT_GT(page->rowView(2)->y(), rest);
    // Half a second falls between the two starts: the first row has begun to show while the third
    // is still waiting.
    host->advance(500);
    EXPECT_GT(page->rowView(0)->alpha(), 0) << "the first row is in by 0.525 s";
    EXPECT_EQ(page->rowView(2)->alpha(), 0) << "the third waits until 0.575 s";
    // At 1.1 s in all, the title and the third row must be exactly where the layout put them, not
    // just near.
    host->advance(600);
    EXPECT_EQ(page->titleField()->y(), page->titleStartY());
    EXPECT_EQ(page->rowView(2)->y(), rest);
    EXPECT_EQ(page->rowView(2)->alpha(), 1);
}

TEST_F(QuizPointTest, TheBasePicturesModeLaysTilesThreeToARow) {
    makePage(question(5, false, true), true);
    ASSERT_EQ(page->rowCount(), 5u);
    const auto first = page->rowView(0);
    const double width = first->width();
    // Tiles fill a line of three before the next begins: tile 1 stands one width and one gap to
    // the right, and tile 3 is back at x 0 on the second line.
    EXPECT_EQ(page->rowView(1)->x(), width + QuizPoint::iDX);
    EXPECT_EQ(page->rowView(3)->x(), 0);
    EXPECT_GT(page->rowView(3)->y(), first->y());
    const platform::Rect grid = first->parent()->getBounds(*page);
    // 320 is half the stage's width, and one unit is allowed for positions rounded to whole units.
    EXPECT_NEAR(grid.x + grid.width / 2, 320, 1) << "the grid is centred";
}

TEST_F(QuizPointTest, PicturePagesAreMultipleAndTheirListEndsAboveNext) {
    // The record asks for a single choice on purpose, to show that the picture page overrides it.
    QuizQuestion record = question(4, false, true);
    makeImagesPage(record, 1000);
    EXPECT_TRUE(images->isMultiple()) << "whatever the record says";
    const auto& list = images->list();
    // The touch area runs from the list's top to 60 above the bottom of the page. A list at y 200
    // on a page of 1000 would get 740.
    EXPECT_DOUBLE_EQ(list->hit_mc->height(), 1000 - list->y() - 60);
    EXPECT_EQ(list->tiles().size(), 4u);
    // Tiles follow one another with a gap of one unit.
    EXPECT_EQ(list->tiles()[1]->y(), list->tiles()[0]->tileHeight() + 1);
}

TEST_F(QuizPointTest, PictureTilesToggleOnTapsAndNeverOnDrags) {
    makeImagesPage(question(4, true, true), 1136);
    const auto& list = images->list();
    auto tapTile = [&](int index) {
        // The position is worked out again for each tap, since the list may have moved in between.
        const platform::Point at = centreOf(*list->tiles()[index]);
        host->click(at.x, at.y);
    };

    tapTile(0);
    EXPECT_EQ(images->answers(), "11");
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].json("id").asInt(), 11);
    // The report also names the list as its source, besides the id of the tile.
    EXPECT_TRUE(selects[0].isFrom(list.get()));

    // A drag of 60 units that comes back onto the pressed tile does not toggle it.
    const platform::Point at = centreOf(*list->tiles()[0]);
    // The pointer is moved in steps with a frame of 16 ms between them, so the list sees the way
    // out and the way back. Press and release are on the same point, and only the path between
    // them tells this from a tap.
    host->pointerDown(at.x, at.y);
    host->advance(16);
    host->pointerMove(at.x, at.y - 60);
    host->advance(16);
    host->pointerMove(at.x, at.y);
    host->advance(16);
    host->pointerUp(at.x, at.y);
    // The wait leaves time for anything the release may have set going before the answers are read
    // again.
    host->advance(1200);
    EXPECT_EQ(images->answers(), "11");
    EXPECT_EQ(selects.size(), 1u);

    // The ticks are held by the list, so resetting it is enough to empty the page's answers.
    list->reset();
    EXPECT_EQ(images->answers(), "");
    tapTile(1);
    tapTile(1);
    EXPECT_EQ(images->answers(), "") << "a second tap unticks";
    EXPECT_FALSE(images->hasSelection());
}

TEST_F(QuizPointTest, AFourthPictureUnticksTheFirstAndATileWithoutAnAnswerNeverToggles) {
    // At half scale a page of 2200 takes up 1100 of the stage's 1136 units.
    makeImagesPage(question(4, true, true), 2200);
    // Half size, so every tile is on the stage.
    images->setScaleX(0.5);
    images->setScaleY(0.5);
    const auto& list = images->list();
    // Built straight from the design and added to the list by hand, so no answer is attached to
    // it. It goes below the last tile and becomes index 4.
    auto bare = platform::DesignLibrary::instance().build<Image>("quizImgPointLarge");
    bare->setY(list->tiles().back()->y() + bare->tileHeight() + 1);
    list->addItem(bare);
    // The bare tile is tapped first and must not take one of the three places. The others then
    // tick 11, 12 and 13, and 14 pushes out 11.
    for (int index : {4, 0, 1, 2, 3}) {
        const platform::Point at = centreOf(*list->tiles()[index]);
        host->click(at.x, at.y);
    }
    EXPECT_EQ(images->answers(), "12,13,14");
    EXPECT_EQ(list->ticked().size(), 3u);
    EXPECT_EQ(selects.size(), 4u) << "the tile without an answer reports nothing";
}

}  // namespace
