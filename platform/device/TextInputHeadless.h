#pragma once

#include <string>

#include "platform/device/TextInput.h"

namespace platform {

// A text input for tests: the test types, pastes, presses keys, focuses and blurs; typed and
// pasted text passes the same restrict and maxChars rules as on a device.
class TextInputHeadless final : public TextInput {
public:
    explicit TextInputHeadless(TextInputLines lines = TextInputLines::Single) : TextInput(lines) {}

    // Focus as if the user tapped the input (no effect while it is hidden).
    void focus() { assignFocus(); }
    void blur() { releaseFocus(); }
    // Each character as a keystroke of its own, as the keyboard sends them.
    void type(const std::string& utf8);
    // One insertion, as a paste does.
    bool paste(const std::string& utf8) { return insertText(utf8); }
    // A key down and up; editing keys edit.
    void pressKey(int keyCode, std::uint32_t modifiers = 0);
};

}  // namespace platform
