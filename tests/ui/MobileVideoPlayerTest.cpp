/*
 * Drives the video overlay on a 640 by 1136 headless stage, with a headless web view that records
 * loads and disposals in place of a browser. The fixture registers that web view, builds the
 * player from the toolkit library, puts it on the stage and lays it out at scale 1. The tests then
 * load ids and compare what the web view recorded with the overlay's own visibility, since the two
 * can differ while the overlay is closing. A parameterised fixture reuses the same set-up to try
 * ids that are accepted or refused.
 */
#include "ui/MobileVideoPlayer.h"

#include <gtest/gtest.h>

#include "platform/device/HeadlessWebView.h"
#include "platform/device/Services.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "tests/support/CaseName.h"
#include "tests/ui/ToolkitDesignSupport.h"

namespace {

constexpr const char* EMBED_QUERY = "?controls=0&showinfo=0&rel=0&autoplay=1";

class MobileVideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FrameLoop::instance().reset();
        host = std::make_unique<platform::HeadlessHost>(640, 1136);
        web = std::make_shared<platform::HeadlessWebView>();
        platform::Services::setWebView(web);
        player = uitoolkittest::toolkitLibrary().build<MobileVideoPlayer>("MobileVideoPlayer");
        // A failed build ends the set-up here and skips the test body, but TearDown still runs, so
        // it has to cope with a null player.
        ASSERT_TRUE(player);
        host->stage().addChild(player);
        player->resizeMe(640, 1136, 1);
    }
    void TearDown() override {
        player.reset();
        platform::Services::reset();
        // The video host is static and outlives the player, so the one set in TheHostIsASetting
        // must not stay for the next test.
        MobileVideoPlayer::setVideoHost("");
        host.reset();
        platform::FrameLoop::instance().reset();
    }
    void tapClose() {
        // The bounds are taken in the stage's coordinates because the click is given as a stage
        // position.
        platform::Rect button = player->close_btn->getBounds(host->stage());
        host->click(button.x + button.width / 2, button.y + button.height / 2);
    }

    std::unique_ptr<platform::HeadlessHost> host;
    std::shared_ptr<platform::HeadlessWebView> web;
    std::shared_ptr<MobileVideoPlayer> player;
};

TEST_F(MobileVideoPlayerTest, PlaysInA43BandAcrossTheMiddle) {
    EXPECT_FALSE(player->visible());
    ASSERT_TRUE(player->loadYoutubeVideo("dQw4w9WgXcQ"));

    EXPECT_TRUE(player->visible());
    ASSERT_EQ(web->loads().size(), 1u);
    EXPECT_EQ(web->loads()[0].url,
              std::string("https://www.youtube.com/embed/dQw4w9WgXcQ") + EMBED_QUERY);
    // A 4:3 band 640 wide is 640 x 3 / 4 = 480 tall, and (1136 - 480) / 2 = 328 leaves equal space
    // above and below.
    EXPECT_EQ(web->loads()[0].viewport, (platform::WebView::Viewport{0, 328, 640, 480}));
}

TEST_F(MobileVideoPlayerTest, TheHostIsASetting) {
    MobileVideoPlayer::setVideoHost("video.example.org");
    EXPECT_EQ(MobileVideoPlayer::embedUrl("abc"),
              std::string("https://video.example.org/embed/abc") + EMBED_QUERY);
}

TEST_F(MobileVideoPlayerTest, ASecondVideoReplacesTheFirst) {
    player->loadYoutubeVideo("first");
    player->loadYoutubeVideo("second");
    EXPECT_EQ(web->loads().size(), 2u);
    // One disposal for two loads: the first video is put away and the second stays up.
    EXPECT_EQ(web->disposals(), 1);
    EXPECT_TRUE(web->isShowing());
}

TEST_F(MobileVideoPlayerTest, HidingTakesTheVideoAwayAndSoDoesTheCloseButton) {
    player->loadYoutubeVideo("abc");
    // The web view goes at once while the overlay takes 0.5 s to hide, so 600 ms is enough to see
    // it gone.
    player->hideMe(0.5);
    EXPECT_FALSE(web->isShowing()) << "no video stays above a closing overlay";
    EXPECT_TRUE(player->visible());
    host->advance(600);
    EXPECT_FALSE(player->visible());

    player->loadYoutubeVideo("abc");
    tapClose();
    EXPECT_FALSE(player->visible());
    EXPECT_FALSE(web->isShowing());
    EXPECT_FALSE(player->hasWebView());
}

TEST_F(MobileVideoPlayerTest, WithoutAWebViewOnlyTheOverlayShows) {
    web->setSupported(false);
    // True means that the id was accepted, not that a video is playing.
    EXPECT_TRUE(player->loadYoutubeVideo("abc"));
    EXPECT_TRUE(player->visible());
    EXPECT_TRUE(web->loads().empty());
}

struct IdCase {
    const char* name;
    const char* id;
    bool accepted;
};

class MobileVideoPlayerIdTest : public MobileVideoPlayerTest,
                                public ::testing::WithParamInterface<IdCase> {};

TEST_P(MobileVideoPlayerIdTest, AcceptsOnlyPlainIds) {
    const char* id = GetParam().id;
    const bool accepted = GetParam().accepted;
    // A refused id must leave no trace: nothing is loaded and the overlay stays hidden.
    EXPECT_EQ(player->loadYoutubeVideo(id), accepted);
    EXPECT_EQ(web->loads().size(), accepted ? 1u : 0u);
    EXPECT_EQ(player->visible(), accepted);
}

// The accepted rows hold letters, digits, dashes and underscores, with the limit between 64 and 65
// characters. Several refused rows carry characters that would change the address once the id is
// put into it, such as a slash, "?" or "#".
INSTANTIATE_TEST_SUITE_P(
    Ids, MobileVideoPlayerIdTest,
    ::testing::Values(
        IdCase{"Typical", "dQw4w9WgXcQ", true}, IdCase{"DashAndUnderscore", "a-b_C9", true},
        IdCase{"OneLetter", "x", true},
        IdCase{"SixtyFourLetters",
               "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", true},
        IdCase{"SixtyFiveLetters",
               "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        IdCase{"Empty", "", false}, IdCase{"ClimbsFolders", "../../evil", false},
        IdCase{"WithQuery", "abc?autoplay=0", false}, IdCase{"WithFragment", "abc#x", false},
        IdCase{"WithSpace", "a b", false}, IdCase{"PercentEncodedSlash", "abc%2F", false},
        IdCase{"NonAscii", "caf\xc3\xa9", false}),
    testsupport::CaseName{});

TEST_F(MobileVideoPlayerTest, LayoutStartsFromTheDesignPositionsEachTime) {
    double closeY = player->close_btn->y();
    double titleY = player->title_mc->y();
    player->resizeMe(1280, 2272, 2);
    // The repeated call shows that layout does not build on its own result: scaling the current
    // positions would give four times the starting y, not twice.
    player->resizeMe(1280, 2272, 2);
    EXPECT_DOUBLE_EQ(player->close_btn->y(), closeY * 2);
    EXPECT_DOUBLE_EQ(player->title_mc->y(), titleY * 2);
    EXPECT_DOUBLE_EQ(player->title_mc->x(), 640);
    EXPECT_DOUBLE_EQ(player->close_btn->x(), 1280 - 1.5 * player->close_btn->width());
    EXPECT_DOUBLE_EQ(player->backdrop->width(), 1280);
    EXPECT_EQ(player->children().front(), player->backdrop);
    EXPECT_EQ(player->children().back(), player->close_btn);
}

}  // namespace
