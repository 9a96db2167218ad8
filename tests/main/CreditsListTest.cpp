/*
 * Feeds records to Credits::initCredits() and follows the picture requests that result, using
 * served pictures with a fixed delay and a clock moved by ms(). A row keeps its picture's address
 * in `path` until the picture lands in `img_mc`, and that landing is what sends the next request.
 * requested() gives the requests so far in order, so the tests can tell a chain that waits from
 * one that skips or repeats a row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/Credits.h"
#include "platform/display/Clip.h"
#include "tests/main/MonumentPagesFixture.h"
#include "tests/support/CaseName.h"

// The credits and city lists: rows from monument records, their pictures fetched one after
// another (or all at once for a city), held while paused, and the found signs.

namespace {

using monumenttest::info;
using monumenttest::scene;
using Strings = std::vector<std::string>;

class CreditsList : public monumenttest::MonumentPagesFixture {
protected:
    // The base fixture must be set up before page() can build the list. Both selection events are
    // recorded from the start, so `reports` also shows when none was sent.
    void SetUp() override {
        MonumentPagesFixture::SetUp();
        credits = page<Credits>("Credits");
        ASSERT_TRUE(credits);
        record(*credits, {BMEvent::POINTS_SELECT, BMEvent::POINTS_SELECTED});
    }
    // Records c<first>..c<first + count - 1>, each picture served 30 ms after its request.
    std::vector<std::shared_ptr<ShownRecord>> monuments(int first, int count) {
        std::vector<std::shared_ptr<ShownRecord>> made;
        for (int id = first; id < first + count; ++id) {
            auto monument = std::make_shared<MonumentRecord>();
            monument->id = platform::JsonValue(id);
            // The short name serves as the picture's address and appears in the visible texts, so
            // a request can be matched to its row. Heights differ by record, 210 for c1 and 230
            // for c3, so cutting to the row is tested on several shapes.
            const std::string name = "c" + std::to_string(id);
            monument->info = info("Monument " + name, "Town", "", "Photo " + name,
                                  serve(name, *scene(320, 200 + 10 * id), 30));
            monument->credits = monument->info.credits;
            made.push_back(monument);
        }
        return made;
    }
    bool hasPicture(std::size_t row) const {
        auto holder = platform::child<platform::Container>(*credits->monuments.at(row), "img_mc");
        return holder && holder->numChildren() > 0;
    }
    // The found sign is a frame of the `pin_mc` clip, compared with Credits::FOUND and NOT_FOUND;
    // -1 tells that the row has no such clip.
    int sign(std::size_t row) const {
        auto pin = platform::child<platform::Clip>(*credits->monuments.at(row), "pin_mc");
        return pin ? pin->currentFrame() : -1;
    }
    std::shared_ptr<Credits> credits;
};

TEST_F(CreditsList, RowsShowTheNameAndCreditInCapitalsStackedByTheirBackgrounds) {
    credits->initCredits(monuments(1, 2));
    ASSERT_EQ(credits->monuments.size(), 2u);
    EXPECT_FALSE(credits->isEmpty());
    auto name = platform::child<platform::TextField>(*credits->monuments[1], "name_mc/txt_txt");
    auto credit = platform::child<platform::TextField>(*credits->monuments[1], "photo_mc/txt_txt");
    ASSERT_TRUE(name && credit);
    EXPECT_EQ(name->text(), "MONUMENT C2");
    EXPECT_EQ(credit->text(), "PHOTO C2");
    auto bg = platform::findChild(*credits->monuments[0], "bg_mc");
    // Stacking goes by the background's height, not the whole row's, so a picture that arrives
    // later cannot push the rows apart.
    EXPECT_DOUBLE_EQ(credits->monuments[1]->y(), bg->height() + Credits::DY);
    EXPECT_EQ(sign(0), Credits::NOT_FOUND) << "no found list: not found";
    EXPECT_EQ(credits->monuments[0]->path, monumenttest::kHost + std::string("c1"));
}

// A picture takes 30 ms, so c2 is asked for at about 30 and due at about 60. A step of 50
// therefore lets one picture land and stops before the next one does.
TEST_F(CreditsList, TheChainFetchesOnePictureAtATimeInListOrder) {
    credits->initCredits(monuments(1, 3));
    EXPECT_EQ(requested(), (Strings{"c1"})) << "the first at once";
    ms(50);
    EXPECT_EQ(requested(), (Strings{"c1", "c2"}));
    EXPECT_TRUE(hasPicture(0));
    EXPECT_TRUE(credits->monuments[0]->path.empty());
    ms(50);
    EXPECT_EQ(requested(), (Strings{"c1", "c2", "c3"}));
    ms(50);
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_TRUE(hasPicture(row)) << row;
    auto picture = platform::findChild(*credits->monuments[2], "img_mc");
    auto bg = platform::findChild(*credits->monuments[2], "bg_mc");
    EXPECT_DOUBLE_EQ(picture->width(), bg->width()) << "cut to the row's background";
    EXPECT_DOUBLE_EQ(picture->height(), bg->height());
    ASSERT_TRUE(credits->records()[2]->image);
    // The record keeps a picture in screen pixels: the row's width times the list's scale, with
    // the fraction dropped.
    EXPECT_EQ(credits->records()[2]->image->pixelData()->width(),
              static_cast<int>(credits->monuments[2]->width() * credits->list_mc->scaleX()));
}

// Pausing stops the next request, not the one under way. Since the picture landed during the
// pause, no later arrival would restart the chain, so resuming has to send the next request
// itself.
TEST_F(CreditsList, PausedWhileWaitingThenResumedAfterThePictureCameAsksForTheNextRow) {
    credits->initCredits(monuments(1, 3));
    credits->paused(true);
    ms(100);
    EXPECT_TRUE(hasPicture(0)) << "the awaited picture still lands";
    EXPECT_EQ(requested(), (Strings{"c1"})) << "the chain holds";
    credits->paused(false);
    EXPECT_EQ(requested(), (Strings{"c1", "c2"})) << "at once on resuming";
    ms(100);
    ms(100);
    EXPECT_EQ(requested(), (Strings{"c1", "c2", "c3"}));
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_TRUE(hasPicture(row)) << "no row left without its picture: " << row;
}

// Here the picture is still on its way when the pause ends. A request sent on resuming would run
// beside it and break the one at a time rule.
TEST_F(CreditsList, ResumingWhileAPictureIsAwaitedWaitsForIt) {
    credits->initCredits(monuments(1, 2));
    credits->paused(true);
    credits->paused(false);
    EXPECT_EQ(requested(), (Strings{"c1"}));
    ms(100);
    EXPECT_EQ(requested(), (Strings{"c1", "c2"}));
}

// The new list arrives while c2 is still on its way. The old chain is dropped, so c3 is never
// requested, and the late c2 must neither fill a new row nor move the new chain on.
TEST_F(CreditsList, ASecondListFetchesItsFirstRowAtOnceAndGoesOnFromItsSecond) {
    credits->initCredits(monuments(1, 3));
    ms(50);
    EXPECT_EQ(requested(), (Strings{"c1", "c2"}));
    credits->initCredits(monuments(11, 3));
    EXPECT_EQ(requested(), (Strings{"c1", "c2", "c11"}));
    ms(200);
    EXPECT_EQ(requested(), (Strings{"c1", "c2", "c11", "c12", "c13"}));
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_TRUE(hasPicture(row)) << row;
}

TEST_F(CreditsList, RowsWithoutAPictureDoNotStallTheChain) {
    // Rows 1 and 3 of five have no picture: the chain passes over them, first row included.
    auto records = monuments(1, 5);
    records[0]->info.imagePath.clear();
    records[2]->info.imagePath.clear();
    credits->initCredits(records);
    EXPECT_EQ(requested(), (Strings{"c2"})) << "the first row with a picture at once";
    ms(50);
    EXPECT_EQ(requested(), (Strings{"c2", "c4"}));
    ms(50);
    ms(50);
    EXPECT_EQ(requested(), (Strings{"c2", "c4", "c5"}));
    for (std::size_t row : {1u, 3u, 4u})
        EXPECT_TRUE(hasPicture(row)) << row;
}

TEST_F(CreditsList, ACityListAsksForEveryPictureAtOnce) {
    // The row's look is chosen before initCredits(), which builds the rows. In that call nullopt
    // stands for no found list, and the last argument turns the chain off.
    credits->pointClass("cityPoint");
    credits->initCredits(monuments(1, 3), std::nullopt, true);
    EXPECT_EQ(requested(), (Strings{"c1", "c2", "c3"}));
    ms(100);
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_TRUE(hasPicture(row)) << row;
    auto bg = platform::findChild(*credits->monuments[0], "bg_mc");
    EXPECT_DOUBLE_EQ(bg->height(), 180) << "the city row's look";
}

// The found list goes by position, but findPin() takes a record's id: 2 is the second row, at
// index 1.
TEST_F(CreditsList, FoundSignsFollowTheFoundListAndFindPin) {
    credits->pointClass("cityPoint");
    credits->initCredits(monuments(1, 2), std::vector<bool>{true, false}, true);
    EXPECT_EQ(sign(0), Credits::FOUND);
    EXPECT_EQ(sign(1), Credits::NOT_FOUND);
    credits->findPin(99);
    EXPECT_EQ(sign(1), Credits::NOT_FOUND) << "an unknown id does nothing";
    credits->findPin(2);
    EXPECT_EQ(sign(1), Credits::FOUND);
}

// Filling the list first shows that the old rows leave the display as well as the vector.
TEST_F(CreditsList, AnEmptyRecordListIsAnEmptyList) {
    credits->initCredits(monuments(1, 2));
    credits->initCredits(std::vector<std::shared_ptr<MonumentRecord>>{});
    EXPECT_TRUE(credits->isEmpty());
    EXPECT_TRUE(credits->monuments.empty());
    EXPECT_EQ(credits->list_mc->numChildren(), 0u);
}

// At 50 ms the first picture is in and the second is due at about 60. The 5 ms click ends before
// that, so it meets a row still without its picture.
TEST_F(CreditsList, OnlyARowWhosePictureCameCanBeChosen) {
    credits->initCredits(monuments(1, 2));
    ms(50);
    const auto first = platform::findChild(*credits->monuments[0], "bg_mc");
    const auto second = platform::findChild(*credits->monuments[1], "bg_mc");
    // A short tap, before the second picture can come.
    const platform::Point middle = centreOf(*second);
    host->click(middle.x, middle.y, 5);
    EXPECT_TRUE(reports.empty()) << "its picture is still on its way";
    tap(*first);
    ASSERT_EQ(reportTypes(), (Strings{"point-select", "point-selected"}));
    // get() returns a pointer to the stored value, so both the entry and the record it holds are
    // checked before use.
    const auto* chosen = reports[1].params.get<std::shared_ptr<ShownRecord>>("obj");
    ASSERT_TRUE(chosen && *chosen);
    EXPECT_EQ(*chosen, credits->records()[0]);
    EXPECT_TRUE(reports[1].params.get<std::shared_ptr<platform::Bitmap>>("bmp"));
}

}  // namespace
