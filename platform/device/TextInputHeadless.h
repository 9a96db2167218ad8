#pragma once

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/device/TextInput.h"
#include "platform/device/TextInputPainter.h"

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

    // Draws the input as the device's field shows it: its text and selection in the viewport.
    // The caret, which blinks on a device, is left out, so a picture does not depend on when
    // it was taken.
    void paint(cairo_t* cairo) const {
        painter_.paint(cairo, *this, TextInputPainter::Caret::Hidden);
    }
    // Grows with every change to how any headless input looks, so a host knows to draw again.
    static std::uint64_t looksRevision() { return looksRevision_.load(); }

private:
    void changed() override { ++looksRevision_; }

    static std::atomic<std::uint64_t> looksRevision_;
    TextInputPainter painter_;
};

}  // namespace platform
