/*
 * Starts the shell on its home page, works the top bar and its two menus through their methods and
 * the stage pointer, and checks labels, layout and drawn pixels. Menu movements and page changes
 * run on the virtual clock, so tests advance the host between such an action and its check. Small
 * helpers turn icons and stage areas into lists of pixels, which lets pictures be compared by look
 * and not by identity. Whole looks are held against committed reference pictures. The table of
 * sub-menu codes is checked apart from this, with no stage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/lx/PageId.h"
#include "main/lx/TopLX.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Button.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "tests/main/ShellFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ImageCompare.h"

namespace {

using shelltest::ShellFixture;

// Gives the path for a snapshot in the build folder and creates the folders on the way, so a first
// run can write there at once.
std::filesystem::path output(const std::string& name) {
    const auto folder = std::filesystem::path(EASELRY_BINARY_DIR) / "tests" / "main";
    std::filesystem::create_directories(folder);
    return folder / name;
}

// The bar alone: the page below it shows what its own loading gave, which is not the bar's look.
::testing::AssertionResult barMatches(platform::HeadlessHost& host, const std::string& reference) {
    // The surface is only 96 high, so painting the whole frame at 0, 0 keeps the bar's rows and
    // clips the page below.
    cairo_surface_t* bar = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 96);
    cairo_t* cairo = cairo_create(bar);
    cairo_set_source_surface(cairo, host.frame().surface(), 0, 0);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    auto result = testsupport::matchesReferencePng(
        bar, std::string(EASELRY_SOURCE_DIR "/tests/main/references/") + reference);
    // The comparison reads the surface, so it is freed only after the result is there; the result
    // is kept in a variable for that reason.
    cairo_surface_destroy(bar);
    return result;
}

class TopBarMenus : public ShellFixture {
protected:
    // Dereferences the controller's bar without a check, so the shell must be running: the tests
    // call startToHome() before they use it.
    TopLX& bar() { return *controller().topBar(); }
    // Lists the labels in the order of the menu's points and leaves hidden entries out. A visible
    // entry without a label field gives "?", so it shows up in a comparison instead of silently
    // shortening the list.
    std::vector<std::string> visibleLabels(const TopMenu& menu) {
        std::vector<std::string> labels;
        for (const auto& point : menu.points()) {
            if (!point->visible()) continue;
            auto field = platform::child<platform::TextField>(*point, "label_txt");
            labels.push_back(field ? field->text() : "?");
        }
        return labels;
    }
};

TEST_F(TopBarMenus, MainMenuShowsLogInForAGuestAndLogOutAfterALogin) {
    startToHome();
    const TopMenuLX& menu = *bar().mainMenu();
    // Seven points but six visible labels for a guest: LOG OUT exists as well and is hidden.
    ASSERT_EQ(menu.points().size(), 7u);
    EXPECT_EQ(visibleLabels(menu),
              (std::vector<std::string>{"MY PROFILE", "MY INQUIRIES", "BOOK A TOUR",
                                        "SHARE THIS APP", "MORE", "LOG IN"}));
    // LOG OUT and LOG IN share the last row.
    EXPECT_EQ(menu.points()[5]->y(), menu.points()[6]->y());
    // No time passes before the next check, so the swap of the two entries has to happen within
    // the call.
    bar().setLoggedIn(true);
    EXPECT_EQ(visibleLabels(menu).back(), "LOG OUT");
}

TEST_F(TopBarMenus, SubMenuBackgroundReachesTheFootOfTheScreen) {
    startToHome();
    const TopSubMenuLX& menu = *bar().subMenu();
    // The background is measured from the menu's own top, so the menu's y is taken off 1136 to
    // make it end at the foot.
    EXPECT_DOUBLE_EQ(menu.backgroundHeight(), 1136 - menu.y());
    const double entry = menu.points()[8]->height();
    // LOG IN is bottom row 1: 20 below the background's foot, less one entry.
    EXPECT_DOUBLE_EQ(menu.points()[8]->y(), menu.backgroundHeight() + 20 - entry);
}

// The picture an entry's icon clip shows, as its pixels; empty when it shows no picture.
std::vector<std::uint32_t> iconPixels(const platform::Clip& point) {
    std::vector<std::uint32_t> pixels;
    auto icon = platform::child<platform::Clip>(point, "icon_mc");
    if (!icon || icon->numChildren() == 0) return pixels;
    // Only the clip's first child is looked at, and it counts only if it is a bitmap with pixels.
    auto* picture = dynamic_cast<platform::Bitmap*>(icon->childAt(0).get());
    if (!picture || !picture->pixelData()) return pixels;
    const auto& data = *picture->pixelData();
    for (int y = 0; y < data.height(); ++y)
        for (int x = 0; x < data.width(); ++x)
            pixels.push_back(data.getPixel(x, y));
    return pixels;
}

TEST_F(TopBarMenus, EachIconFrameShowsItsOwnPicture) {
    startToHome();
    struct Shown {
        std::string label;
        int frame;
        std::vector<std::uint32_t> pixels;
    };
    std::vector<Shown> shown;
    // The two menus are of different classes, so both are cast to their common base to stand in
    // one list.
    for (const TopMenuLX* menu : {static_cast<const TopMenuLX*>(bar().mainMenu().get()),
                                  static_cast<const TopMenuLX*>(bar().subMenu().get())}) {
        for (std::size_t index = 0; index < menu->points().size(); ++index) {
            const auto& point = *menu->points()[index];
            // Entries and points run in parallel by index. An entry that names no icon counts as
            // frame 1.
            const int frame = menu->entries()[index].icon.value_or(1);
            shown.push_back({menu->entries()[index].label, frame, iconPixels(point)});
            EXPECT_FALSE(shown.back().pixels.empty()) << shown.back().label;
        }
    }
    // Entries that share a frame share the picture (log in and log out, share in both menus);
    // entries with different frames never look alike.
    for (const Shown& a : shown) {
        for (const Shown& b : shown) {
            if (&a == &b) continue;
            // Compares two truths, so it fails both when a shared frame shows different pictures
            // and when different frames show the same one.
            EXPECT_EQ(a.frame == b.frame, a.pixels == b.pixels) << a.label << " and " << b.label;
        }
    }
}

// The first picture inside a part, as its pixels.
std::vector<std::uint32_t> firstPicture(const platform::DisplayObject& part) {
    // The part itself is tried first, then its children in order and to any depth.
    if (const auto* picture = dynamic_cast<const platform::Bitmap*>(&part)) {
        std::vector<std::uint32_t> pixels;
        const auto& data = *picture->pixelData();
        for (int y = 0; y < data.height(); ++y)
            for (int x = 0; x < data.width(); ++x)
                pixels.push_back(data.getPixel(x, y));
        return pixels;
    }
    for (const auto& child : part.displayChildren()) {
        auto pixels = firstPicture(*child);
        // A branch without a picture gives an empty list and the search goes on to the next child.
        if (!pixels.empty()) return pixels;
    }
    return {};
}

TEST_F(TopBarMenus, EveryBarButtonHasAnIconOfItsOwn) {
    startToHome();
    const char* const names[] = {"back_btn", "home_btn", "question_btn", "list_btn",
                                 "listPlus_btn"};
    std::vector<std::vector<std::uint32_t>> icons;
    for (const char* name : names) {
        auto button = platform::child<platform::Button>(bar(), name);
        // Both are needed: the button must exist and must have an up state, because the icon is
        // read from that state and not from the drawn stage.
        ASSERT_TRUE(button && button->upState()) << name;
        icons.push_back(firstPicture(*button->upState()));
        EXPECT_FALSE(icons.back().empty()) << name;
    }
    // The inner index starts after the outer one, so each pair is compared once and no icon meets
    // itself: five buttons give ten comparisons.
    for (std::size_t a = 0; a < icons.size(); ++a)
        for (std::size_t b = a + 1; b < icons.size(); ++b)
            EXPECT_NE(icons[a], icons[b]) << names[a] << " and " << names[b];
}

// The pixels of a stage rectangle in one drawn frame (frame() draws first, so it is asked once).
std::vector<std::uint32_t> pixelsOf(platform::HeadlessHost& host, const platform::Rect& box) {
    const platform::FrameSurface& frame = host.frame();
    std::vector<std::uint32_t> pixels;
    // Edges are cut to whole pixels and the far edge is left out: a box from x 10.5 to 30.5 gives
    // columns 10 to 29. The box must lie inside the frame.
    for (int y = int(box.y); y < int(box.bottom()); ++y)
        for (int x = int(box.x); x < int(box.right()); ++x)
            pixels.push_back(frame.pixel(x, y));
    return pixels;
}

TEST_F(TopBarMenus, EveryBarButtonLooksPressedWhileHeld) {
    startToHome();
    host.advance(500);
    struct Look {
        const char* name;
        std::function<void()> set;
        std::vector<const char*> buttons;
    };
    // The looks build on one another and are taken in this order: Home changes nothing, the artist
    // page is then opened, and the home button is switched on over that page. Each row names the
    // buttons to be tried in its look.
    const Look looks[] = {
        {"Home", [] {}, {"listPlus_btn"}},
        {"detail page",
         [this] { controller().goArtistInfo("http://127.0.0.1:8765/artists/1/"); },
         {"back_btn", "question_btn", "list_btn"}},
        {"gallery look", [this] { bar().enableHomeButton(true); }, {"home_btn"}},
    };
    for (const Look& look : looks) {
        look.set();
        // Lets the page change finish, so that a difference in the pixels can come only from the
        // press.
        host.advance(500);
        for (const char* name : look.buttons) {
            SCOPED_TRACE(std::string(look.name) + ": " + name);
            auto button = platform::findChild(bar(), name);
            ASSERT_TRUE(button);
            ASSERT_TRUE(button->visible());
            const platform::Rect box = button->getBounds(host.stage());
            // Taken before the press and kept as a copy, since it serves twice: the held button
            // must differ from it and the released one must equal it again.
            const auto before = pixelsOf(host, box);
            host.pointerDown(box.x + box.width / 2, box.y + box.height / 2);
            EXPECT_NE(pixelsOf(host, box), before) << "no pressed look";
            // The whole-screen reference is held only against the back button, while it is still
            // pressed.
            if (std::string(name) == "back_btn") {
                EXPECT_TRUE(testsupport::matchesReferencePng(
                    host.frame().surface(),
                    EASELRY_SOURCE_DIR "/tests/main/references/shell-top-pressed.png"));
            }
            // Released off the button: no tap, and the normal look comes back.
            host.pointerUp(box.x + box.width / 2, 700);
            EXPECT_EQ(pixelsOf(host, box), before);
        }
    }
}

TEST_F(TopBarMenus, EveryLabelFitsBetweenItsSeparators) {
    startToHome();
    // Being logged in brings out LOG OUT; the loop goes over all points, hidden ones too, so LOG
    // IN is measured as well.
    bar().setLoggedIn(true);
    for (const TopMenuLX* menu : {static_cast<const TopMenuLX*>(bar().mainMenu().get()),
                                  static_cast<const TopMenuLX*>(bar().subMenu().get())}) {
        for (std::size_t index = 0; index < menu->points().size(); ++index) {
            const auto& point = menu->points()[index];
            auto field = platform::child<platform::TextField>(*point, "label_txt");
            auto line = platform::findChild(*point, "line_mc");
            ASSERT_TRUE(field && line);
            SCOPED_TRACE(field->text());
            // The design gives every label room; the cut is only a safety net.
            EXPECT_EQ(field->text(), menu->entries()[index].label);
            // Taken in the entry's own coordinates, so that its edges can be compared with the
            // field's x and width.
            const platform::Rect separator = line->getBounds(*point);
            EXPECT_LE(field->textWidth(), field->width());
            EXPECT_GE(field->x(), separator.x);
            EXPECT_LE(field->x() + field->width(), separator.right());
        }
    }
}

// One row of the code table: the test's name, the code of a sub-menu entry and the point id
// expected for it.
struct CodeCase {
    const char* name;
    const char* code;
    const char* id;
};

class SubMenuCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(SubMenuCodes, ReportTheirPointId) {
    EXPECT_EQ(TopLX::subMenuPointId(GetParam().code), GetParam().id);
}

// The ids are text and do not follow the order of the rows: "gallery-info" gives "5-2", for
// example. A code without an id, as "more", gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Codes, SubMenuCodes,
    ::testing::Values(CodeCase{"OurArtists", "our-artists", "0"},
                      CodeCase{"Exhibits", "exhibits", "1"},
                      CodeCase{"GalleryInfo", "gallery-info", "5-2"},
                      CodeCase{"EventCalendar", "event-calendar", "3"},
                      CodeCase{"SignGuestbook", "sign-guestbook", "4"},
                      CodeCase{"Share", "share", "6"}, CodeCase{"MyAccount", "my-account", "7"},
                      CodeCase{"LogOut", "log-out", "8"}, CodeCase{"LogIn", "log-in", "9"},
                      CodeCase{"GoHome", "go-home", "10"}, CodeCase{"Search", "search", "11"},
                      CodeCase{"MoreHasNone", "more", ""}),
    testsupport::CaseName());

TEST_F(TopBarMenus, OnHomeOpeningTheMenuSwapsThePlusButtonAndClosingSwapsBack) {
    startToHome();
    // The start look is checked only after the page has had time to settle, as the later "plus" is
    // meaningful only if the button began that way.
    host.advance(500);
    ASSERT_EQ(bar().listButtonLook(), "plus");
    bar().openMenu();
    host.advance(300);
    EXPECT_TRUE(bar().mainMenu()->opened());
    EXPECT_TRUE(bar().dimmed());
    EXPECT_EQ(bar().listButtonLook(), "plain");
    // The snapshot is written before the comparison, so the picture is there to look at when the
    // reference does not match.
    ASSERT_TRUE(host.snapshot(output("shell-main-menu.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-main-menu.png"));
    // Closing from the menu's side must also undo what the bar did at opening: the dimming and the
    // plain list button.
    bar().mainMenu()->hideMe();
    host.advance(300);
    EXPECT_FALSE(bar().dimmed());
    EXPECT_EQ(bar().listButtonLook(), "plus");
}

TEST_F(TopBarMenus, AChosenEntryIsBackInItsNormalLookAtTheNextOpening) {
    startToHome();
    host.advance(500);
    for (TopMenuLX* menu : {static_cast<TopMenuLX*>(bar().mainMenu().get()),
                            static_cast<TopMenuLX*>(bar().subMenu().get())}) {
        SCOPED_TRACE(menu == bar().mainMenu().get() ? "main menu" : "sub-menu");
        // Chooses which menu openMenu() brings up. It is set again for each menu, and the second
        // opening below relies on the same mode.
        bar().setSubMode(menu == bar().subMenu().get());
        bar().openMenu();
        host.advance(300);
        ASSERT_TRUE(menu->opened());
        // The entry with the code "search" in the sub-menu, "more" in the main menu.
        const std::size_t chosen = menu == bar().mainMenu().get() ? 4 : 5;
        const platform::Rect box = menu->points()[chosen]->getBounds(host.stage());
        host.click(box.x + box.width / 2, box.y + box.height / 2);
        // Time for the choice to close the menu. The menu must be shut here, or the next
        // openMenu() would not test a fresh opening.
        host.advance(400);
        EXPECT_FALSE(menu->opened());
        bar().openMenu();
        host.advance(300);
        ASSERT_TRUE(menu->opened());
        // Every entry is checked, not just the chosen one, so a pressed look that moved to a
        // neighbour is found too.
        for (std::size_t index = 0; index < menu->points().size(); ++index)
            EXPECT_EQ(menu->points()[index]->currentFrame(), 1) << "entry " << index;
        // Closed again so that the next round starts with no menu open.
        menu->hideMe();
        host.advance(300);
    }
}

TEST_F(TopBarMenus, GalleryModeOpensTheSubMenu) {
    startToHome();
    bar().setSubMode(true);
    bar().setLoggedIn(true);
    bar().openMenu();
    host.advance(300);
    EXPECT_TRUE(bar().subMenu()->opened());
    // Both menus are asked, because opening the right one while the other also stands open would
    // be wrong.
    EXPECT_FALSE(bar().mainMenu()->opened());
    ASSERT_TRUE(host.snapshot(output("shell-sub-menu.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-sub-menu.png"));
}

TEST_F(TopBarMenus, BarLooksOnADetailPageAndInGalleryMode) {
    startToHome();
    host.advance(500);
    ASSERT_TRUE(host.snapshot(output("shell-top-home.png").string()));
    // On Home the whole frame is compared; the two later looks go through barMatches() and compare
    // the bar's rows only.
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-top-home.png"));
    controller().goArtistInfo("http://127.0.0.1:8765/artists/1/");
    host.advance(500);
    EXPECT_EQ(bar().listButtonLook(), "plain");
    EXPECT_TRUE(bar().backButtonOn());
    ASSERT_TRUE(host.snapshot(output("shell-top-detail.png").string()));
    EXPECT_TRUE(barMatches(host, "shell-top-detail.png"));
    bar().titleHTMLStr(std::string("THE &lt;RED&gt; GALLERY"));
    // From here the bar is set piece by piece into the gallery look while the artist page stays
    // open below it, so the back and question buttons of that page have to be switched off by
    // hand.
    bar().enableQuestionButton(false);
    bar().enableHomeButton(true);
    bar().enableBackButton(false);
    bar().noListButton();
    bar().enableAvatar(true, TopLX::LEFT);
    host.advance(100);
    // The title is given as HTML: the escaped signs come back as plain characters and are not
    // taken for a tag.
    EXPECT_EQ(bar().titleText(), "THE <RED> GALLERY");
    bar().titleHTMLStr(std::string("A GALLERY WITH A VERY LONG NAME THAT DOES NOT FIT"));
    // Only the ending is checked, which leaves open after how many letters the title is cut. This
    // cut title is also the one in the reference picture.
    EXPECT_EQ(bar().titleText().substr(bar().titleText().size() - 3), "...");
    ASSERT_TRUE(host.snapshot(output("shell-top-gallery.png").string()));
    EXPECT_TRUE(barMatches(host, "shell-top-gallery.png"));
}

}  // namespace
