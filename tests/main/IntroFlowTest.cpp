/*
 * Walks an IntroFlow from greeting to avatar page on a headless host, by clicking the real buttons
 * and advancing the clock. Each test calls start(), which builds the pages from the parsed XML and
 * shows them; press() then finds a part by name and clicks its centre. The flow reports back
 * through two events, counted in done and meets. Clicks land where a part is at that moment, so
 * the waits between steps belong to the tests: a page or pop-up needs time to arrive before it is
 * pressed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/BMEvent.h"
#include "main/lx/IntroFlow.h"
#include "main/lx/ShellClasses.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/HeadlessServices.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

namespace {

// The greeting holds [name] twice on purpose, to show that only the first is replaced. The headers
// P2 to P5 are read back from the phones' pop-ups.
constexpr const char* kFlow = R"(<flow>
  <hello>Hello, [name]! [name]</hello>
  <popup-1><header>P1</header><info>one</info></popup-1>
  <popup-2><header>P2</header><info>two</info></popup-2>
  <popup-3><header>P3</header><info>three</info></popup-3>
  <popup-4><header>P4</header><info>four</info></popup-4>
  <popup-5><header>P5</header><info>five</info></popup-5>
  <avatar-upload>http://f.test/me/avatar/</avatar-upload>
</flow>)";

class IntroFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame loop and the tweens are shared by the whole process, so leftovers of an
        // earlier test are cleared before anything is built.
        platform::FrameLoop::instance().reset();
        platform::Tween::killAll();
        services = platform::HeadlessServices::install();
        auto& library = platform::DesignLibrary::instance();
        ShellClasses::registerAll(library);
        // The library outlives each test, so the design folder is loaded only while its MainLX
        // symbol is still absent.
        if (!library.hasSymbol("MainLX"))
            library.loadFolder(std::filesystem::path(EASELRY_SOURCE_DIR) / "design");
        doc = platform::XmlDocument::parse(kFlow);
        flow = library.build<IntroFlow>("IntroFlow");
        ASSERT_TRUE(flow);
        host.stage().addChild(flow);
        flow->init(640, 1136, 1136, 1);
        flow->addEventListener(BMEvent::STEPS_COMPLETED, [this](platform::Event&) { ++done; });
        flow->addEventListener(BMEvent::POINTS_SELECTED, [this](platform::Event&) { ++meets; });
    }
    void TearDown() override {
        // Drops the fixture's hold on the flow before the shared tweens and frame loop are
        // cleared.
        flow.reset();
        platform::Tween::killAll();
        platform::FrameLoop::instance().reset();
    }
    // The default name carries markup characters, so a test that doesn't choose a name also runs
    // the escaping.
    void start(const std::string& name = "Sam <b>&") {
        flow->build(name, doc->root());
        flow->showMe();
        host.advance(600);
    }
    // Parts at any depth: the pop-ups keep their buttons in their window.
    static std::shared_ptr<platform::DisplayObject> find(const platform::DisplayObject& holder,
                                                         const std::string& name) {
        // A direct child wins over a deeper part of the same name; otherwise the first match in
        // depth-first order is taken, and null means none.
        if (auto direct = platform::findChild(holder, name)) return direct;
        if (const auto* box = dynamic_cast<const platform::Container*>(&holder))
            for (const auto& child : box->children())
                if (auto found = find(*child, name)) return found;
        return nullptr;
    }
    void press(const platform::DisplayObject& holder, const char* name) {
        auto part = find(holder, name);
        ASSERT_TRUE(part) << name;
        // Bounds are taken in stage coordinates because the click is: a part at x 60 and 520 wide
        // is clicked at x 320. The click goes to a place, not to the part, so something lying over
        // it could take it instead.
        const platform::Rect box = part->getBounds(host.stage());
        host.click(box.x + box.width / 2, box.y + box.height / 2);
        host.advance(100);
    }
    std::string popupHeader() const {
        auto field = std::dynamic_pointer_cast<platform::TextField>(find(*flow->popup(), "txt"));
        return field ? field->text() : "";
    }
    // Judges by what is seen, not by currentBubble(): a bubble still fading has an alpha of 0.99
    // or less and doesn't count. Gives -1 when none is fully shown, and the last one if several
    // are.
    int shownBubble(const intro::Step3& phone) const {
        int shown = -1;
        for (std::size_t i = 0; i < phone.bubbles().size(); ++i)
            if (phone.bubbles()[i]->alpha() > 0.99) shown = static_cast<int>(i);
        return shown;
    }

    platform::HeadlessHost host{640, 1136};
    platform::HeadlessServices services;
    // The flow is built from this document's root, so the document stays with the fixture for the
    // whole test.
    std::optional<platform::XmlDocument> doc;
    std::shared_ptr<IntroFlow> flow;
    int done = 0;
    int meets = 0;
};

TEST_F(IntroFlowTest, PagesAndPopUpsComeInOrder) {
    start();
    ASSERT_EQ(flow->currentPage(), flow->greeting());
    press(*flow->greeting(), "meet_btn");
    press(*flow->greeting(), "meet_btn");
    EXPECT_EQ(meets, 2) << "the meet button works every time and the page stays";
    EXPECT_EQ(flow->currentPage(), flow->greeting());
    press(*flow->greeting(), "start_btn");
    EXPECT_EQ(flow->currentPage(), flow->explanation());
    host.advance(400);
    press(*flow->explanation(), "close_btn");
    // One header for each phone, in order: phone 0 shows P2, phone 3 shows P5. The loop runs over
    // phones(), so this array must have an entry for each of them.
    const char* headers[] = {"P2", "P3", "P4", "P5"};
    for (std::size_t i = 0; i < flow->phones().size(); ++i) {
        const auto& phone = flow->phones()[i];
        EXPECT_EQ(flow->currentPage(), phone) << i;
        EXPECT_EQ(flow->popup()->parent(), flow.get()) << "the pop-up lies over the phone";
        host.advance(800);
        EXPECT_EQ(popupHeader(), headers[i]);
        EXPECT_EQ(phone->currentBubble(), -1) << "no bubble before the pop-up closes";
        press(*flow->popup(), "close_btn");
        // Closing takes the pop-up off its parent at once, and the same closing starts the phone's
        // first bubble.
        EXPECT_EQ(flow->popup()->parent(), nullptr);
        EXPECT_EQ(phone->currentBubble(), 0);
        host.advance(300);
        press(*phone, "next_btn");
    }
    EXPECT_EQ(flow->currentPage(), flow->avatarPage());
    host.advance(400);
    press(*flow->avatarPage(), "next_btn");
    EXPECT_EQ(done, 1);
    // After the last page the flow reports completion once and leaves no page behind on itself.
    EXPECT_EQ(flow->numChildren(), 0u);
}

TEST_F(IntroFlowTest, TheNameIsEscapedAndReplacedOnce) {
    start();
    const std::string shown = flow->greeting()->title()->text();
    EXPECT_EQ(shown, "HELLO, SAM <B>&! [NAME]") << "the name as text, once";
}

TEST_F(IntroFlowTest, EachBuildGreetsItsOwnUserWithFreshPages) {
    start("Ann");
    // Holding the first page keeps it alive, so the new page can't get the same address and the
    // comparison below means something.
    auto first = flow->greeting();
    start("Noor");
    EXPECT_NE(flow->greeting(), first);
    EXPECT_EQ(flow->greeting()->title()->text(), "HELLO, NOOR! [NAME]");
    press(*flow->greeting(), "meet_btn");
    // A listener left from the first build would make this one press count twice.
    EXPECT_EQ(meets, 1) << "no listener from the first build";
}

// A greeting too long for one line pushes the line under the title down with it; a short one
// leaves the design's places.
TEST_F(IntroFlowTest, TheLineStaysUnderAGreetingThatWraps) {
    // Looks the line up anew on each call, because every start() replaces the greeting page.
    auto lineOf = [this] { return find(*flow->greeting(), "hline_mc"); };
    start("Sam");
    // Kept as a number, since the page it comes from is replaced by the second build.
    const double shortLineY = lineOf()->y();
    const auto& shortTitle = *flow->greeting()->title();
    EXPECT_LE(shortTitle.y() + shortTitle.height(), shortLineY);
    start("Noor Haddad");
    const auto& longTitle = *flow->greeting()->title();
    // Guards the test itself: if the longer name fitted on one line, the checks below would prove
    // nothing about wrapping.
    ASSERT_GT(longTitle.numLines(), 1) << "the test wants a greeting of two lines";
    EXPECT_GE(lineOf()->y(), longTitle.y() + longTitle.height());
    EXPECT_GT(lineOf()->y(), shortLineY);
}

TEST_F(IntroFlowTest, BubblesTakeTurnsEvery25SecondsAndATapRestartsTheWait) {
    start();
    press(*flow->greeting(), "start_btn");
    host.advance(400);
    press(*flow->explanation(), "close_btn");
    host.advance(800);
    press(*flow->popup(), "close_btn");
    const auto& phone = *flow->phones().front();
    ASSERT_EQ(phone.bubbles().size(), 3u);
    // The bubbles' clock starts when the pop-up closes, and press() has already used 100 ms of it.
    // The checks fall at about 300, 2700, 5200 and 7700 ms, shortly after the turns at 2500, 5000
    // and 7500.
    host.advance(200);
    EXPECT_EQ(shownBubble(phone), 0);
    host.advance(2400);
    EXPECT_EQ(shownBubble(phone), 1) << "the next bubble at 2.5 s";
    host.advance(2500);
    EXPECT_EQ(shownBubble(phone), 2);
    host.advance(2500);
    EXPECT_EQ(shownBubble(phone), 0) << "after the last, the first";
    // Brings the clock to about 9200 ms, before the turn due at 10000, so the change that follows
    // can only come from the tap.
    host.advance(1500);
    host.click(320, 300);  // the tap area over the page
    host.advance(100);
    EXPECT_EQ(shownBubble(phone), 1) << "a tap shows the next at once";
    // Now about 2400 ms after the tap and past the old turn at 10000: without a restarted wait,
    // bubble 2 would be showing already.
    host.advance(2300);
    EXPECT_EQ(shownBubble(phone), 1) << "and gives it a full 2.5 s";
    host.advance(300);
    EXPECT_EQ(shownBubble(phone), 2);
}

// Phone designs other than the flow's own: a single bubble keeps showing through the timer and
// every tap; without bubbles only the tap hint comes, and the timer and taps change nothing.
TEST_F(IntroFlowTest, APhoneWithOneBubbleKeepsItAndOneWithoutShowsOnlyTheHint) {
    auto& library = platform::DesignLibrary::instance();
    const std::string phone = R"(<container name="phone_mc" x="170" y="260">
        <shape name="back_mc"><rect width="320" height="600" fill="introPhone"/></shape>
        BUBBLES
        <container name="tap_mc" x="110"><shape><rect width="100" height="40" fill="introSoft"/></shape></container>
      </container>)";
    const std::string page = R"(<symbol name="NAME" class="intro::Step3">
      <shape name="back_mc"><rect width="640" height="1136" fill="white"/></shape>
      <text name="title_mc" format="introHeading" x="40" y="150" width="560" height="48">T</text>
      PHONE
      <button name="next_btn" x="60" y="990"><up><shape><rect width="520" height="80" fill="accent"/></shape></up></button>
    </symbol>)";
    // Fills the templates from the inside out: the bubbles go into a copy of the phone, then the
    // phone into a copy of the page. Each replacement hits the first match only, and the search is
    // case-sensitive, so "Phone" in a symbol's name isn't taken for PHONE.
    auto symbol = [&](const std::string& name, const std::string& bubbles) {
        std::string phonePart = phone;
        phonePart.replace(phonePart.find("BUBBLES"), 7, bubbles);
        std::string text = page;
        text.replace(text.find("NAME"), 4, name);
        text.replace(text.find("PHONE"), 5, phonePart);
        return text;
    };
    // These symbols join the shared library and remain there for later tests, hence names of their
    // own.
    const auto report = library.loadText(
        "<design>" +
            symbol(
                "testPhoneOneBubble",
                R"(<container name="bubble0" y="120"><shape><rect width="240" height="80" fill="accent"/></shape></container>)") +
            symbol("testPhoneNoBubble", "") + "</design>",
        "intro-phones", EASELRY_SOURCE_DIR);
    ASSERT_TRUE(report.ok());

    struct Case {
        const char* symbol;
        std::size_t bubbles;
    };
    for (const Case& c : {Case{"testPhoneOneBubble", 1}, Case{"testPhoneNoBubble", 0}}) {
        SCOPED_TRACE(c.symbol);
        // The page runs without a flow here, so the test itself calls init, showMe and launch in
        // that order.
        auto phonePage = library.build<intro::Step3>(c.symbol);
        ASSERT_TRUE(phonePage);
        host.stage().addChild(phonePage);
        phonePage->init(640, 1136, 1136, 1);
        phonePage->showMe();
        host.advance(400);
        phonePage->launch();
        ASSERT_EQ(phonePage->bubbles().size(), c.bubbles);
        for (int moment = 0; moment < 4; ++moment) {
            // Moments 0, 1 and 3 wait 2600 ms, longer than the 2.5 s timer; moment 2 waits just
            // 100 ms and taps, so timer and tap are tried apart.
            host.advance(moment == 2 ? 100 : 2600);
            if (moment == 2) host.click(320, 300);  // a tap on the page
            EXPECT_EQ(phonePage->tapHint()->alpha(), 1) << moment;
            EXPECT_EQ(shownBubble(*phonePage), c.bubbles == 1 ? 0 : -1) << moment;
            if (c.bubbles == 1) {
                EXPECT_EQ(phonePage->currentBubble(), 0);
            }
        }
        // Takes the page away so that the next case's tap at the same place doesn't meet it.
        host.stage().removeChild(*phonePage);
    }
}

}  // namespace
