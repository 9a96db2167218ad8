/*
 * Drives a desktop text input through a headless host and checks which clicks and keys it takes
 * and which go on to the app. Counters on the stage and on the host's key listeners rise only when
 * the input lets an event pass, so they show who received it. The other tests check drawn
 * alignment by reading pixels, the filtering of typed and pasted text, and selection by mouse.
 */
#include "platform/device/TextInputDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/display/InputEvents.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

class TextInputDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame loop is shared by the whole process, so it is reset on both sides of a test to
        // keep registrations from leaking into the next one.
        FrameLoop::instance().reset();
        input.setViewport({100, 200, 300, 40});
        host.stage().addEventListener(PointerEvent::DOWN, [this](Event&) { ++treePresses; });
        host.addKeyListener(KeyEvent::KEY_DOWN, [this](const KeyEvent&) { ++treeKeys; });
    }
    void TearDown() override { FrameLoop::instance().reset(); }

    void press(int code, std::uint32_t modifiers = KeyEvent::None) {
        host.key(KeyEvent(KeyEvent::KEY_DOWN, code, modifiers));
        host.key(KeyEvent(KeyEvent::KEY_UP, code, modifiers));
    }

    // Declared before the input, which is built from its stage pointer. Members are destroyed in
    // reverse order, so the input also goes first.
    HeadlessHost host{640, 1136};
    // The clipboard text mixes digits, letters and a line break, so one paste exercises both the
    // character filter and the single-line rule.
    TextInputDesktop input{host.stagePointer(), TextInputLines::Single,
                           [] { return std::string("12ab34\n5678"); }};
    int treePresses = 0;
    int treeKeys = 0;
};

TEST_F(TextInputDesktopTest, AClickFocusesTheFieldWhichThenTakesTheHostsText) {
    press('x');
    EXPECT_EQ(treeKeys, 1);  // no focus: keys are the app's
    host.click(150, 220);
    ASSERT_TRUE(input.hasFocus());
    EXPECT_EQ(treePresses, 0);
    // Typed characters arrive as text events, separate from key presses. The key count must stay
    // at 1 through the text and the Backspace, since the focused field takes both.
    host.key(KeyEvent::textInput("héllo"));
    press(KeyEvent::BACKSPACE);
    EXPECT_EQ(input.text(), "héll");
    EXPECT_EQ(treeKeys, 1);
    host.click(500, 600);  // elsewhere: the focus goes and the tree has the click
    EXPECT_FALSE(input.hasFocus());
    EXPECT_EQ(treePresses, 1);
}

TEST_F(TextInputDesktopTest, AShortLineLinesUpAsTheAlignmentSays) {
    struct Case {
        const char* align;
        double left;  // the ink's extent within the viewport (100 to 400), roughly
        double right;
    };
    // Much narrower than the 300 pixel viewport, so the alignments leave clearly different gaps.
    input.setText("WW");
    for (const Case c : {Case{"left", 100, 180}, Case{"center", 200, 300}, Case{"right", 320, 400},
                         Case{"end", 320, 400}, Case{"start", 100, 180}}) {
        SCOPED_TRACE(c.align);
        input.setTextAlign(c.align);
        // A frame has to be drawn before the pixels can show the new alignment.
        host.step();
        // Both start beyond the opposite edge, so the first dark pixel found sets them both.
        int inkLeft = 640;
        int inkRight = -1;
        for (int y = 200; y < 240; ++y) {
            for (int x = 100; x < 400; ++x) {
                // Tests the lowest byte of the pixel: a value under 128 counts as ink, which
                // leaves out the lighter edges of the glyphs.
                if ((host.frame().pixel(x, y) & 0xFF) < 128) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        }
        EXPECT_GE(inkLeft, c.left);
        EXPECT_LE(inkRight, c.right);
    }
}

TEST_F(TextInputDesktopTest, PastedAndTypedTextFollowTheFieldsRules) {
    input.setRestrict("0-9");
    input.setMaxChars(6);
    host.click(150, 220);
    host.key(KeyEvent::textInput("a1"));
    // Typing "a1" left "1". The clipboard's "12ab34\n5678" is reduced to "12345678", and the
    // joined "112345678" is cut to six characters.
    press('v', KeyEvent::Control);
    EXPECT_EQ(input.text(), "112345");  // letters and the line break refused, then cut to 6
    press('v', KeyEvent::Control);
    EXPECT_EQ(input.text(), "112345");  // full
}

TEST_F(TextInputDesktopTest, AClickPlacesTheCaretAndADragSelects) {
    input.setText("abcdefghij");
    // Just inside the left edge, so the caret goes before the first letter.
    host.click(100.5, 220);
    EXPECT_EQ(input.selectionActiveIndex(), 0u);
    // Ends near the right edge, beyond the short text, so the active end stops after the tenth
    // letter while the anchor stays at 0. Typing then replaces all ten.
    host.drag({100.5, 220}, {399, 220}, 50);
    EXPECT_EQ(input.selectionAnchorIndex(), 0u);
    EXPECT_EQ(input.selectionActiveIndex(), 10u);
    host.key(KeyEvent::textInput("Z"));
    EXPECT_EQ(input.text(), "Z");
}

// The click is within the viewport, so only the field's visibility can explain why the stage
// receives it.
TEST_F(TextInputDesktopTest, AHiddenFieldIsClickedThrough) {
    input.setVisible(false);
    host.click(150, 220);
    EXPECT_FALSE(input.hasFocus());
    EXPECT_EQ(treePresses, 1);
}

}  // namespace
