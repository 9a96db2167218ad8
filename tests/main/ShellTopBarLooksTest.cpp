#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "main/lx/MainLX.h"
#include "main/lx/PageId.h"
#include "main/lx/TopLX.h"
#include "platform/data/JsonValue.h"
#include "tests/main/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

// Any title picture: the frame number belongs to the page, not to the look.
constexpr int kAnyPicture = -2;
constexpr int kNoTitle = -1;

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

struct LookCase {
    const char* name;
    std::function<void(MainLX&)> open;
    Look look;
};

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
         c.goGalleryHome(galleryRecord());
         c.goArtists();
     },
     {3, false, true, true, false, false, "", false, "plain", false, true}},
    {"Home after a gallery home",
     [](MainLX& c) {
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

TEST_F(ShellTopBarLooks, EachOpenerLeavesItsOwnLook) {
    for (const LookCase& row : kLooks) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        startToHome();
        settle();
        row.open(controller());
        settle();
        const TopLX& bar = *controller().topBar();
        const Look& look = row.look;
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
        EXPECT_EQ(bar.subMode(), look.galleryMode);
        EXPECT_EQ(bar.visible(), look.barVisible);
    }
}

TEST_F(ShellTopBarLooks, TheGalleryTitleIsUpperCasedTextEscapedForTheField) {
    startToHome();
    controller().goGalleryHome(galleryRecord());
    settle();
    EXPECT_EQ(controller().topBar()->titleText(), "RED & BLUE");
}

}  // namespace
