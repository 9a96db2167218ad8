/*
 * Drives the profile page on a headless stage while a fake transport answers its requests. A test
 * scripts the record's answer and calls open(), which builds the page, shows it and lets the clock
 * run; the checks then read the visible parts, the requests the transport recorded and the reports
 * the page sent. The frame loop, the tweens, the HTTP client, the design library and the statics
 * of IndexLX are shared by the whole process, so SetUp and TearDown put the state the tests change
 * back around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "main/lx/PremiumInfo.h"
#include "main/lx/Profile.h"
#include "main/lx/ShellClasses.h"
#include "main/lx/TinyAvatar.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "tests/main/RecordingPremiumViews.h"

namespace {

constexpr const char* kSection = R"(<profile>
  <src>http://p.test/me/?page=[page]&amp;</src>
  <avatar-upload>http://p.test/me/avatar/</avatar-upload>
  <my-works><src>http://p.test/me/artworks/</src></my-works>
  <my-galleries><src>http://p.test/me/galleries/</src></my-galleries>
  <my-exhibits><src>http://p.test/me/exhibits/</src></my-exhibits>
  <my-tour><src>http://p.test/me/tour/</src></my-tour>
  <messages><encoding><title>E</title><message>e</message></encoding></messages>
</profile>)";

// GoogleTest takes only letters, digits and underscores in a parameter's name, so "image null"
// becomes image_null. Names must also stay unique after this: two that differ just in a replaced
// character would clash.
std::string nameOf(const char* name) {
    std::string out;
    // The cast matters because isalnum is undefined for a negative char.
    for (const char* c = name; *c; ++c)
        out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return out;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Callbacks and tweens left by an earlier test would otherwise run on under this test's
        // clock.
        platform::FrameLoop::instance().reset();
        platform::Tween::killAll();
        services = platform::HeadlessServices::install();
        // The client is given the address of a member of this fixture, so TearDown has to take it
        // back before the fixture is destroyed.
        platform::HttpClient::instance().setTransport(&transport);
        auto& library = platform::DesignLibrary::instance();
        // The classes are registered before anything is built, so that build<Profile>() and
        // build<TinyAvatar>() can give objects of those types.
        ShellClasses::registerAll(library);
        // The library outlives the fixture. The folder is read when MainLX is still unknown, and
        // later tests in the same process reuse what was loaded.
        if (!library.hasSymbol("MainLX"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
        IndexLX::TOKEN = "tok";
        // One test sets this flag to true, so it is put back here for whichever test runs next.
        IndexLX::BUYER_QUESTIONS_ANSWERED = false;
        tile = library.build<TinyAvatar>("TinyAvatar");
        // The top bar's avatar is reached through this static. The fixture keeps its own pointer
        // to the same tile so that tests can read its label.
        IndexLX::USER_TINY_AVATAR = tile;
        page = library.build<Profile>("Profile");
        ASSERT_TRUE(page);
        host.stage().addChild(page);
        page->init(640, 1136, 1136, 1);
        // The handler copies the parameters out, since the event belongs to its sender. It
        // captures the fixture, and the page is released in TearDown while the fixture still
        // exists.
        page->addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event& event) {
            if (auto* report = dynamic_cast<BMEvent*>(&event)) reports.push_back(report->params);
        });
        doc = platform::XmlDocument::parse(kSection);
        ASSERT_TRUE(doc);
    }
    void TearDown() override {
        // The page goes first, while the transport and the shared objects it was built with are
        // still in place.
        page.reset();
        IndexLX::USER_TINY_AVATAR.reset();
        IndexLX::TOKEN.clear();
        PremiumInfo::dropInstance();
        platform::HttpClient::instance().setTransport(nullptr);
        platform::Tween::killAll();
        platform::FrameLoop::instance().reset();
    }
    // The route is set before the build, so the first request already finds its answer. The 300 ms
    // give the answer time to arrive and be shown. A test may call this again after page->reset().
    void open(const platform::FakeHttpResponse& answer) {
        transport.on("http://p.test/me/?", answer);
        page->build(doc->root(), "profile");
        page->showMe();
        host.advance(300);
    }
    // Counts recorded requests whose address starts with the prefix. Searching backwards from
    // position 0 can match at index 0 only, so the prefix found further along an address does not
    // count.
    std::size_t loadsOf(const std::string& prefix) const {
        std::size_t count = 0;
        for (const auto& exchange : transport.requests())
            if (exchange.url.rfind(prefix, 0) == 0) ++count;
        return count;
    }
    // A preloader that is absent or hidden counts as no error. Being visible is not enough either:
    // it has to stand on frame 2.
    bool errorLook() const {
        return page->preloader_mc && page->preloader_mc->visible() &&
               page->preloader_mc->currentFrame() == 2;
    }

    // The host comes before the transport because the transport is built with the host's clock.
    // Members are destroyed in reverse order, so the clock also outlives it.
    platform::HeadlessHost host{640, 1136};
    platform::HeadlessServices services;
    platform::FakeHttpTransport transport{&host.clock()};
    std::shared_ptr<Profile> page;
    std::shared_ptr<TinyAvatar> tile;
    std::optional<platform::XmlDocument> doc;
    std::vector<BMParams> reports;
};

struct ImageCase {
    const char* name;
    const char* body;
    bool loads;
};

class ProfileImages : public ProfileTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ProfileImages, OnlyAnImageWithASourceIsLoaded) {
    // A 404 will do, since the test counts requests and needs no picture to arrive.
    transport.on("http://p.test/img/", platform::FakeHttpResponse::answer(404, ""));
    open(platform::FakeHttpResponse::answer(200, GetParam().body));
    EXPECT_TRUE(page->panel()->visible());
    EXPECT_TRUE(page->bottomBar()->visible());
    EXPECT_EQ(loadsOf("http://p.test/img/"), GetParam().loads ? 1u : 0u);
    // Without a picture both avatars fall back to initials, the one on the page and the one in the
    // top bar, so both labels are checked.
    if (!GetParam().loads) {
        EXPECT_TRUE(page->avatar().label()->visible()) << "the page's initials show";
        EXPECT_TRUE(tile->label_mc->visible()) << "the top bar's initials show";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, ProfileImages,
    ::testing::Values(ImageCase{"image null", R"({"data":{"image":null}})", false},
                      ImageCase{"image absent", R"({"data":{}})", false},
                      ImageCase{"src empty", R"({"data":{"image":{"src":""}}})", false},
                      ImageCase{"src null", R"({"data":{"image":{"src":null}}})", false},
                      ImageCase{"a picture",
                                R"({"data":{"image":{"src":"http://p.test/img/a.jpg"}}})", true}),
    [](const auto& info) { return nameOf(info.param.name); });

// The 500 comes with a body that would be a valid record, so the error look must come from the
// status and not from a failed read of the text.
TEST_F(ProfileTest, AnAnswerOtherThan200ShowsTheErrorLookAsATransportFailureDoes) {
    open(platform::FakeHttpResponse::answer(500, R"({"data":{}})"));
    EXPECT_TRUE(errorLook());
    EXPECT_FALSE(page->panel()->visible());
    page->reset();
    platform::FakeHttpResponse dropped;
    dropped.ending = platform::FakeHttpResponse::Ending::FailBeforeStatus;
    // The 500 route is removed so that the second open meets the dropped connection and nothing
    // else.
    transport.clearRoutes();
    open(dropped);
    EXPECT_TRUE(errorLook());
}

struct ButtonCase {
    const char* name;
    const char* button;
    const char* type;
    // An empty string here or in path leaves that check out for the row; it does not expect an
    // empty value.
    const char* listType;
    const char* path;
};

class ProfileButtons : public ProfileTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ProfileButtons, EachListButtonReportsItsList) {
    open(platform::FakeHttpResponse::answer(200, R"({"data":{}})"));
    // The handler is called by the button's name, without the pointer. The test after this table
    // covers real taps.
    page->btnClick(GetParam().button);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].string("type").value_or(""), GetParam().type);
    if (*GetParam().listType) {
        EXPECT_EQ(reports[0].string("listType").value_or(""), GetParam().listType);
    }
    if (*GetParam().path) {
        // The report hands over the section's own node: for art_mc that is my-works, and its src
        // must hold the address the list will load from.
        EXPECT_EQ(reports[0].node("path").name(), GetParam().path);
        EXPECT_FALSE(reports[0].node("path").childText("src").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ProfileButtons,
    ::testing::Values(ButtonCase{"notes", "notes_mc", "notes-requires", "notes-type", ""},
                      ButtonCase{"inquiries", "inquiries_mc", "notes-requires", "requires-type",
                                 ""},
                      ButtonCase{"artworks", "art_mc", "my-art", "", "my-works"},
                      ButtonCase{"exhibits", "exhibits_mc", "my-exhibits", "", "my-exhibits"},
                      ButtonCase{"galleries", "galleries_mc", "my-galleries", "", "my-galleries"},
                      ButtonCase{"tour", "tours_mc", "my-tour", "", "my-tour"}),
    [](const auto& info) { return nameOf(info.param.name); });

// Clicks the middle of two buttons in stage coordinates, so a part lying over them or a wrong hit
// area would show up here and not in the table above.
TEST_F(ProfileTest, TheButtonsOnScreenTakeTheirTaps) {
    open(platform::FakeHttpResponse::answer(200, R"({"data":{}})"));
    for (const char* name : {"notes_mc", "tours_mc"}) {
        const platform::Rect box = page->button(name)->getBounds(host.stage());
        host.click(box.x + box.width / 2, box.y + box.height / 2);
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].string("type").value_or(""), "my-tour");
}

TEST_F(ProfileTest, TheBuyerQuestionsButtonRunsTheGateFromItsSecondPage) {
    auto gate = PremiumInfo::getInstance();
    // The recorder stands in for the gate's views and writes their calls down as text, which
    // take() returns for the comparison below.
    auto views = std::make_shared<premiumtest::RecordingPremiumViews>(gate.get());
    gate->setViews(views);
    auto purchases =
        platform::XmlDocument::parse("<purchases><src>http://p.test/q/</src></purchases>");
    gate->setConfig("http://p.test", purchases->root());
    open(platform::FakeHttpResponse::answer(200, R"({"data":{}})"));
    ASSERT_TRUE(page->button("add_mc")->visible());
    page->btnClick("add_mc");
    EXPECT_EQ(views->take(), "buildFlow -/-, showFlow skip");
    // The gate's final action, by name.
    page->callByName("completePurchases", nullptr);
    EXPECT_FALSE(page->button("add_mc")->visible());
    // showMe works the button out afresh from the flag. The finished gate hid it, but the flag is
    // still false, so it comes back; once the flag is true it stays away.
    page->showMe();
    EXPECT_TRUE(page->button("add_mc")->visible()) << "shown again until a log-in says answered";
    IndexLX::BUYER_QUESTIONS_ANSWERED = true;
    page->showMe();
    EXPECT_FALSE(page->button("add_mc")->visible());
}

// A pull at the top once the reload wait is over: the same text as before rebuilds nothing and
// loads no avatar again; a changed text is read anew.
TEST_F(ProfileTest, APullThatBringsTheSameTextChangesNothing) {
    constexpr const char* kPicture = R"({"data":{"image":{"src":"http://p.test/img/a.jpg"}}})";
    struct Pull {
        const char* name;
        const char* second;
        // The total for the whole round, the first load included: 1 means the pull fetched no
        // avatar, 2 means it fetched one more.
        std::size_t avatarLoads;
    };
    for (const Pull& p :
         {Pull{"the same text", kPicture, 1},
          Pull{"another text",
               R"({"data":{"image":{"src":"http://p.test/img/a.jpg"},"galleries":[]}})", 2}}) {
        SCOPED_TRACE(p.name);
        // Both rounds share one page and one transport, so the page, the routes and the recorded
        // requests are cleared for the counts to start from zero.
        page->reset();
        transport.clearRoutes();
        transport.clearRequests();
        transport.on("http://p.test/img/", platform::FakeHttpResponse::answer(404, ""));
        open(platform::FakeHttpResponse::answer(200, kPicture));
        ASSERT_EQ(loadsOf("http://p.test/img/"), 1u);
        // The second answer is set after the first load has been counted, so just the pull can
        // receive it.
        transport.on("http://p.test/me/?", platform::FakeHttpResponse::answer(200, p.second));
        // The delay is in seconds and the clock in milliseconds. The extra 100 ms put the pull
        // clearly past the wait.
        host.advance(ObjectsList::RELOAD_DELAY * 1000 + 100);
        // Down from the touch area's top until the content's top passes it: a pull.
        const double top = page->hit_mc->y() + 5;
        // The distance from the content's top to the touch area's top, plus 80. With the touch
        // area at 300 and the content at 240 the drag is 140 units, which would bring the
        // content's top to 380.
        const double travel = page->hit_mc->y() - page->points_mc->y() + 80;
        host.drag({320, top}, {320, top + travel}, 600, 10);
        host.advance(1000);
        EXPECT_EQ(loadsOf("http://p.test/me/?"), 2u) << "the pull asked again";
        EXPECT_EQ(loadsOf("http://p.test/img/"), p.avatarLoads);
        EXPECT_TRUE(page->panel()->visible());
        EXPECT_FALSE(page->ntpreloader_mc && page->ntpreloader_mc->visible())
            << "the refresh spinner hides";
    }
}

// The second build is not followed by showMe, so the second request shows that building alone
// starts the load once reset has cleared the page.
TEST_F(ProfileTest, ResetDropsTheAvatarAndTheNextBuildLoadsAgain) {
    open(platform::FakeHttpResponse::answer(200, R"({"data":{}})"));
    page->reset();
    EXPECT_FALSE(page->isBuilt());
    EXPECT_FALSE(page->bottomBar()->visible());
    page->build(doc->root(), "profile");
    host.advance(300);
    EXPECT_EQ(loadsOf("http://p.test/me/?"), 2u);
}

}  // namespace
