/*
 * Checks how the top bar looks after each page is opened through the controller. Two tables carry
 * most of it: one lists the buttons, avatar and modes a page must leave behind, the other the
 * words of its title. Their tests start at Home, call the row's opener and read the bar only after
 * settle(), because the expected values are those of the page at rest. The remaining tests cover
 * the avatar's places and taps, and the title made from a gallery's name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "main/lx/PageId.h"
#include "main/lx/TinyAvatar.h"
#include "main/lx/TopLX.h"
#include "platform/data/JsonValue.h"
#include "tests/main/ShellFixture.h"
#include "tests/support/CaseName.h"

namespace {

using shelltest::ShellFixture;

// Any title picture: the frame number belongs to the page, not to the look.
constexpr int kAnyPicture = -2;
// A real value that titleNumber() gives when no title picture is shown. kAnyPicture, by contrast,
// is only a mark in the table and is never compared with the bar.
constexpr int kNoTitle = -1;

// The rows below fill this by position, so the order of the fields is part of the table. A new
// field belongs at the end with a default, as barVisible has, or each row has to be changed. The
// first row reads: title picture 11, no title text, back and question buttons on, no home button,
// no avatar, no bot, a plain list button, background shown, gallery mode off.
struct Look {
    int title;
    bool titleText;
    bool back;
    bool question;
    bool home;
    bool avatar;
    const char* avatarPosition;  // only read with the avatar on
    bool bot;
    const char* listButton;
    bool backgroundHidden;
    bool galleryMode;
    bool barVisible = true;
};

// The opener gets the controller with Home already on screen. It may take several steps, since
// only the look after the last one is compared.
struct LookCase {
    const char* name;
    std::function<void(MainLX&)> open;
    Look look;
};

// The gallery the openers share. The small letters and the ampersand in its title are there for
// the title tests, which expect RED & BLUE. Text that cannot be parsed gives an empty value, not a
// crash.
platform::JsonValue galleryRecord() {
    auto record = platform::JsonValue::parse(R"({"id": 4, "title": "Red & Blue"})");
    return record ? *record : platform::JsonValue();
}

const LookCase kLooks[] = {
    {"plain page",
     [](MainLX& c) { c.goGalleries(); },
     {11, false, true, true, false, false, "", false, "plain", false, false}},
    {"dark page",
     [](MainLX& c) { c.goExhibitInfo("http://127.0.0.1:8765/exhibits/1/"); },
     {kAnyPicture, false, true, true, false, false, "", false, "none", true, false}},
    {"search",
     [](MainLX& c) { c.goSearch(); },
     {23, false, true, false, false, false, "", false, "none", false, false}},
    {"shared map",
     [](MainLX& c) { c.goShareGalleryMap(5); },
     {36, false, true, false, false, false, "", false, "none", false, false}},
    {"gallery home",
     [](MainLX& c) { c.goGalleryHome(galleryRecord()); },
     {kAnyPicture, true, false, false, true, true, "left", false, "none", false, true}},
    {"plain page opened from a gallery home keeps gallery mode",
     [](MainLX& c) {
         // Two openers in one turn, with no settling in between. The gallery home switches gallery
         // mode on, and the artists page must leave it on, hence the true in the last column.
         c.goGalleryHome(galleryRecord());
         c.goArtists();
     },
     {3, false, true, true, false, false, "", false, "plain", false, true}},
    {"Home after a gallery home",
     [](MainLX& c) {
         // The counterpart of the row above: going back to Home must switch gallery mode off again
         // and move the avatar from the left to the centre.
         c.goGalleryHome(galleryRecord());
         c.goHome(Direction::Back);
     },
     {kNoTitle, false, false, false, false, true, "center", false, "plus", false, false}},
    {"about",
     [](MainLX& c) { c.goAbout(); },
     {kNoTitle, false, true, false, false, false, "", false, "none", true, false}},
    {"account",
     [](MainLX& c) { c.goRegistration(); },
     {kNoTitle, false, false, true, false, false, "", false, "plain", false, false, false}},
};

class ShellTopBarLooks : public ShellFixture {};

class ShellTopBarLookRows : public ShellFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ShellTopBarLookRows, TheOpenerLeavesItsOwnLook) {
    const LookCase& row = GetParam();
    startToHome();
    // Lets the start-up's own slide end first, so that it cannot overwrite the look that the
    // opener sets.
    settle();
    row.open(controller());
    settle();
    const TopLX& bar = *controller().topBar();
    const Look& look = row.look;
    // A page with any picture must still have one: 0 or more passes, while -1, no title, fails.
    if (look.title == kAnyPicture) {
        EXPECT_GE(bar.titleNumber(), 0);
    } else {
        EXPECT_EQ(bar.titleNumber(), look.title);
    }
    EXPECT_EQ(bar.titleTextShown(), look.titleText);
    EXPECT_EQ(bar.backButtonOn(), look.back);
    EXPECT_EQ(bar.questionButtonOn(), look.question);
    EXPECT_EQ(bar.homeButtonOn(), look.home);
    EXPECT_EQ(bar.avatarOn(), look.avatar);
    if (look.avatar) {
        EXPECT_EQ(bar.avatarPosition(), look.avatarPosition);
    }
    EXPECT_EQ(bar.botAvatarOn(), look.bot);
    EXPECT_EQ(bar.listButtonLook(), look.listButton);
    EXPECT_EQ(bar.backgroundHidden(), look.backgroundHidden);
    // The bar calls it sub mode, the table gallery mode; they are the same switch.
    EXPECT_EQ(bar.subMode(), look.galleryMode);
    EXPECT_EQ(bar.visible(), look.barVisible);
}

INSTANTIATE_TEST_SUITE_P(Table, ShellTopBarLookRows, ::testing::ValuesIn(kLooks),
                         testsupport::CaseName());

// The title is compared as the words a user reads, so a page may move from a picture to drawn text
// without a change here.
struct TitleCase {
    const char* name;
    std::function<void(MainLX&)> open;
    const char* title;
};

// The words each page's title shows, frame and label together.
const TitleCase kTitles[] = {
    {"Galleries", [](MainLX& c) { c.goGalleries(); }, "GALLERIES"},
    {"Directory", [](MainLX& c) { c.goGalleries(Direction::Forward, GalleryList::Directory); },
     "DIRECTORY"},
    {"Exhibits", [](MainLX& c) { c.goExhibits(); }, "EXHIBITS"},
    {"ArtistInfo", [](MainLX& c) { c.goArtistInfo(std::string(shelltest::kServer) + "/a/1/"); },
     "ARTIST"},
    {"ExhibitInfo", [](MainLX& c) { c.goExhibitInfo(std::string(shelltest::kServer) + "/e/1/"); },
     "EXHIBIT"},
    {"EventInfo", [](MainLX& c) { c.goEventInfo(std::string(shelltest::kServer) + "/v/1/"); },
     "EVENT"},
    {"Calendar", [](MainLX& c) { c.goCalendar(); }, "CALENDAR"},
    {"Profile", [](MainLX& c) { c.goProfile(); }, "MY PROFILE"},
    {"MyExhibits", [](MainLX& c) { c.goMyExhibits(); }, "MY EXHIBITS"},
    {"MyTour", [](MainLX& c) { c.goMyTour(); }, "MY TOUR"},
    {"MyInquiries", [](MainLX& c) { c.goMyInquiries(); }, "MY INQUIRIES"},
    {"NotesList", [](MainLX& c) { c.goNotesList(); }, "NOTES & INQUIRIES"},
    {"NotesListOfNotes",
     [](MainLX& c) { c.goNotesList(Content::Rebuild, Direction::Forward, "notes-type"); },
     "MY NOTES"},
    {"NotesListOfInquiries",
     [](MainLX& c) { c.goNotesList(Content::Rebuild, Direction::Forward, "requires-type"); },
     "MY INQUIRIES"},
    {"Tours", [](MainLX& c) { c.goTours(); }, "TOURS"},
    {"Search", [](MainLX& c) { c.goSearch(); }, "SEARCH"},
    {"SharedMap", [](MainLX& c) { c.goShareGalleryMap(5); }, "SHARED MAP"},
    {"More", [](MainLX& c) { c.goMore(); }, "MORE"},
    {"TourRequest", [](MainLX& c) { c.goTourRequest(3, "Night walk"); }, "BOOK A TOUR"},
    {"GalleryHome", [](MainLX& c) { c.goGalleryHome(galleryRecord()); }, "RED & BLUE"},
    {"Home", [](MainLX& c) { c.goHome(Direction::Back); }, ""},
};

class ShellTopBarTitles : public ShellFixture, public ::testing::WithParamInterface<TitleCase> {};

// The three notes rows differ only in the type handed to goNotesList(): without one the title is
// NOTES & INQUIRIES, with notes-type MY NOTES, with requires-type MY INQUIRIES. The gallery home's
// words come from the record, not from a fixed picture.
TEST_P(ShellTopBarTitles, ThePageShowsItsOwnTitleWords) {
    const TitleCase& row = GetParam();
    startToHome();
    settle();
    // From a page of another title, so that every opener slides.
    controller().goSearch();
    settle();
    row.open(controller());
    settle();
    EXPECT_EQ(controller().topBar()->shownTitle(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Table, ShellTopBarTitles, ::testing::ValuesIn(kTitles),
                         testsupport::CaseName());

TEST_F(ShellTopBarLooks, TheAvatarIsTheUsersTinyAvatarAndSitsInsideTheBarAtEachPlace) {
    startToHome();
    settle();
    TopLX& bar = *controller().topBar();
    // The cast gives null both for a missing avatar and for one of another type, so the assertion
    // after it has to come before the tile is used.
    auto* tile = dynamic_cast<TinyAvatar*>(IndexLX::USER_TINY_AVATAR.get());
    ASSERT_NE(tile, nullptr);
    // The same object, not an equal one: the bar shows the shared avatar, so a change made to that
    // tile is seen in the bar too.
    EXPECT_EQ(tile, bar.avatar().get());
    EXPECT_NE(tile->label_mc, nullptr);
    struct Place {
        const char* name;
        double x;
    };
    // Center comes last on purpose for what follows: the hover and the tap below find the tile
    // where the loop left it.
    for (const Place place : {Place{"left", 24}, Place{"right", 566}, Place{"center", 295}}) {
        SCOPED_TRACE(place.name);
        bar.enableAvatar(true, place.name);
        EXPECT_DOUBLE_EQ(tile->x(), place.x);
        EXPECT_DOUBLE_EQ(tile->y(), 57);
        // Measured in the bar's own coordinates, as it is held against the bar's height and the
        // 640 width.
        const platform::Rect box = tile->getBounds(bar);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.y + box.height, bar.barHeight());
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.width, 640);
    }
    // Tapped as a whole under the hand cursor: the tile's own parts take no taps.
    int profiles = 0;
    bar.addEventListener(TopLX::PROFILE, [&](platform::Event&) { ++profiles; });
    // Measured again, now on the stage, because the pointer is moved in stage coordinates; half
    // the width and height added give the middle of the tile.
    const platform::Rect onStage = tile->getBounds(host.stage());
    host.hover(onStage.x + onStage.width / 2, onStage.y + onStage.height / 2);
    EXPECT_EQ(host.cursor(), platform::Cursor::Hand);
    host.click(onStage.x + onStage.width / 2, onStage.y + onStage.height / 2);
    // Exactly one: a tap that also counted for a part inside the tile would give more.
    EXPECT_EQ(profiles, 1);
}

TEST_F(ShellTopBarLooks, TheGalleryTitleIsUpperCasedTextEscapedForTheField) {
    startToHome();
    controller().goGalleryHome(galleryRecord());
    settle();
    // Reads back with a single plain ampersand. Upper-casing has to come before escaping, since an
    // entity in capitals would no longer be the same entity.
    EXPECT_EQ(controller().topBar()->titleText(), "RED & BLUE");
}

}  // namespace
