/*
 * Drives the older controller from its start-up to its pages and checks where it ends up. A test
 * usually calls start(), waits through the splash with toFirstScreen(), then presses on the stage,
 * calls a handler or dispatches an event, and lets the slide end with settle() before it reads
 * hscroll(). Photos for the start-up tests must be in the store before start(), since the
 * controller reads them while it opens. State that a slide changes, such as the home's choice, has
 * to be set after the slide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/Credits.h"
#include "main/DBConnector.h"
#include "main/Gallery.h"
#include "main/How.h"
#include "main/Info.h"
#include "main/PhotoMenu.h"
#include "main/RightMenu.h"
#include "main/Welcome.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/pixels/Base64.h"
#include "platform/pixels/JpegEncoder.h"
#include "tests/main/OlderGuideFixture.h"
#include "tests/support/CaseName.h"

// The base controller built from its own design, on the virtual clock: the older start-up,
// swipes, openers and the handlers that need only the bars and the bubble.

using oldertest::OlderGuideFixture;

namespace {

// One row for the store. The id is repeated inside the match JSON, as in 11 and "id":11.
struct Stored {
    std::string id;
    std::string base64;
    std::string match;
};

// A small JPEG of one colour, as the store keeps it (Base64).
std::string storedPicture(std::uint32_t colour) {
    // JPEG has no alpha channel, so the pixels are made opaque.
    auto pixels = platform::PixelData::create(96, 60, platform::Transparency::Opaque, colour);
    return platform::Base64::encode(platform::JpegEncoder::encode(*pixels, 80));
}

const std::vector<Stored>& threePhotos() {
    // Built on the first call and kept, so the three pictures are encoded once in the process.
    static const std::vector<Stored> rows{
        {"11", storedPicture(0xFFB04020), R"({"id":11,"name":"Arch","location":"Rome"})"},
        {"12", storedPicture(0xFF2050B0), R"({"id":12,"name":"Bridge","location":"Prague"})"},
        {"13", storedPicture(0xFF30A040), R"({"id":13,"name":"Column","location":"Paris"})"}};
    return rows;
}

class OlderGuideTest : public OlderGuideFixture {
protected:
    // Photos kept by an earlier run, in the store file the controller opens.
    void storeEarlier(const std::vector<Stored>& rows) {
        // A connector of its own that ends with this method, before the test starts the
        // controller. Only the host is needed for the refreshes, so this works while guide is
        // still null.
        DBConnector earlier;
        earlier.connect();
        // The wait is bounded, so a store that never finishes leads to a failed check below and
        // not to an endless loop.
        for (int number = 0; number < 5 && earlier.busy(); ++number)
            refresh();
        for (const Stored& row : rows)
            earlier.insert(row.id, row.base64, row.match);
        for (int number = 0; number < 20 && earlier.busy(); ++number)
            refresh();
        // Proves that the rows have arrived before a controller relies on them.
        ASSERT_EQ(earlier.dataSize(), rows.size());
    }
    // Refreshes until the store has answered and the start-up has begun.
    void untilStoreAnswers() {
        // There are two ways out: with photos the decoding starts, and with an empty store the
        // cover shows directly. Waiting for only one of them would use up the 20 refreshes in the
        // other case.
        for (int number = 0; number < 20 && !guide->decodingRuns() && !guide->cover()->visible();
             ++number)
            refresh();
    }
    // A monument with a picture of its own, as the lists hold them.
    static std::shared_ptr<PhotoRecord> photo(const std::string& id, const std::string& name) {
        // The id is held as a JSON string here, while monument() below holds it as a number.
        auto record = std::make_shared<PhotoRecord>();
        record->id = platform::JsonValue(id);
        record->info.name = name;
        record->info.location = "Rome";
        record->image = std::make_shared<platform::Bitmap>(
            platform::PixelData::create(64, 40, platform::Transparency::Opaque, 0xFF808080));
        return record;
    }
    // Through the splash to the first screen.
    void toFirstScreen() {
        untilStoreAnswers();
        // Long enough for the cover to give way to the home when the store is empty. The check
        // stops a test from going on from some other page.
        host.advance(2000);
        ASSERT_EQ(guide->hscroll(), Main::OLDER_HOME);
    }
};

}  // namespace

TEST_F(OlderGuideTest, ThreeStoredPhotosAreCountedOnRefreshes5_10_15AndTheCoverComesOn19) {
    storeEarlier(threePhotos());
    start();
    untilStoreAnswers();
    ASSERT_TRUE(guide->decodingRuns());
    EXPECT_EQ(guide->decodingLabel(), "0/3");
    auto label = platform::child<platform::TextField>(*guide->loadingPreloader(), "label_txt");
    ASSERT_TRUE(label);
    EXPECT_TRUE(guide->loadingPreloader()->visible());
    // Pairs of refresh number and new text, added only when the text changes, so the list shows
    // both the order and the moment of each count.
    std::vector<std::pair<int, std::string>> labels;
    int coverAt = 0;
    for (int number = 1; number <= 25; ++number) {
        const std::string before = label->text();
        refresh();
        if (label->text() != before) labels.emplace_back(number, label->text());
        // Refreshes are numbered from 1, so 0 can mean "not seen yet" and only the first sighting
        // is kept.
        if (!coverAt && guide->cover()->visible()) coverAt = number;
    }
    // Each photo takes five refreshes: 5, 10 and 15 for three photos. The cover follows four
    // refreshes after the last count, on 19.
    EXPECT_EQ(labels,
              (std::vector<std::pair<int, std::string>>{{5, "1/3"}, {10, "2/3"}, {15, "3/3"}}));
    EXPECT_EQ(coverAt, 19);
    EXPECT_FALSE(guide->loadingPreloader()) << "the preloader is gone once the cover shows";
    // The photo list has the three, decoded into rows in their stored order.
    auto photos = page<Gallery>("gallery_mc");
    EXPECT_EQ(photos->ids, (std::vector<std::string>{"11", "12", "13"}));
    // The rows are built over later refreshes, after the ids are known, so the test waits for
    // them, 30 refreshes at most.
    for (int number = 0; number < 30 && photos->monuments.size() < 3; ++number)
        refresh();
    ASSERT_EQ(photos->monuments.size(), 3u);
    EXPECT_EQ(photos->monuments[1]->record->info.name, "Bridge");
    // Rows are stacked downwards, so an earlier photo has the smaller y.
    EXPECT_LT(photos->monuments[0]->y(), photos->monuments[1]->y());
    EXPECT_FALSE(photos->isEmpty());
}

TEST_F(OlderGuideTest, AnEmptyStoreGoesStraightToTheCoverThenHome) {
    start();
    untilStoreAnswers();
    EXPECT_FALSE(guide->decodingRuns());
    EXPECT_TRUE(guide->cover()->visible());
    EXPECT_FALSE(guide->loadingPreloader());
    host.advance(2000);
    EXPECT_EQ(guide->hscroll(), Main::OLDER_HOME);
    EXPECT_TRUE(home().visible());
    EXPECT_TRUE(guide->bottomBar()->visible());
    // The history holds page numbers as text; "0" is the home.
    EXPECT_EQ(guide->history(), (std::vector<std::string>{"0"}));
    // A first launch is greeted.
    EXPECT_TRUE(guide->bubble()->visible());
    EXPECT_EQ(guide->bubble()->state(), Welcome::WELCOME);
}

namespace {
// What lies under the press.
enum class PressOn { Page, Bubble, SidePanel };
// One swipe: the page it starts on, the signed distance in stage units (negative is to the left),
// the page expected afterwards, and what the press lands on.
struct SwipeCase {
    std::string name;
    int from;
    double dx;
    int page;
    PressOn on = PressOn::Page;
};
class OlderGuideSwipes : public OlderGuideTest, public ::testing::WithParamInterface<SwipeCase> {};
}  // namespace

TEST_P(OlderGuideSwipes, OnlyAThirtyPercentSwipeSlides) {
    start();
    toFirstScreen();
    // The first launch leaves the greeting open. It is put away so that each case decides for
    // itself whether a bubble lies under the press.
    guide->bubble()->hideMe();
    settle();
    // toFirstScreen() already ends on the home, so only other pages need a slide.
    if (GetParam().from != Main::OLDER_HOME) show(GetParam().from);
    // From x = 400 a swipe of 192 ends at 208 or 592, so both ends stay on the 640 wide stage.
    double fromX = 400;
    double fromY = 600;
    if (GetParam().on == PressOn::Bubble) {
        guide->bubble()->setState(Welcome::NOT_FOUND);
        guide->bubble()->showMe();
        settle();
    } else if (GetParam().on == PressOn::SidePanel) {
        auto panel = page<RightMenu>("right_mc");
        panel->showMe();
        settle();
        auto tab = platform::findChild(*panel, "icon_btn");
        ASSERT_TRUE(tab);
        // The bounds are asked for in the stage's coordinates, because the host's pointer calls
        // take stage positions. The press goes to the middle of the tab.
        const platform::Rect bounds = tab->getBounds(host.stage());
        fromX = bounds.x + bounds.width / 2;
        fromY = bounds.y + bounds.height / 2;
        // Makes sure the point really hits the panel; otherwise the case would pass or fail for a
        // press on the page.
        ASSERT_TRUE(panel->touchTargetAt({fromX, fromY}));
    }
    host.pointerDown(fromX, fromY);
    host.pointerUp(fromX + GetParam().dx, fromY);
    settle();
    EXPECT_EQ(guide->hscroll(), GetParam().page);
}

// The stage is 640 wide, so 25 percent is 160 and 30 percent is 192. Exactly 30 percent already
// counts as a swipe. The map case uses the full 192 and still stays on page 1.
INSTANTIATE_TEST_SUITE_P(
    Swipes, OlderGuideSwipes,
    ::testing::Values(SwipeCase{"25 percent to the left changes nothing", 0, -160, 0},
                      SwipeCase{"30 percent to the left slides to the map", 0, -192, 1},
                      SwipeCase{"on the map a press drags the map instead", 1, 192, 1},
                      SwipeCase{"25 percent to the right changes nothing", 1, 160, 1},
                      SwipeCase{"30 percent over the bubble changes nothing", 0, -192, 0,
                                PressOn::Bubble},
                      SwipeCase{"30 percent from the side panel changes nothing", 0, -192, 0,
                                PressOn::SidePanel}),
    testsupport::CaseName());

TEST_F(OlderGuideTest, CreditsWithAnEmptyListShowTheCreditsErrorAndStay) {
    start();
    toFirstScreen();
    // The error depends on the list being empty, so that is checked first.
    ASSERT_TRUE(page<Credits>("credits_mc")->isEmpty());
    guide->listClick(nullptr, "credits");
    EXPECT_EQ(guide->bubble()->state(), Welcome::CREDITS_ERROR);
    EXPECT_TRUE(guide->bubble()->visible());
    // The bubble shows at once. The page is read only after the time a slide would take, which
    // proves that none was started.
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_HOME);
}

TEST_F(OlderGuideTest, TheMenuCodesOpenTheirPagesAndLogoutEndsTheProgram) {
    start();
    toFirstScreen();
    guide->listClick(nullptr, "map");
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_MAP);
    // The credits need at least one record before their menu code opens the page; with an empty
    // list the code leads to the error bubble.
    page<Credits>("credits_mc")
        ->initCredits(std::vector<std::shared_ptr<ShownRecord>>{photo("11", "Arch")});
    guide->listClick(nullptr, "credits");
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_CREDITS);
    guide->listClick(nullptr, "home");
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_HOME);
    guide->listClick(nullptr, "logout");
    EXPECT_EQ(guide->quits, 1);
}

TEST_F(OlderGuideTest, ThePhotoMenuCodeWithNoPhotosShowsTheNoPhotosBubble) {
    start();
    toFirstScreen();
    // Makes sure that the bubble comes from an empty photo list.
    ASSERT_TRUE(page<Gallery>("gallery_mc")->isEmpty());
    guide->listClick(nullptr, "my-monu");
    EXPECT_EQ(guide->bubble()->state(), Welcome::NO_PHOTOS);
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_HOME);
}

// Follows the three ways back from the info page: to the map while there are no photos, to the
// photos once there is one, and to the home when the home's choice is set, whatever the photo list
// holds.
TEST_F(OlderGuideTest, BackFromTheInfoPageGoesHomeOnlyAfterTheSidePanelsVisit) {
    start();
    toFirstScreen();
    page<Info>("info_mc")->setInfo(photo("11", "Arch"));
    show(Main::OLDER_INFO);
    guide->backClick();
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_MAP) << "no photos yet: back from info opens the map";
    page<Gallery>("gallery_mc")->addPoint(photo("11", "Arch"));
    show(Main::OLDER_INFO);
    guide->backClick();
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_PHOTOS) << "back from info returns to the photos";
    show(Main::OLDER_INFO);
    // Set after show(), because a slide calls moreReset(), which clears it. Set earlier, it would
    // be lost and back would lead to the photos.
    home().more = true;
    guide->backClick();
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_HOME);
    // Going back to the home also empties the history, so not even the entry "0" is left.
    EXPECT_TRUE(guide->history().empty());
}

TEST_F(OlderGuideTest, EverySlideResetsTheHomesChoiceAndSetsTheBarButtons) {
    start();
    toFirstScreen();
    // The count is compared with its value at this point, since the start-up may have added resets
    // of its own.
    const int before = home().resets;
    show(Main::OLDER_MAP);
    EXPECT_EQ(home().resets, before + 1);
    EXPECT_FALSE(guide->bottomBar()->myButtonEnabled());
    EXPECT_TRUE(guide->bottomBar()->infoButtonEnabled());
    // On the map the info button is the enabled one, and pressing it leads to the home. There the
    // two buttons change places.
    guide->infoClick();
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_HOME);
    EXPECT_TRUE(guide->bottomBar()->myButtonEnabled());
    EXPECT_FALSE(guide->bottomBar()->infoButtonEnabled());
}

TEST_F(OlderGuideTest, TheFoundBubbleOpensTheInfoPageOnceTapped) {
    start();
    toFirstScreen();
    page<Info>("info_mc")->showPreloader();
    guide->bubble()->setState(Welcome::FOUND);
    guide->bubble()->showMe();
    // The event stands in for the tap that closes the bubble. The state FOUND is what makes the
    // controller go on to the info page.
    guide->bubble()->dispatchEvent(std::string(BMEvent::BUBBLE_CLOSE));
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_INFO);
    // No picture was added in this test, so opening the page must leave this value null.
    EXPECT_TRUE(guide->lastAddedImageObj().isNull());
}

TEST_F(OlderGuideTest, TheSlideshowsCloseKeepsOrDropsTheLastHistoryEntry) {
    start();
    toFirstScreen();
    auto how = page<How>("how_mc");
    guide->listClick(nullptr, "how");
    EXPECT_TRUE(how->visible());
    EXPECT_EQ(how->portion(), 0);
    // The slideshow adds "how" to the history although it is not a page with a number.
    EXPECT_EQ(guide->history(), (std::vector<std::string>{"0", "how"}));
    BMParams back;
    back.set("backHistory", true);
    // With backHistory set, the last entry is dropped: "0", "how" becomes "0".
    guide->howClosed(back);
    EXPECT_EQ(guide->history(), (std::vector<std::string>{"0"}));
    BMParams stay;
    stay.set("backHistory", false);
    // Without it nothing is dropped and "0" is added, so the history grows from one entry to two.
    guide->howClosed(stay);
    EXPECT_EQ(guide->history(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(OlderGuideTest, TheLayoutPutsThePagesUnderTheTopBarAndTracesToTheEnd) {
    start();
    // The bar is scaled, so its height on the stage is the design height times the scale. The
    // pages have to start exactly there.
    const double topHeight = guide->top()->barHeight() * guide->top()->scaleY();
    EXPECT_GT(topHeight, 0);
    for (const char* name : {"gallery_mc", "info_mc", "credits_mc", "city_mc"})
        EXPECT_DOUBLE_EQ(guide->slot(name)->y(), topHeight) << name;
    // The bar's lower edge meets the bottom of the 1136 high stage.
    EXPECT_DOUBLE_EQ(guide->bottomBar()->startY() + guide->bottomBar()->actualHeight(), 1136);
    EXPECT_EQ(guide->currentSize().scale, 1);
    guide->traceStr("first");
    guide->traceStr("second");
    auto trace = platform::child<platform::TextField>(*guide, "trace_txt");
    ASSERT_TRUE(trace);
    // Each call adds its text and a line break after what is already there.
    EXPECT_EQ(trace->text(), "first\nsecond\n");
    // The trace must not take touches meant for what lies under it.
    EXPECT_FALSE(trace->touchable());
}

namespace {
std::shared_ptr<MonumentRecord> monument(int id, const std::string& name,
                                         const std::string& location) {
    auto record = std::make_shared<MonumentRecord>();
    record->id = platform::JsonValue(id);
    record->info.id = record->id;
    record->info.name = name;
    record->info.location = location;
    return record;
}
}  // namespace

TEST_F(OlderGuideTest, APinOfTwoMonumentsOpensTheCityListTitledInCapitals) {
    start();
    toFirstScreen();
    guide->bubble()->hideMe();
    BMParams pin;
    const std::vector<std::shared_ptr<MonumentRecord>> both{monument(11, "Arch", "Rome"),
                                                            monument(12, "Forum", "Rome")};
    pin.set("id", platform::JsonValue(11));
    pin.setAny("obj", both[0]);
    // The number of records in this list decides what opens: two lead to the city list, and a
    // single one goes straight to the info page.
    pin.setAny("arr", both);
    pin.set("title", "Rome");
    // Goes with "arr" by position, so Arch is found and Forum is not. The signs of rows 0 and 1
    // are checked against this below.
    pin.setAny("found", std::vector<bool>{true, false});
    guide->mapPinSelect(pin);
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_CITY);
    EXPECT_EQ(guide->top()->titleText(), "ROME");
    auto city = page<Credits>("city_mc");
    ASSERT_EQ(city->records().size(), 2u);
    EXPECT_EQ(city->records()[1]->info.name, "Forum");
    // Reads the frame of the sign in a row, and gives 0 when the row has no such clip instead of
    // reading through null.
    auto sign = [&](int row) {
        auto clip = platform::child<platform::Clip>(*city->monuments[row], "pin_mc");
        return clip ? clip->currentFrame() : 0;
    };
    EXPECT_EQ(sign(0), Credits::FOUND);
    EXPECT_EQ(sign(1), Credits::NOT_FOUND);
    // Back from the city list returns to the map.
    guide->backClick();
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_MAP);
}

TEST_F(OlderGuideTest, APinOfOneMonumentOpensItsInfoPage) {
    start();
    toFirstScreen();
    BMParams pin;
    auto arch = monument(11, "Arch", "Rome");
    pin.setAny("obj", arch);
    // One record, and no "found" list: the city list, which would need it for its signs, is not
    // opened.
    pin.setAny("arr", std::vector<std::shared_ptr<MonumentRecord>>{arch});
    pin.set("title", "Rome");
    guide->mapPinSelect(pin);
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_INFO);
    // Compares pointers, so the page must hold the very record that the pin carried and not an
    // equal one.
    EXPECT_EQ(page<Info>("info_mc")->record(), arch);
}

TEST_F(OlderGuideTest, TheSidePanelOffersTheHomesExtraInfoOnlyOnTheHome) {
    start();
    toFirstScreen();
    auto panel = page<RightMenu>("right_mc");
    // The home has no record yet, so hasAdditionalInfo() is false and the panel has nothing to
    // offer.
    guide->homeInfoLoaded();
    EXPECT_FALSE(panel->showed()) << "a home without extra info";
    auto arch = monument(11, "Arch", "Rome");
    // With a record set, hasAdditionalInfo() turns true, and the same call now opens the panel.
    home().record = arch;
    guide->homeInfoLoaded();
    EXPECT_TRUE(panel->showed());
    show(Main::OLDER_MAP);
    EXPECT_FALSE(panel->showed());
    guide->goHome();
    settle();
    EXPECT_TRUE(panel->showed()) << "every slide to the home shows it again";

    BMParams visit;
    visit.set("code", "visit");
    guide->rightPointSelect(visit);
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_INFO);
    EXPECT_EQ(page<Info>("info_mc")->record(), arch);
    // This mark is what sends back to the home. There are no photos here, so without it back from
    // info would open the map.
    EXPECT_TRUE(home().more);
    guide->backClick();
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_HOME) << "back from a visit returns home";

    BMParams map;
    map.set("code", "map");
    guide->rightPointSelect(map);
    settle();
    EXPECT_EQ(guide->hscroll(), Main::OLDER_MAP);
}

TEST_F(OlderGuideTest, WithTheCameraRollTheCameraButtonOffersThePhotoMenu) {
    // Set before start(), so that the controller has it from the beginning, and after the reset of
    // the statics in SetUp(), which would otherwise undo it.
    Main::CAMERA_ROLL_ENABLED = true;
    start();
    toFirstScreen();
    auto menu = page<PhotoMenu>("menu_mc");
    guide->bottomBar()->dispatchEvent(std::string(Bottom::CAMERA));
    EXPECT_TRUE(menu->visible());
    EXPECT_FALSE(services.camera->isOpen()) << "the menu first";
    // Choosing the roll in the menu is the second step: only now does the photo roll open, and the
    // home is paused meanwhile.
    menu->dispatchEvent(BMEvent(BMEvent::ROLL_SELECT, BMParams()));
    EXPECT_TRUE(services.photoRoll->isOpen());
    EXPECT_TRUE(home().paused);
}
