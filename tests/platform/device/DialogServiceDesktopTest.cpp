/*
 * Drives the drawn dialogs through a headless host with real pointer and key events, then checks
 * what they report and what they paint. The tests compute the same DialogLayout as the screen
 * uses, aim at its rectangles, and read the answers from the events that the dialogs send. A
 * listener on the stage counts the presses that get past the dialogs, which shows whether an open
 * dialog keeps the pointer to itself. The frame loop is shared by the process, so it is reset
 * before and after each test.
 */
#include "platform/device/DialogServiceDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/device/DialogLayout.h"
#include "platform/display/InputEvents.h"
#include "platform/host/HeadlessHost.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

class DialogServiceDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().reset();
        dialogs.addEventListener(DialogEvent::CLOSED, [this](Event& event) {
            auto& closed = static_cast<DialogEvent&>(event);
            // Each closing is kept as a pair of dialog id and button index, in the order in which
            // the events arrive.
            closings.push_back({closed.id(), closed.buttonIndex()});
        });
        host.stage().addEventListener(PointerEvent::DOWN, [this](Event&) { ++treePresses; });
    }
    void TearDown() override { FrameLoop::instance().reset(); }

    // The size given to the layout must be that of the host below, or the point would miss the
    // drawn button. Buttons are found by their index, not by their place in the list, because the
    // layout may order them differently. An unknown index fails the test and gives the point 0,0.
    Point centreOfButton(const DialogService::Alert& alert, int index) {
        const DialogLayout layout = DialogLayout::alert(alert, 640, 1136);
        for (const auto& button : layout.buttons)
            if (button.index == index)
                return {button.rect.x + button.rect.width / 2,
                        button.rect.y + button.rect.height / 2};
        ADD_FAILURE() << "no button " << index;
        return {};
    }
    void pressKey(int code) {
        host.key(KeyEvent(KeyEvent::KEY_DOWN, code, KeyEvent::None));
        host.key(KeyEvent(KeyEvent::KEY_UP, code, KeyEvent::None));
    }

    // Declared before the dialogs, which take its stage pointer when they are built and are
    // destroyed before it.
    HeadlessHost host{640, 1136};
    DialogServiceDesktop dialogs{host.stagePointer()};
    std::vector<std::pair<int, int>> closings;
    int treePresses = 0;
};

TEST_F(DialogServiceDesktopTest, AClickOnADrawnButtonClosesTheAlert) {
    const DialogService::Alert alert{3, "Rate us", "Rate Easelry!", "Later", {"Rate", "Never"}};
    // The last button goes first and the cancel button sits in the middle, so an index that merely
    // followed the order of the clicks would fail.
    for (int index : {2, 0, 1}) {
        dialogs.showAlert(alert);
        const Point at = centreOfButton(alert, index);
        host.click(at.x, at.y);
        EXPECT_FALSE(dialogs.hasModal()) << index;
    }
    EXPECT_EQ(closings, (std::vector<std::pair<int, int>>{{3, 2}, {3, 0}, {3, 1}}));
    EXPECT_EQ(treePresses, 0);
    host.click(10, 10);  // with no dialog up the tree has the pointer back
    EXPECT_EQ(treePresses, 1);
}

TEST_F(DialogServiceDesktopTest, APressThatSlidesOffTheButtonDoesNothing) {
    const DialogService::Alert alert{4, "Error", "", "Close", {"Retry"}};
    dialogs.showAlert(alert);
    const Point close = centreOfButton(alert, 0);
    const Point retry = centreOfButton(alert, 1);
    // Press and release land on different buttons, so neither Close nor Retry may count as
    // clicked.
    host.pointerDown(close.x, close.y);
    host.pointerUp(retry.x, retry.y);
    host.click(320, 10);  // outside the box: modal, nothing happens
    EXPECT_TRUE(closings.empty());
    EXPECT_EQ(treePresses, 0);
}

TEST_F(DialogServiceDesktopTest, EnterPressesTheFirstOptionAndEscapeCancels) {
    struct Case {
        DialogService::Alert alert;
        int key;
        int expectedButton;  // -1: stays open
    };
    // Enter takes button 1 when there are other buttons and falls back to the cancel button 0 when
    // there are none. Escape needs a cancel button: the "Pick" alert has an empty cancel text, so
    // Escape leaves it open.
    const Case cases[] = {
        {{1, "Version", "", "Cancel", {"Open App Store"}}, KeyEvent::ENTER, 1},
        {{1, "Version", "", "Cancel", {"Open App Store"}}, KeyEvent::ESCAPE, 0},
        {{2, "Error", "", "Close", {}}, KeyEvent::ENTER, 0},
        {{3, "Pick", "", "", {"One", "Two"}}, KeyEvent::ESCAPE, -1},
        {{3, "Pick", "", "", {"One", "Two"}}, KeyEvent::ENTER, 1},
    };
    for (const auto& c : cases) {
        closings.clear();
        dialogs.showAlert(c.alert);
        pressKey(c.key);
        if (c.expectedButton < 0) {
            EXPECT_TRUE(closings.empty());
            // Enter closes the alert that Escape left open, so that the next case starts without a
            // dialog.
            pressKey(KeyEvent::ENTER);
        } else {
            EXPECT_EQ(closings, (std::vector<std::pair<int, int>>{{c.alert.id, c.expectedButton}}));
        }
        EXPECT_FALSE(dialogs.hasModal());
    }
}

TEST_F(DialogServiceDesktopTest, TheDrawnBoxIsWhiteOverADimmedStage) {
    host.render();
    // The corner pixel is taken before the alert is shown, because the dimming is checked only as
    // a change from this value.
    const std::uint32_t before = host.frame().pixel(5, 5);
    const DialogService::Alert alert{1, "Title", "A message", "Close", {}};
    dialogs.showAlert(alert);
    host.step();
    const DialogLayout layout = DialogLayout::alert(alert, 640, 1136);
    // The point is 8 in from the left edge at half height, chosen to hit plain background. The
    // mask drops the top byte, so only the three colour channels are compared.
    EXPECT_EQ(host.frame().pixel(int(layout.box.x + 8), int(layout.box.y + layout.box.height / 2)) &
                  0xFFFFFF,
              0xFFFFFFu);
    EXPECT_NE(host.frame().pixel(5, 5), before);
}

TEST_F(DialogServiceDesktopTest, EachButtonIsDrawnInTheColourOfItsStyle) {
    using Style = DialogService::ButtonStyle;
    DialogService::Alert alert{4, "Delete the note?", "", "Keep", {"Delete", "Save"}};
    // The styles belong to the other buttons only, so entry 0 is the style of button 1. Button 2
    // has no entry and falls back to Positive, while button 0 is the cancel button.
    alert.otherStyles = {Style::Negative};
    EXPECT_EQ(alert.styleOf(0), Style::Cancel);
    EXPECT_EQ(alert.styleOf(1), Style::Negative);
    EXPECT_EQ(alert.styleOf(2), Style::Positive) << "a button without a style is positive";
    dialogs.showAlert(alert);
    host.step();
    // Pixels of the label's colour (or close to it) inside each button.
    auto inked = [&](const Rect& rect, std::uint32_t rgb) {
        int count = 0;
        for (int y = int(rect.y); y < int(rect.bottom()); ++y) {
            for (int x = int(rect.x); x < int(rect.right()); ++x) {
                const std::uint32_t pixel = host.frame().pixel(x, y);
                // Sum of the differences of the three channels. The limit of 40 lets in slightly
                // blended edges but keeps the inks apart: 0x6E6E6E against 0xC62828 gives 88 + 70
                // + 70 = 228.
                int distance = 0;
                for (int shift : {16, 8, 0})
                    distance += std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF));
                if (distance < 40) ++count;
            }
        }
        return count;
    };
    struct Ink {
        int index;
        std::uint32_t rgb;
    };
    const DialogLayout layout = DialogLayout::alert(alert, 640, 1136);
    ASSERT_EQ(layout.buttons.size(), 3u);
    // Each ink is looked for in every button, so a colour that appears in the wrong button fails
    // as well as one that is missing.
    for (const Ink ink : {Ink{0, 0x6E6E6E}, Ink{1, 0xC62828}, Ink{2, DialogLayout::ACCENT}}) {
        SCOPED_TRACE(ink.index);
        for (const auto& button : layout.buttons) {
            if (button.index == ink.index) {
                EXPECT_GT(inked(button.rect, ink.rgb), 20);
            } else {
                EXPECT_EQ(inked(button.rect, ink.rgb), 0);
            }
        }
    }
}

TEST_F(DialogServiceDesktopTest, ThePickerTakesADayByClickAndArrowKeys) {
    std::vector<DialogDate> chosen;
    dialogs.addEventListener(DialogDateEvent::SELECTED, [&](Event& event) {
        chosen.push_back(static_cast<DialogDateEvent&>(event).date());
    });
    ASSERT_TRUE(dialogs.showDatePicker(
        {"Select date:", "Cancel", "Done", "Today", DialogDate{2024, 2, 10}}));
    // The layout is computed once, for February. The click on the arrow for the next month still
    // uses it after the selection has moved to the 21st.
    const DialogLayout layout = DialogLayout::picker(*dialogs.datePicker(), 640, 1136);
    const auto& day = layout.days[20];  // the 21st
    host.click(day.rect.x + day.rect.width / 2, day.rect.y + day.rect.height / 2);
    EXPECT_EQ(dialogs.datePicker()->selection, (DialogDate{2024, 2, 21}));
    // The next month keeps the day, giving 21 March; the Down key then adds a week, giving 28
    // March, which Enter sends as the chosen date.
    host.click(layout.nextMonth.x + 5, layout.nextMonth.y + 5);
    pressKey(KeyEvent::DOWN);
    pressKey(KeyEvent::ENTER);
    EXPECT_EQ(chosen, (std::vector<DialogDate>{{2024, 3, 28}}));
}

}  // namespace
