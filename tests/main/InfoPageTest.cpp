/*
 * Feeds monument records to an Info page and checks its texts, the place of the text block and
 * which of its three layers is shown. A picture can be handed in, taken from the ImagesLoader
 * cache, or awaited by address, and the block moves under it as soon as it is there. The gap
 * between picture and block is the static Info::iDY, shared by every page, so the fixture puts it
 * back after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/Info.h"
#include "main/InfoLX.h"
#include "tests/main/MonumentPagesFixture.h"
#include "tests/support/CaseName.h"

// The monument information page: texts, the picture at once or when it comes, the loading sign.

namespace {

using monumenttest::info;
using monumenttest::scene;

class InfoPage : public monumenttest::MonumentPagesFixture {
protected:
    void SetUp() override {
        MonumentPagesFixture::SetUp();
        infoPage = page<Info>("Info");
        ASSERT_TRUE(infoPage);
        ASSERT_TRUE(infoPage->info_mc && infoPage->name_txt && infoPage->info_txt);
    }
    void TearDown() override {
        // Building an InfoLX sets this static to 0. Without the reset, later tests in the same
        // process would measure the block without its gap.
        Info::iDY = 10;
        MonumentPagesFixture::TearDown();
    }
    // Makes a fresh record for each call. The page keeps the pointer, so a test that holds on to
    // it can change the texts and hand in the same record again.
    static std::shared_ptr<MonumentRecord> monument(int id, MonumentInfo about) {
        auto made = std::make_shared<MonumentRecord>();
        made->id = platform::JsonValue(id);
        made->info = std::move(about);
        return made;
    }
    double blockY() const { return infoPage->info_mc->y(); }
    std::shared_ptr<Info> infoPage;
};

TEST_F(InfoPage, EmptyUntilTheFirstRecordThenTheTextsAsTheyAreMeant) {
    EXPECT_TRUE(infoPage->isEmpty());
    EXPECT_TRUE(shown(infoPage->empty_mc));
    EXPECT_FALSE(shown(infoPage->points_mc));
    auto record = monument(1, info("Pantheon", "Rome", "", "Photo: A. Lens"));
    // The tags must vanish from the shown text while the words between them stay.
    record->info.info = "<p>A temple of <b>all</b> gods, later a church.</p>";
    infoPage->setInfo(record);
    EXPECT_FALSE(infoPage->isEmpty());
    EXPECT_EQ(infoPage->name_txt->text(), "PANTHEON");
    EXPECT_EQ(infoPage->location_txt->text(), "Rome") << "location when location2 is empty";
    EXPECT_EQ(infoPage->credits_txt->text(), "Photo: A. Lens");
    EXPECT_EQ(infoPage->info_txt->text(), "A temple of all gods, later a church.");
    EXPECT_DOUBLE_EQ(infoPage->hline_mc->y(),
                     infoPage->info_txt->y() + infoPage->info_txt->height() + Info::HLINE_GAP);
    EXPECT_TRUE(infoPage->info_mc->bitmapCache().has_value()) << "drawn as a cached bitmap";
    EXPECT_FALSE(shown(infoPage->empty_mc));
    EXPECT_TRUE(shown(infoPage->points_mc));

    record->info.location2 = "Piazza della Rotonda";
    // The same record object comes in again with a changed field, so setInfo has to read it anew
    // and may not return early on an equal pointer.
    infoPage->setInfo(record);
    EXPECT_EQ(infoPage->location_txt->text(), "Piazza della Rotonda");
}

TEST_F(InfoPage, ALongDescriptionGrowsItsFieldAndTheRuleFollows) {
    auto record = monument(2, info("Colosseum", "Rome"));
    record->info.info = "Short.";
    infoPage->setInfo(record);
    const double shortHeight = infoPage->info_txt->height();
    std::string longer;
    for (int at = 0; at < 30; ++at)
        longer += "The amphitheatre held tens of thousands of spectators. ";
    record->info.info = longer;
    infoPage->setInfo(record);
    // The field's height follows its text, and the rule's position is derived from that height, so
    // both must be updated on every setInfo.
    EXPECT_GT(infoPage->info_txt->height(), shortHeight * 5);
    EXPECT_DOUBLE_EQ(infoPage->hline_mc->y(),
                     infoPage->info_txt->y() + infoPage->info_txt->height() + Info::HLINE_GAP);
}

TEST_F(InfoPage, AGivenPictureIsOnTopWithTheTextsUnderIt) {
    auto picture = std::make_shared<platform::Bitmap>(scene(640, 400));
    infoPage->setInfo(monument(3, info("Arch", "Paris")), picture);
    EXPECT_EQ(infoPage->picture(), picture);
    EXPECT_EQ(picture->parent(), infoPage->points_mc.get());
    EXPECT_EQ(infoPage->points_mc->getChildIndex(*picture), 0u) << "beneath the text block";
    // With iDY at 10 the block starts at 410, just below the 400 high picture.
    EXPECT_DOUBLE_EQ(blockY(), 400 + Info::iDY);
    EXPECT_TRUE(infoPage->awaitedUrl().empty());
}

TEST_F(InfoPage, ACachedUrlShowsThePictureAtOnce) {
    const std::string url = serve("cached.png", *scene(320, 240));
    // Loading the picture beforehand fills the cache. The later setInfo can then show it without
    // any time passing.
    ImagesLoader::loadImage(url);
    ms(100);
    ASSERT_TRUE(ImagesLoader::isLoaded(url));
    auto record = monument(4, info("Tower", "Pisa"));
    infoPage->setInfo(record, nullptr, url);
    ASSERT_TRUE(infoPage->picture()) << "within the call";
    // The 320 by 240 picture is doubled to the page width of 640, which makes it 480 high and puts
    // the block at 490 when iDY is 10.
    EXPECT_EQ(infoPage->picture()->pixelData()->width(), 640) << "scaled to the page";
    EXPECT_EQ(record->image, infoPage->picture()) << "kept on the record for later";
    EXPECT_DOUBLE_EQ(blockY(), 480 + Info::iDY);
    EXPECT_TRUE(infoPage->awaitedUrl().empty());
}

TEST_F(InfoPage, AnUncachedUrlShowsTheTextsFirstThenThePictureWithTheBlockUnderIt) {
    const std::string url = serve("later.png", *scene(640, 300), 50);
    infoPage->setInfo(monument(5, info("Bridge", "Prague")), nullptr, url);
    EXPECT_EQ(infoPage->name_txt->text(), "BRIDGE");
    EXPECT_FALSE(infoPage->picture());
    // While the address is awaited the texts are already up, and the page remembers which picture
    // it is waiting for.
    EXPECT_EQ(infoPage->awaitedUrl(), url);
    const double before = blockY();
    ms(150);
    ASSERT_TRUE(infoPage->picture());
    EXPECT_DOUBLE_EQ(blockY(), 300 + Info::iDY);
    EXPECT_NE(blockY(), before);
    EXPECT_EQ(infoPage->name_txt->text(), "BRIDGE");
}

TEST_F(InfoPage, APictureNoLongerAwaitedChangesNothing) {
    const std::string stale = serve("stale.png", *scene(640, 500), 50);
    infoPage->setInfo(monument(6, info("Old", "Here")), nullptr, stale);
    auto other = monument(7, info("New", "There"));
    // Giving a new record without an address ends the wait for the old picture. When that answer
    // arrives, it must touch neither the page nor the new record.
    infoPage->setInfo(other);
    const double block = blockY();
    ms(150);
    EXPECT_FALSE(infoPage->picture());
    EXPECT_FALSE(other->image);
    EXPECT_EQ(infoPage->record(), other);
    EXPECT_EQ(infoPage->name_txt->text(), "NEW");
    EXPECT_DOUBLE_EQ(blockY(), block);
}

TEST_F(InfoPage, AFailedPictureLeavesTheTexts) {
    const std::string url = serve("gone.png", *scene(4, 4), 0, 500);
    infoPage->setInfo(monument(8, info("Gate", "Berlin")), nullptr, url);
    ms(100);
    EXPECT_FALSE(infoPage->picture());
    // A failure ends the wait just as a picture does; otherwise the page would go on expecting an
    // answer that has already come.
    EXPECT_TRUE(infoPage->awaitedUrl().empty());
    EXPECT_EQ(infoPage->name_txt->text(), "GATE");
}

TEST_F(InfoPage, ThePreloaderHidesTheContentUntilTheNextRecord) {
    infoPage->showPreloader();
    // The loading state does not count as empty, although no record has been set yet. Of the
    // empty, loading and content layers, only the loading one is visible.
    EXPECT_FALSE(infoPage->isEmpty());
    EXPECT_TRUE(shown(infoPage->loading_mc));
    EXPECT_FALSE(shown(infoPage->empty_mc));
    EXPECT_FALSE(shown(infoPage->points_mc));
    infoPage->setInfo(monument(9, info("Dome", "Florence")));
    EXPECT_FALSE(shown(infoPage->loading_mc));
    EXPECT_TRUE(shown(infoPage->points_mc));
}

TEST_F(InfoPage, TheBlackVariantDropsTheGapForEveryInformationPage) {
    // Merely building the black page changes iDY for all pages. The plain page was built earlier,
    // yet its block now sits at 200 + 0.
    auto black = page<InfoLX>("InfoLX");
    ASSERT_TRUE(black);
    EXPECT_DOUBLE_EQ(Info::iDY, 0);
    auto picture = std::make_shared<platform::Bitmap>(scene(640, 200));
    infoPage->setInfo(monument(10, info("Arch", "Paris")), picture);
    EXPECT_DOUBLE_EQ(blockY(), 200) << "the first page too";
}

}  // namespace
