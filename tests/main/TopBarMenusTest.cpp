#include <gtest/gtest.h>

#include <filesystem>

#include "main/lx/PageId.h"
#include "main/lx/TopLX.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "tests/main/ShellFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

using shelltest::ShellFixture;

std::filesystem::path output(const std::string& name) {
    const auto folder = std::filesystem::path(EASELRY_BINARY_DIR) / "tests" / "main";
    std::filesystem::create_directories(folder);
    return folder / name;
}

class TopBarMenus : public ShellFixture {
protected:
    TopLX& bar() { return *controller().topBar(); }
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
    ASSERT_EQ(menu.points().size(), 7u);
    EXPECT_EQ(visibleLabels(menu),
              (std::vector<std::string>{"MY PROFILE", "MY INQUIRIES", "BOOK A TOUR",
                                        "SHARE THIS APP", "MORE", "LOG IN"}));
    // LOG OUT and LOG IN share the last row.
    EXPECT_EQ(menu.points()[5]->y(), menu.points()[6]->y());
    bar().setLoggedIn(true);
    EXPECT_EQ(visibleLabels(menu).back(), "LOG OUT");
}

TEST_F(TopBarMenus, SubMenuBackgroundReachesTheFootOfTheScreen) {
    startToHome();
    const TopSubMenuLX& menu = *bar().subMenu();
    EXPECT_DOUBLE_EQ(menu.backgroundHeight(), 1136 - menu.y());
    const double entry = menu.points()[8]->height();
    // LOG IN is bottom row 1: 20 below the background's foot, less one entry.
    EXPECT_DOUBLE_EQ(menu.points()[8]->y(), menu.backgroundHeight() + 20 - entry);
}

struct CodeCase {
    const char* code;
    const char* id;
};

class SubMenuCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(SubMenuCodes, ReportTheirPointId) {
    EXPECT_EQ(TopLX::subMenuPointId(GetParam().code), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(Codes, SubMenuCodes,
                         ::testing::Values(CodeCase{"our-artists", "0"}, CodeCase{"exhibits", "1"},
                                           CodeCase{"gallery-info", "5-2"},
                                           CodeCase{"event-calendar", "3"},
                                           CodeCase{"sign-guestbook", "4"}, CodeCase{"share", "6"},
                                           CodeCase{"my-account", "7"}, CodeCase{"log-out", "8"},
                                           CodeCase{"log-in", "9"}, CodeCase{"go-home", "10"},
                                           CodeCase{"search", "11"}, CodeCase{"more", ""}));

TEST_F(TopBarMenus, OnHomeOpeningTheMenuSwapsThePlusButtonAndClosingSwapsBack) {
    startToHome();
    host.advance(500);
    ASSERT_EQ(bar().listButtonLook(), "plus");
    bar().openMenu();
    host.advance(300);
    EXPECT_TRUE(bar().mainMenu()->opened());
    EXPECT_TRUE(bar().dimmed());
    EXPECT_EQ(bar().listButtonLook(), "plain");
    ASSERT_TRUE(host.snapshot(output("shell-main-menu.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-main-menu.png"));
    bar().mainMenu()->hideMe();
    host.advance(300);
    EXPECT_FALSE(bar().dimmed());
    EXPECT_EQ(bar().listButtonLook(), "plus");
}

TEST_F(TopBarMenus, GalleryModeOpensTheSubMenu) {
    startToHome();
    bar().setSubMode(true);
    bar().setLoggedIn(true);
    bar().openMenu();
    host.advance(300);
    EXPECT_TRUE(bar().subMenu()->opened());
    EXPECT_FALSE(bar().mainMenu()->opened());
    ASSERT_TRUE(host.snapshot(output("shell-sub-menu.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-sub-menu.png"));
}

TEST_F(TopBarMenus, BarLooksOnADetailPageAndInGalleryMode) {
    startToHome();
    host.advance(500);
    ASSERT_TRUE(host.snapshot(output("shell-top-home.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-top-home.png"));
    controller().goArtistInfo("http://127.0.0.1:8765/artists/1/");
    host.advance(500);
    EXPECT_EQ(bar().listButtonLook(), "plain");
    EXPECT_TRUE(bar().backButtonOn());
    ASSERT_TRUE(host.snapshot(output("shell-top-detail.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-top-detail.png"));
    bar().titleHTMLStr(std::string("THE &lt;RED&gt; GALLERY"));
    bar().enableQuestionButton(false);
    bar().enableHomeButton(true);
    bar().enableBackButton(false);
    bar().noListButton();
    bar().enableAvatar(true, TopLX::LEFT);
    host.advance(100);
    EXPECT_EQ(bar().titleText(), "THE <RED> GALLERY");
    bar().titleHTMLStr(std::string("A GALLERY WITH A VERY LONG NAME THAT DOES NOT FIT"));
    EXPECT_EQ(bar().titleText().substr(bar().titleText().size() - 3), "...");
    ASSERT_TRUE(host.snapshot(output("shell-top-gallery.png").string()));
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/shell-top-gallery.png"));
}

}  // namespace
