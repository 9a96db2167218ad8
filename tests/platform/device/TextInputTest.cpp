/*
 * Drives headless text inputs as a user would, by typing, pasting, pressing keys and moving the
 * focus, then checks the resulting text and the events reported. Each test builds its own inputs,
 * sets their limits, acts on them and reads text() back. Where the order of events matters, a
 * Recorder is attached and its list compared at the end. The focus is shared between inputs
 * through the static TextInput::focused(), so the later tests also check that an input gives it up
 * when it is blurred, hidden or destroyed.
 */
#include "platform/device/TextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/TextInputHeadless.h"
#include "platform/device/TextInputRestrict.h"
#include "platform/display/InputEvents.h"

using namespace platform;

namespace {

// Records the input's reports by type, key events with their code.
class Recorder {
public:
    // The listeners hold this, so the recorder must stay alive and at the same address for as long
    // as the input can report.
    explicit Recorder(TextInput& input) {
        for (const char* type :
             {TextInput::CHANGE, TextInput::FOCUS_IN, TextInput::FOCUS_OUT,
              TextInput::SOFT_KEYBOARD_ACTIVATING, TextInput::SOFT_KEYBOARD_ACTIVATE,
              TextInput::SOFT_KEYBOARD_DEACTIVATE})
            input.addEventListener(type, [this](Event& event) { seen.push_back(event.type()); });
        for (const char* type : {TextInput::KEY_DOWN, TextInput::KEY_UP})
            input.addEventListener(type, [this](Event& event) {
                // The cast relies on these two types arriving as KeyEvent. Backspace, for one, is
                // stored as "key-down 8".
                seen.push_back(event.type() + " " +
                               std::to_string(static_cast<KeyEvent&>(event).keyCode()));
            });
    }
    std::vector<std::string> seen;
};

// Each case runs twice, typed and pasted, because both ways in must filter alike. An empty pattern
// lets everything through, a leading ^ starts from everything and takes characters out, and a
// later ^ takes them out of what came before it: a-z^q turns quiz into uiz.
TEST(TextInputRestrictTest, TakesOnlyTheCharactersOfItsClass) {
    struct Case {
        const char* pattern;
        const char* typed;
        const char* kept;
    };
    // A hyphen is literal when it is escaped or stands first or last. Ranges compare whole
    // characters, not bytes, so À-ÿ keeps é and ü but drops A.
    const Case cases[] = {
        {"", "any text ✓", "any text ✓"},
        {"0-9", "a1b2 3", "123"},
        {"A-Za-z ", "Hi 5 there!", "Hi  there"},
        {"^0-9", "a1b2", "ab"},
        {"a-z^q", "quiz", "uiz"},
        {"0-9\\-", "12-34a", "12-34"},
        {"-0-9", "-1+2", "-12"},
        {"0-9-", "3-4", "3-4"},
        {"^\\^", "a^b", "ab"},
        {"\\\\a", "a\\b", "a\\"},
        {"^", "abc", "abc"},
        {"z-a", "mz", "mz"},  // a reversed range still counts
        {"À-ÿ", "éAü", "éü"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        TextInputHeadless input;
        input.setRestrict(c.pattern);
        input.focus();
        input.type(c.typed);
        EXPECT_EQ(input.text(), c.kept);
        // A fresh input, so text left from typing cannot hide a failed paste. It is not focused,
        // and the paste must work all the same.
        TextInputHeadless pasted;
        pasted.setRestrict(c.pattern);
        pasted.paste(c.typed);
        EXPECT_EQ(pasted.text(), c.kept);
    }
}

// The room left is the limit less the present length, plus what the selection gives up: with a
// limit of 5 and abc selected it is 5 - 3 + 3 = 5, so 12345 of 123456 goes in.
TEST(TextInputTest, MaxCharsCutsTypedAndPastedText) {
    struct Case {
        const char* name;
        int maxChars;
        const char* restrict;
        const char* start;
        std::size_t selectFrom;  // selection over start, to its end
        bool paste;
        const char* input;
        const char* expected;
        // Typing reports one change for each character taken, a paste reports one for the whole
        // text, and input that adds nothing reports none.
        int changes;
    };
    // A limit of 0 means no limit. Characters the pattern refuses are dropped before counting, so
    // 1a2b3c4 with a limit of 3 gives 123 and only the 4 falls to the limit. äöü fits into 3
    // although it takes 6 bytes in UTF-8.
    const Case cases[] = {
        {"typing stops at the limit", 5, "", "", 0, false, "abcdefg", "abcde", 5},
        {"a paste is cut to the room left", 5, "", "ab", 2, true, "cdefg", "abcde", 1},
        {"a paste over a selection counts it free", 5, "", "abc", 0, true, "123456", "12345", 1},
        {"a full field takes nothing", 3, "", "abc", 3, true, "d", "abc", 0},
        {"refused characters take no room", 3, "0-9", "", 0, false, "1a2b3c4", "123", 3},
        {"characters, not bytes", 3, "", "", 0, true, "äöüß", "äöü", 1},
        {"no limit", 0, "", "", 0, true, "abcdefghij", "abcdefghij", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextInputHeadless input;
        input.setText(c.start);
        input.setMaxChars(c.maxChars);
        input.setRestrict(c.restrict);
        // A selectFrom equal to the length leaves just a caret at the end, while 0 selects the
        // whole start text.
        input.selectRange(c.selectFrom, input.length());
        int changes = 0;
        // Attached after the set-up, so only the typing or the paste is counted.
        input.addEventListener(TextInput::CHANGE, [&](Event&) { ++changes; });
        if (c.paste)
            input.paste(c.input);
        else
            input.type(c.input);
        EXPECT_EQ(input.text(), c.expected);
        EXPECT_EQ(changes, c.changes);
    }
}

// Pattern and limit bind the user, not the program. MESSAGE breaks both, being letters and longer
// than 2, yet it stays whole and the caret moves to its end at 7.
TEST(TextInputTest, TextSetByCodeIsNeitherFilteredNorReported) {
    TextInputHeadless input;
    Recorder recorder(input);
    input.setRestrict("0-9");
    input.setMaxChars(2);
    input.setText("MESSAGE");
    EXPECT_EQ(input.text(), "MESSAGE");
    EXPECT_EQ(input.selectionActiveIndex(), 7u);
    EXPECT_TRUE(recorder.seen.empty());
}

// A single-line input drops the breaks and ignores Enter. A multi-line one turns \r\n and a lone
// \r into one \n each, so its text holds a single kind of line break.
TEST(TextInputTest, LineBreaksBelongToMultiLineInputsOnly) {
    TextInputHeadless single;
    single.paste("one\r\ntwo\nthree");
    single.pressKey(KeyEvent::ENTER);
    EXPECT_EQ(single.text(), "onetwothree");

    TextInputHeadless multi(TextInputLines::Multiple);
    EXPECT_TRUE(multi.multiline());
    multi.paste("one\r\ntwo\rthree");
    multi.pressKey(KeyEvent::ENTER);
    EXPECT_EQ(multi.text(), "one\ntwo\nthree\n");
}

// The steps build on one another and the final list checks their order. A key that edits reports
// its change between key-down and key-up, Home and Control+A report no change, and type() reports
// changes but no keys.
TEST(TextInputTest, EditingKeysAndSelection) {
    TextInputHeadless input;
    Recorder recorder(input);
    input.setText("hello");
    input.pressKey(KeyEvent::BACKSPACE);
    EXPECT_EQ(input.text(), "hell");
    input.pressKey(KeyEvent::HOME);
    input.pressKey(KeyEvent::DELETE);
    EXPECT_EQ(input.text(), "ell");
    input.selectRange(1, 3);
    input.type("X");
    EXPECT_EQ(input.text(), "eX");
    input.pressKey('a', KeyEvent::Control);
    input.type("new");
    EXPECT_EQ(input.text(), "new");
    // The anchor stays at 3 and the active end moves to 2, which selects the w.
    input.pressKey(KeyEvent::LEFT, KeyEvent::Shift);
    EXPECT_EQ(input.selectionAnchorIndex(), 3u);
    EXPECT_EQ(input.selectionActiveIndex(), 2u);
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"key-down 8", "change", "key-up 8", "key-down 65541",
                                        "key-up 65541", "key-down 127", "change", "key-up 127",
                                        "change", "key-down 97", "key-up 97", "change", "change",
                                        "change", "key-down 65537", "key-up 65537"}));
}

// Typing, pasting and Backspace reach the text in different ways, and each has to be stopped.
TEST(TextInputTest, ANonEditableInputTakesNoText) {
    TextInputHeadless input;
    input.setText("fixed");
    input.setEditable(false);
    input.type("x");
    input.paste("y");
    input.pressKey(KeyEvent::BACKSPACE);
    EXPECT_EQ(input.text(), "fixed");
}

TEST(TextInputTest, APasswordKeepsItsRealText) {
    TextInputHeadless input;
    input.setDisplayAsPassword(true);
    input.type("sécret");
    EXPECT_EQ(input.text(), "sécret");
}

// The soft keyboard stays up while the focus passes between inputs, so first sees no deactivate
// and second no activate. Only the blur that leaves no input focused takes it down, and the input
// that had the focus last gets that report.
TEST(TextInputTest, FocusMovesBetweenInputsAndDrivesTheSoftKeyboard) {
    TextInputHeadless first;
    TextInputHeadless second;
    Recorder one(first);
    Recorder two(second);
    first.focus();
    EXPECT_TRUE(first.hasFocus());
    second.focus();
    EXPECT_FALSE(first.hasFocus());
    second.blur();
    EXPECT_EQ(TextInput::focused(), nullptr);
    EXPECT_EQ(one.seen, (std::vector<std::string>{"soft-keyboard-activating", "focus-in",
                                                  "soft-keyboard-activate", "focus-out"}));
    EXPECT_EQ(two.seen,
              (std::vector<std::string>{"focus-in", "focus-out", "soft-keyboard-deactivate"}));
}

TEST(TextInputTest, AHiddenInputCannotHoldTheFocus) {
    TextInputHeadless input;
    input.setVisible(false);
    input.focus();
    EXPECT_FALSE(input.hasFocus());
    input.setVisible(true);
    input.focus();
    // Attached once the input is focused, so it records only what hiding causes.
    Recorder recorder(input);
    input.setVisible(false);
    EXPECT_FALSE(input.hasFocus());
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"focus-out", "soft-keyboard-deactivate"}));
}

// The inner scope destroys the input while it has the focus; a destructor that left the static
// pointer set would make focused() return freed memory.
TEST(TextInputTest, ADestroyedInputGivesUpTheFocus) {
    {
        TextInputHeadless input;
        input.focus();
    }
    EXPECT_EQ(TextInput::focused(), nullptr);
}

}  // namespace
