// The focused headless text input in the host's pictures: its text as the native field draws
// it, without the caret, and redrawn as the user types.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/TextInputDesktop.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/display/Shape.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

const Rect kViewport{40, 100, 400, 40};

void placeAt(TextInput& input) {
    input.setViewport(kViewport);
    input.setFontSize(24);
    input.setColor(0x222222);
}

// The viewport's pixels of the host's frame, one opaque colour each.
std::vector<std::uint32_t> viewportPixels(HeadlessHost& host) {
    const FrameSurface& frame = host.frame();
    std::vector<std::uint32_t> pixels;
    for (int y = static_cast<int>(kViewport.y); y < kViewport.bottom(); ++y)
        for (int x = static_cast<int>(kViewport.x); x < kViewport.right(); ++x)
            pixels.push_back(frame.pixel(x, y) & 0xFFFFFF);
    return pixels;
}

int inkIn(const std::vector<std::uint32_t>& pixels) {
    int ink = 0;
    for (std::uint32_t pixel : pixels)
        ink += pixel != 0xFFFFFF;
    return ink;
}

class HeadlessTextInput : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().reset();
        // A white page under the input, as the app's forms have.
        auto page = std::make_shared<Shape>();
        page->beginFill(0xFFFFFF);
        page->drawRect(0, 0, 480, 240);
        host.stage().addChild(page);
        placeAt(*input);
        host.render();
    }
    void TearDown() override {
        input.reset();
        FrameLoop::instance().reset();
    }

    HeadlessHost host{480, 240};
    std::shared_ptr<TextInputHeadless> input = std::make_shared<TextInputHeadless>();
};

TEST_F(HeadlessTextInput, TheFocusedInputShowsWhatWasTypedAsTheNativeFieldDrawsIt) {
    input->focus();
    input->type("Ann Lee");
    const auto typed = viewportPixels(host);
    EXPECT_GT(inkIn(typed), 50) << "the typed text is drawn";
    input->blur();

    // The same text in the drawn desktop field, which shows no caret while it has no focus.
    HeadlessHost desktop(480, 240);
    auto page = std::make_shared<Shape>();
    page->beginFill(0xFFFFFF);
    page->drawRect(0, 0, 480, 240);
    desktop.stage().addChild(page);
    TextInputDesktop drawn(desktop.stagePointer());
    placeAt(drawn);
    drawn.setText("Ann Lee");
    EXPECT_EQ(typed, viewportPixels(desktop));
}

TEST_F(HeadlessTextInput, EachKeystrokeIsDrawnWithNothingElseChanging) {
    input->focus();
    input->type("Ann");
    const auto three = viewportPixels(host);
    input->type(" Lee");
    EXPECT_GT(inkIn(viewportPixels(host)), inkIn(three));
    input->pressKey(KeyEvent::BACKSPACE);
    input->pressKey(KeyEvent::BACKSPACE);
    input->pressKey(KeyEvent::BACKSPACE);
    input->pressKey(KeyEvent::BACKSPACE);
    EXPECT_EQ(viewportPixels(host), three);
}

struct Unshown {
    const char* name;
    std::function<void(TextInputHeadless&)> make;
};

class HeadlessTextInputUnshown : public HeadlessTextInput,
                                 public ::testing::WithParamInterface<Unshown> {};

// The app draws the text of an input without the focus itself; a focused empty input would
// show only the caret, which a picture leaves out.
TEST_P(HeadlessTextInputUnshown, LeavesTheViewportAsTheTreeDrewIt) {
    GetParam().make(*input);
    EXPECT_EQ(inkIn(viewportPixels(host)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessTextInputUnshown,
    ::testing::Values(Unshown{"focused and empty", [](TextInputHeadless& in) { in.focus(); }},
                      Unshown{"typed and then left",
                              [](TextInputHeadless& in) {
                                  in.focus();
                                  in.type("Ann Lee");
                                  in.blur();
                              }},
                      Unshown{"hidden while focused",
                              [](TextInputHeadless& in) {
                                  in.focus();
                                  in.type("Ann Lee");
                                  in.setVisible(false);
                              }},
                      Unshown{"set by code without the focus",
                              [](TextInputHeadless& in) { in.setText("Ann Lee"); }}),
    testsupport::CaseName());

TEST_F(HeadlessTextInput, APasswordShowsBulletsNotItsLetters) {
    input->setDisplayAsPassword(true);
    input->focus();
    input->type("gallery42");
    const auto bullets = viewportPixels(host);
    EXPECT_GT(inkIn(bullets), 0);
    input->setDisplayAsPassword(false);
    EXPECT_NE(viewportPixels(host), bullets);
}

TEST_F(HeadlessTextInput, AnInputThatGoesAwayFocusedLeavesNothingDrawn) {
    input->focus();
    input->type("Ann Lee");
    ASSERT_GT(inkIn(viewportPixels(host)), 0);
    input.reset();
    EXPECT_EQ(inkIn(viewportPixels(host)), 0);
}

}  // namespace
