/*
 * Checks where the shell's back action leads from a given page, origin and state. Most cases are
 * rows of one table: arrange() puts a fresh controller into the row's situation, backClick()
 * starts the move, and the target is read at once while title and origin are read after settle().
 * The main input is the origin stored on the page on screen, which is why arrange() writes it
 * last. Separate tests cover what a row cannot express: presses during a slide, lists that were
 * not built, leaving gallery mode, and sequences of several moves.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "main/lx/PageId.h"
#include "tests/main/PageCaseName.h"
#include "tests/main/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

// Bits that can be combined: GalleryMode | Directory is 1 + 8 = 9. arrange() turns each bit into
// controller state and backRowName() turns it into a suffix of the test name.
enum Facts : unsigned {
    None = 0,
    GalleryMode = 1,         // the top bar's gallery mode is on
    GalleryHomeVisited = 2,  // the gallery home was opened since the last arrival at Home
    Event = 4,               // the exhibit page shows an event
    Directory = 8,           // the galleries list shows the gallery directory
    SharedMap = 16,          // the map page is in its shared-map state
};

// Marks a row whose title is not checked. It cannot be -1, because -1 is itself the expected title
// number for rows that lead home.
constexpr int kAnyTitle = INT_MIN;

// One situation and its expected outcome. The first three fields are set up by arrange(), the last
// three are compared by the test.
struct BackRow {
    int onScreen;
    // The origin written onto the page, or `none`. It need not be a page that can be shown:
    // FROM_MAP_REGULAR and FROM_MAP_SHARED both stand for an arrival from the map and lead to MAP.
    int from;
    unsigned facts;
    // Expected from hscroll() right after backClick(), before the slide has run.
    int target;
    // The top bar's title picture afterwards, which tells the opener's variant apart.
    int title;
    // Whether the page that is left forgets its origin. It makes no difference in rows whose
    // `from` is `none`, since the origin is then expected to be empty anyway.
    bool clearsOrigin;
};

class Back : public ShellFixture {
protected:
    // A fresh controller with `row.onScreen` on screen, opened from `row.from`.
    void arrange(const BackRow& row) {
        // Takes an earlier controller off the stage before prepareController() sets up the next,
        // so the two do not stand side by side.
        if (controller_) host.stage().removeChild(*controller_);
        prepareController();
        MainLX& c = controller();
        // Every list has been built once, as it is when the user reached it.
        for (ObjectsList* list : std::initializer_list<ObjectsList*>{
                 c.exhibitsPage().get(), c.worksPage().get(), c.myWorksPage().get(),
                 c.myGalleriesPage().get(), c.myExhibitsPage().get(), c.myTourPage().get(),
                 c.galleriesPage().get()}) {
            // Back refuses to move to some lists that have not been built, so without this several
            // rows would stay where they are. One config section serves all of them because the
            // tests do not look at the entries.
            list->build(config().child("exhibits"), "list");
        }
        // Home has to come before the gallery visit, because arriving at Home ends what
        // GalleryHomeVisited stands for.
        show(PageId::HOME);
        if (row.facts & GalleryHomeVisited) {
            c.goGalleryHome();
            settle();
        }
        // Written after the visit on purpose: opening the gallery home switches gallery mode on,
        // and a row with GalleryHomeVisited alone needs it off again.
        c.topBar()->setSubMode((row.facts & GalleryMode) != 0);
        c.exhibitInfoPage()->setIsEvent((row.facts & Event) != 0);
        c.galleriesPage()->setParam("paid", (row.facts & Directory) ? 0 : 1);
        if (row.facts & SharedMap) c.mapPage()->setState(GalleriesMap::SHARE_STATE);
        // The page is shown first and its origin written afterwards, so the row's value holds
        // whatever showing the page may have recorded.
        show(row.onScreen);
        c.page(row.onScreen)->setFromPage(row.from);
    }
};

// No origin, as opposed to `None`, which means no facts. The two differ only in case and stand in
// neighbouring columns of the table.
constexpr int none = IHScrollPage::NO_PAGE;

// Columns follow BackRow. Two works list rows differ only in Event: both return to EXHIBIT_INFO,
// but the title is 8 for an exhibit and 25 for an event. The target is not always the origin: an
// exhibit opened from MY_GALLERIES goes back to MY_EXHIBITS, and a profile whose origin is
// MY_WORKS goes to HOME, which avoids bouncing between the two. Each row becomes its own test on a
// fresh fixture, so their order does not matter, but page, origin and facts together must be
// unique because they form the test's name.
const BackRow kBackRows[] = {
    // works list
    {PageId::WORKS, PageId::EXHIBIT_INFO, None, PageId::EXHIBIT_INFO, 8, true},
    {PageId::WORKS, PageId::EXHIBIT_INFO, Event, PageId::EXHIBIT_INFO, 25, true},
    {PageId::WORKS, none, None, PageId::ARTIST_INFO, 4, true},
    // artwork
    {PageId::WORK_INFO, PageId::REGISTER, None, PageId::HOME, -1, true},
    {PageId::WORK_INFO, PageId::HOME, None, PageId::HOME, -1, true},
    {PageId::WORK_INFO, PageId::GALLERY_HOME, None, PageId::GALLERY_HOME, kAnyTitle, true},
    {PageId::WORK_INFO, PageId::PROFILE, None, PageId::PROFILE, 16, true},
    {PageId::WORK_INFO, PageId::MY_WORKS, None, PageId::MY_WORKS, 17, true},
    {PageId::WORK_INFO, PageId::SEARCH, None, PageId::SEARCH, 23, true},
    {PageId::WORK_INFO, PageId::MY_INQUIRIES, None, PageId::MY_INQUIRIES, 31, true},
    {PageId::WORK_INFO, none, None, PageId::WORKS, 14, true},
    // gallery information
    {PageId::GALLERY_INFO, PageId::GALLERIES, Directory, PageId::GALLERIES, 32, true},
    {PageId::GALLERY_INFO, PageId::GALLERIES, None, PageId::GALLERIES, 11, true},
    {PageId::GALLERY_INFO, PageId::EXHIBIT_INFO, None, PageId::EXHIBIT_INFO, 8, true},
    {PageId::GALLERY_INFO, PageId::WORK_INFO, None, PageId::WORK_INFO, 14, true},
    {PageId::GALLERY_INFO, PageId::PROFILE, None, PageId::PROFILE, 16, true},
    {PageId::GALLERY_INFO, PageId::MY_GALLERIES, None, PageId::MY_GALLERIES, 18, true},
    {PageId::GALLERY_INFO, PageId::SEARCH, None, PageId::SEARCH, 23, true},
    {PageId::GALLERY_INFO, PageId::MAP, None, PageId::MAP, 24, true},
    {PageId::GALLERY_INFO, PageId::ARTHUNT, None, PageId::ARTHUNT, 35, true},
    // gallery mode
    {PageId::ARTISTS, none, GalleryMode, PageId::GALLERY_HOME, kAnyTitle, false},
    {PageId::EXHIBITS, none, GalleryMode, PageId::GALLERY_HOME, kAnyTitle, false},
    {PageId::GALLERY_INFO, none, GalleryMode, PageId::GALLERY_HOME, kAnyTitle, false},
    {PageId::CALENDAR, none, GalleryMode, PageId::GALLERY_HOME, kAnyTitle, false},
    // artist
    {PageId::ARTIST_INFO, PageId::EXHIBIT_INFO, None, PageId::EXHIBIT_INFO, 8, true},
    {PageId::ARTIST_INFO, PageId::GALLERY_HOME, None, PageId::GALLERY_HOME, kAnyTitle, true},
    {PageId::ARTIST_INFO, PageId::WORK_INFO, None, PageId::WORK_INFO, 14, true},
    {PageId::ARTIST_INFO, PageId::SEARCH, None, PageId::SEARCH, 23, true},
    {PageId::ARTIST_INFO, none, GalleryHomeVisited, PageId::GALLERY_HOME, kAnyTitle, true},
    {PageId::ARTIST_INFO, none, None, PageId::HOME, -1, true},
    // exhibit or event
    {PageId::EXHIBIT_INFO, PageId::HOME, None, PageId::HOME, -1, true},
    {PageId::EXHIBIT_INFO, PageId::GALLERY_HOME, None, PageId::GALLERY_HOME, kAnyTitle, true},
    {PageId::EXHIBIT_INFO, PageId::CALENDAR, None, PageId::CALENDAR, 6, true},
    {PageId::EXHIBIT_INFO, PageId::MY_GALLERIES, None, PageId::MY_EXHIBITS, 28, true},
    {PageId::EXHIBIT_INFO, PageId::MY_TOUR, None, PageId::MY_TOUR, 33, true},
    {PageId::EXHIBIT_INFO, PageId::SEARCH, None, PageId::SEARCH, 23, true},
    {PageId::EXHIBIT_INFO, PageId::FROM_MAP_REGULAR, None, PageId::MAP, 24, true},
    {PageId::EXHIBIT_INFO, PageId::FROM_MAP_SHARED, SharedMap, PageId::MAP, 36, true},
    {PageId::EXHIBIT_INFO, PageId::PROFILE, None, PageId::PROFILE, 16, true},
    {PageId::EXHIBIT_INFO, PageId::ARTHUNT, None, PageId::ARTHUNT, 35, true},
    {PageId::EXHIBIT_INFO, none, None, PageId::EXHIBITS, 2, true},
    // profile and the personal lists
    {PageId::PROFILE, PageId::HOME, None, PageId::HOME, -1, true},
    {PageId::PROFILE, PageId::GALLERY_HOME, None, PageId::GALLERY_HOME, kAnyTitle, true},
    {PageId::PROFILE, PageId::MY_WORKS, None, PageId::HOME, -1, true},
    {PageId::MY_WORKS, PageId::PROFILE, None, PageId::PROFILE, 16, false},
    {PageId::MY_GALLERIES, PageId::PROFILE, None, PageId::PROFILE, 16, false},
    {PageId::NOTES, PageId::WORK_INFO, None, PageId::WORK_INFO, 14, false},
    // search
    {PageId::SEARCH, PageId::GALLERY_HOME, None, PageId::GALLERY_HOME, kAnyTitle, false},
    {PageId::SEARCH, PageId::ARTHUNT, None, PageId::ARTHUNT, 35, false},
    {PageId::SEARCH, PageId::PROFILE, None, PageId::HOME, -1, false},
    // map
    {PageId::MAP, PageId::MY_TOUR, None, PageId::MY_TOUR, 33, true},
    {PageId::MAP, PageId::ARTIST_INFO, None, PageId::HOME, -1, true},
    {PageId::NOTES_LIST, PageId::PROFILE, None, PageId::PROFILE, 16, true},
    {PageId::MY_EXHIBITS, PageId::PROFILE, None, PageId::PROFILE, 16, false},
    {PageId::MY_TOUR, PageId::PROFILE, None, PageId::PROFILE, 16, false},
    {PageId::MY_INQUIRIES, PageId::PROFILE, None, PageId::PROFILE, 16, true},
    {PageId::MY_INQUIRIES, PageId::HOME, None, PageId::HOME, -1, true},
    // about
    {PageId::ABOUT, PageId::REGISTER, None, PageId::REGISTER, -1, true},
    {PageId::ABOUT, PageId::HOME, None, PageId::HOME, -1, true},
    {PageId::ABOUT, PageId::MORE, None, PageId::MORE, 29, true},
    {PageId::TOUR_REQUEST, PageId::TOURS, None, PageId::TOURS, 22, false},
    // gallery home: back leaves the gallery
    {PageId::GALLERY_HOME, PageId::MY_GALLERIES, GalleryMode, PageId::MY_GALLERIES, 18, true},
    {PageId::GALLERY_HOME, none, GalleryMode, PageId::GALLERIES, 11, true},
    {PageId::GALLERY_HOME, none, GalleryMode | Directory, PageId::GALLERIES, 32, true},
    {PageId::GALLERY_HOME, PageId::HOME, GalleryMode, PageId::GALLERIES, 11, true},
    // every other page goes home
    {PageId::GALLERIES, none, None, PageId::HOME, -1, false},
    {PageId::TOURS, none, None, PageId::HOME, -1, false},
    {PageId::MORE, none, None, PageId::HOME, -1, false},
    {PageId::ARTHUNT, none, None, PageId::HOME, -1, false},
    {PageId::ARTISTS, none, None, PageId::HOME, -1, false},
    {PageId::EXHIBITS, none, None, PageId::HOME, -1, false},
    {PageId::CALENDAR, none, None, PageId::HOME, -1, false},
    {PageId::GALLERY_INFO, PageId::CALENDAR, None, PageId::HOME, -1, false},
};

// "ExhibitInfo_FromHome", with the facts that matter after it.
std::string backRowName(const ::testing::TestParamInfo<BackRow>& info) {
    const BackRow& row = info.param;
    std::string name =
        shelltest::pageCaseName(row.onScreen) + "_From" + shelltest::pageCaseName(row.from);
    // Suffixes follow the order of this list, not the order in the row. They also keep names
    // apart: the two gallery home rows without an origin differ only by "_Directory", and the test
    // framework rejects duplicate names.
    for (const auto& [fact, word] :
         {std::pair{GalleryMode, "GalleryMode"},
          std::pair{GalleryHomeVisited, "GalleryHomeVisited"}, std::pair{Event, "Event"},
          std::pair{Directory, "Directory"}, std::pair{SharedMap, "SharedMap"}})
        if (row.facts & fact) name += std::string("_") + word;
    return name;
}

// Adds the parameter to Back by a second base, so the plain tests below can share the same fixture
// without having a parameter.
class BackRows : public Back, public ::testing::WithParamInterface<BackRow> {};

TEST_P(BackRows, LeadsToItsPageWithItsTitle) {
    const BackRow& row = GetParam();
    arrange(row);
    // Read before the press and compared with 0 further down, which shows that the page was at
    // rest when back was pressed.
    const double leftPageX = controller().page(row.onScreen)->pageX();
    controller().backClick();
    EXPECT_EQ(controller().hscroll(), row.target);
    // Back always slides in from the left.
    if (row.target != row.onScreen) {
        // No time has passed since backClick(), so this is the position the slide starts from,
        // left of the resting 0.
        EXPECT_DOUBLE_EQ(controller().page(row.target)->pageX(), -128);
    }
    EXPECT_DOUBLE_EQ(leftPageX, 0);
    settle();
    // The title is compared only once the slide has settled.
    if (row.title != kAnyTitle) {
        EXPECT_EQ(controller().topBar()->titleNumber(), row.title);
    }
    // Both sides are yes-or-no values. MY_WORKS from PROFILE has clearsOrigin false, so the origin
    // must still be set; GALLERIES has false too, but with `none` as origin it must be empty.
    EXPECT_EQ(controller().page(row.onScreen)->fromPage() == IHScrollPage::NO_PAGE,
              row.clearsOrigin || row.from == IHScrollPage::NO_PAGE);
}

INSTANTIATE_TEST_SUITE_P(Table, BackRows, ::testing::ValuesIn(kBackRows), backRowName);

TEST_F(Back, APressDuringASlideIsIgnoredNotQueued) {
    prepareController();
    show(PageId::HOME);
    // Set before the page is opened; the last press depends on this origin still being there after
    // goExhibitInfo().
    controller().exhibitInfoPage()->setFromPage(PageId::HOME);
    controller().goExhibitInfo("http://example.com/exhibits/4/");
    // Stops partway through the slide, so both presses below arrive while the pages are moving.
    host.advance(200);
    controller().backClick();
    controller().backClick();
    EXPECT_EQ(controller().hscroll(), PageId::EXHIBIT_INFO);
    // A queued press would take effect by now and lead home. Staying on the exhibit shows that
    // both were dropped.
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::EXHIBIT_INFO);
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
    EXPECT_EQ(controller().exhibitInfoPage()->fromPage(), IHScrollPage::NO_PAGE);
}

TEST_F(Back, BackToAListThatWasNeverBuiltDoesNothing) {
    struct Case {
        int onScreen;
        int from;
    };
    // The table gives each of these situations a list as its target, for example EXHIBITS for an
    // exhibit without origin. The difference here is that no list's build() is called.
    for (const Case c :
         {Case{PageId::EXHIBIT_INFO, IHScrollPage::NO_PAGE},
          Case{PageId::EXHIBIT_INFO, PageId::MY_GALLERIES},
          Case{PageId::EXHIBIT_INFO, PageId::MY_TOUR},
          Case{PageId::WORK_INFO, IHScrollPage::NO_PAGE}, Case{PageId::WORK_INFO, PageId::MY_WORKS},
          Case{PageId::GALLERY_INFO, PageId::MY_GALLERIES}, Case{PageId::MAP, PageId::MY_TOUR},
          Case{PageId::GALLERY_HOME, PageId::MY_GALLERIES}}) {
        SCOPED_TRACE(std::to_string(c.onScreen) + " from " + std::to_string(c.from));
        // The loop runs several cases in one test, so the controller of the previous round has to
        // leave the stage first.
        if (controller_) host.stage().removeChild(*controller_);
        prepareController();
        show(PageId::HOME);
        show(c.onScreen);
        controller().page(c.onScreen)->setFromPage(c.from);
        controller().backClick();
        settle();
        EXPECT_EQ(controller().hscroll(), c.onScreen);
        // A refused press must leave the origin alone as well, or a later press would be decided
        // on different input.
        EXPECT_EQ(controller().page(c.onScreen)->fromPage(), c.from);
    }
}

TEST_F(Back, BackFromTheGalleryHomeLeavesGalleryModeAndGoesHomeWithoutABuiltGalleriesList) {
    prepareController();
    show(PageId::HOME);
    controller().goGalleryHome();
    settle();
    // Fatal, because the later check that gallery mode is off would mean nothing if it had not
    // been on.
    ASSERT_TRUE(controller().topBar()->subMode());
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::HOME) << "the galleries list was never built";
    EXPECT_FALSE(controller().topBar()->subMode());

    // Second round on the same controller, now with a list to return to: the same press ends at
    // GALLERIES instead of HOME, and gallery mode goes off in both.
    controller().galleriesPage()->build(config().child("exhibits"), "list");
    controller().goGalleryHome();
    settle();
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::GALLERIES);
    EXPECT_FALSE(controller().topBar()->subMode());
}

TEST_F(Back, AboutOpenedFromTheAccountScreenHidesTheBarAtOnceWithoutLoggingOut) {
    prepareController();
    // A class-wide value, not part of the controller. Finding it unchanged at the end is what
    // shows that going back did not log out.
    IndexLX::TOKEN = "signed-in";
    show(PageId::HOME);
    controller().topBar()->setVisible(true);
    controller().goRegistration();
    settle();
    controller().goAbout(Direction::Forward, TopBarEntry::Show);
    settle();
    EXPECT_TRUE(controller().topBar()->visible());
    controller().backClick();
    // Checked before settle(): the bar has to be gone when the slide starts, not when it ends.
    EXPECT_FALSE(controller().topBar()->visible());
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::REGISTER);
    EXPECT_EQ(IndexLX::TOKEN, "signed-in");
    EXPECT_EQ(controller().registerPage()->section().name(), "register");
}

TEST_F(Back, TheProfileRecordsThePageItIsLeftForEvenWhenOpenedByBack) {
    prepareController();
    show(PageId::HOME);
    controller().goGalleryHome();
    settle();
    controller().goProfile();
    settle();
    controller().profilePage()->build(config().child("profile"), "profile");
    controller().myWorksPage()->build(config().child("profile"), "my-works");
    controller().goMyWorks();
    settle();
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::PROFILE);
    // Opened from the gallery home, the profile was then left for MY_WORKS, and that replaced its
    // origin. Returning by back does not restore the old one, so the next press goes to HOME and
    // not to the gallery home.
    EXPECT_EQ(controller().profilePage()->fromPage(), PageId::MY_WORKS);
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::HOME);
}

}  // namespace
