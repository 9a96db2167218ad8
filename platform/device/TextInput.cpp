/*
 * Holds the text, selection and focus of a native text input, apart from any drawing. User edits
 * all end in replaceSelection(), which swaps the selected characters and dispatches CHANGE;
 * insertText() filters and cuts the input before that, while setText() writes the characters
 * directly. The selection is an anchor and an active end in either order, equal when there is only
 * a caret. Visible changes call changed() so a backend can redraw, and a static pointer shared by
 * all inputs names the focused one.
 */
#include "platform/device/TextInput.h"

#include <algorithm>

#include "platform/device/TextInputText.h"
#include "platform/display/InputEvents.h"

namespace platform {

TextInput* TextInput::focused_ = nullptr;

namespace {
constexpr char32_t BULLET = 0x2022;

// A single-line input drops line breaks; a multi-line one keeps each as one '\n'.
std::u32string normaliseLineBreaks(const std::u32string& text, bool multiline) {
    // A carriage return and line feed pair is one break: "a\r\nb" becomes "a\nb" in a multi-line
    // input and "ab" in a single-line one.
    std::u32string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            if (multiline) result.push_back(U'\n');
            continue;
        }
        result.push_back(c);
    }
    return result;
}
}  // namespace

TextInput::TextInput(TextInputLines lines) : lines_(lines) {}

TextInput::~TextInput() {
    // Clears the shared pointer so it can't dangle. No event goes out, as the derived part of the
    // object is already gone.
    if (focused_ == this) focused_ = nullptr;
}

void TextInput::setViewport(const Rect& viewport) {
    change(viewport_, viewport);
}

void TextInput::setVisible(bool visible) {
    change(visible_, visible);
    // Runs after visible_ is cleared, so a FOCUS_OUT listener that calls assignFocus() on this
    // input is ignored.
    if (!visible) releaseFocus();
}

void TextInput::setEditable(bool editable) {
    change(editable_, editable);
}

std::string TextInput::text() const {
    return TextInputText::encode(characters_);
}

void TextInput::setText(const std::string& text) {
    characters_ = TextInputText::decode(text);
    anchor_ = active_ = characters_.size();
    changed();
}

void TextInput::setFontFamily(const std::string& family) {
    change(fontFamily_, family);
}
void TextInput::setFontSize(double size) {
    change(fontSize_, size);
}
void TextInput::setLineHeight(double height) {
    // A negative height becomes 0 and so means the font's own spacing.
    change(lineHeight_, std::max(0.0, height));
}
void TextInput::setFontWeight(Weight weight) {
    change(fontWeight_, weight);
}
void TextInput::setFontPosture(Posture posture) {
    change(fontPosture_, posture);
}
void TextInput::setColor(std::uint32_t rgb) {
    change(color_, rgb);
}

void TextInput::setMaxChars(int maxChars) {
    // A negative limit counts as none. Text already present is not cut; the limit applies to later
    // insertions.
    maxChars_ = std::max(0, maxChars);
}

void TextInput::setRestrict(const std::string& pattern) {
    restrictPattern_ = pattern;
    // The pattern is kept as given for the getter, and in parsed form for insertText(). Existing
    // text is not filtered again.
    restrict_ = TextInputRestrict(pattern);
}

void TextInput::setDisplayAsPassword(bool password) {
    change(displayAsPassword_, password);
}

void TextInput::assignFocus() {
    if (!visible_) return;
    takeFocus();
}

void TextInput::takeFocus() {
    if (focused_ == this) return;
    TextInput* previous = focused_;
    // Set before any event goes out, so listeners already see the new owner.
    focused_ = this;
    changed();
    if (previous) {
        previous->changed();
        previous->dispatchEvent(FOCUS_OUT);
        if (focused_ != this) return;  // a listener moved the focus on
    } else {
        // Only a first focus raises the keyboard: ACTIVATING, FOCUS_IN, then ACTIVATE. A move from
        // one input to another sends FOCUS_OUT and FOCUS_IN alone, as the keyboard stays up.
        dispatchEvent(SOFT_KEYBOARD_ACTIVATING);
    }
    dispatchEvent(FOCUS_IN);
    if (!previous && focused_ == this) dispatchEvent(SOFT_KEYBOARD_ACTIVATE);
}

void TextInput::releaseFocus() {
    if (focused_ != this) return;
    focused_ = nullptr;
    changed();
    dispatchEvent(FOCUS_OUT);
    // A FOCUS_OUT listener may have focused another input, which then still needs the keyboard.
    if (!focused_) dispatchEvent(SOFT_KEYBOARD_DEACTIVATE);
}

void TextInput::selectRange(std::size_t anchor, std::size_t active) {
    anchor_ = std::min(anchor, characters_.size());
    active_ = std::min(active, characters_.size());
    changed();
}

std::u32string TextInput::shownCharacters() const {
    if (!displayAsPassword_) return characters_;
    // One bullet per character, so selection indices fit the shown text as well as the real one.
    return std::u32string(characters_.size(), BULLET);
}

bool TextInput::insertText(const std::string& utf8) {
    if (!editable_) return false;
    std::u32string inserted =
        restrict_.filter(normaliseLineBreaks(TextInputText::decode(utf8), multiline()));
    const std::size_t selected = std::max(anchor_, active_) - std::min(anchor_, active_);
    if (maxChars_ > 0) {
        const std::size_t kept = characters_.size() - selected;
        const std::size_t limit = static_cast<std::size_t>(maxChars_);
        // The selection is about to go, so it frees room: with a limit of 5 and 2 of 4 characters
        // selected, kept is 2 and room is 3. The comparison guards the unsigned subtraction, since
        // setText() can exceed the limit.
        const std::size_t room = kept < limit ? limit - kept : 0;
        if (inserted.size() > room) inserted.resize(room);
    }
    // A refused or over-long keystroke leaves the text and its selection alone.
    if (inserted.empty()) return false;
    return replaceSelection(inserted);
}

bool TextInput::replaceSelection(const std::u32string& inserted) {
    const std::size_t low = std::min(anchor_, active_);
    const std::size_t high = std::max(anchor_, active_);
    std::u32string result = characters_.substr(0, low) + inserted + characters_.substr(high);
    // The caret lands after the insertion: replacing "el" in "hello" with "a" gives "halo" and
    // caret 2. It moves even when the text comes out the same, which is why that case still calls
    // changed().
    anchor_ = active_ = low + inserted.size();
    if (result == characters_) {
        changed();
        return false;
    }
    characters_ = std::move(result);
    changed();
    dispatchEvent(CHANGE);
    return true;
}

bool TextInput::deleteBackward() {
    if (!editable_) return false;
    if (anchor_ == active_) {
        if (active_ == 0) return false;
        // Selects the one character before the caret, so that replaceSelection() removes it.
        anchor_ = active_ - 1;
    }
    return replaceSelection({});
}

bool TextInput::deleteForward() {
    if (!editable_) return false;
    if (anchor_ == active_) {
        if (active_ >= characters_.size()) return false;
        anchor_ = active_ + 1;
    }
    return replaceSelection({});
}

void TextInput::moveCaret(std::size_t index, Extend extend) {
    active_ = std::min(index, characters_.size());
    if (extend == Extend::Move) anchor_ = active_;
    changed();
}

bool TextInput::keyDown(int keyCode, std::uint32_t modifiers) {
    // Sent before the selection is read below, so the edit works on whatever a listener left
    // behind.
    dispatchEvent(KeyEvent(KEY_DOWN, keyCode, modifiers));
    const Extend extend = (modifiers & KeyEvent::Shift) ? Extend::Select : Extend::Move;
    const std::size_t low = std::min(anchor_, active_);
    const std::size_t high = std::max(anchor_, active_);
    auto lineStart = [this](std::size_t from) {
        while (from > 0 && characters_[from - 1] != U'\n')
            --from;
        return from;
    };
    auto lineEnd = [this](std::size_t from) {
        while (from < characters_.size() && characters_[from] != U'\n')
            ++from;
        return from;
    };
    switch (keyCode) {
        case KeyEvent::BACKSPACE:
            deleteBackward();
            return true;
        case KeyEvent::DELETE:
            deleteForward();
            return true;
        case KeyEvent::LEFT:
            // Without shift, an arrow first collapses a selection to its edge on that side instead
            // of stepping.
            if (extend == Extend::Move && low != high)
                moveCaret(low, extend);
            else
                moveCaret(active_ > 0 ? active_ - 1 : 0, extend);
            return true;
        case KeyEvent::RIGHT:
            if (extend == Extend::Move && low != high)
                moveCaret(high, extend);
            else
                moveCaret(active_ + 1, extend);
            return true;
        case KeyEvent::HOME:
            moveCaret(multiline() ? lineStart(active_) : 0, extend);
            return true;
        case KeyEvent::END:
            moveCaret(multiline() ? lineEnd(active_) : characters_.size(), extend);
            return true;
        case KeyEvent::UP:
        case KeyEvent::DOWN: {
            if (!multiline()) return false;
            const std::size_t start = lineStart(active_);
            const std::size_t column = active_ - start;
            if (keyCode == KeyEvent::UP) {
                if (start == 0) {
                    moveCaret(0, extend);
                } else {
                    // start - 1 is the break that ends the line above. In "abcd\nef\nghij", up
                    // from 11 has column 3 and goes to min(5 + 3, 7) = 7, the end of "ef"; the
                    // next up has column 2, as the earlier column is not remembered.
                    const std::size_t previous = lineStart(start - 1);
                    moveCaret(std::min(previous + column, start - 1), extend);
                }
            } else {
                const std::size_t end = lineEnd(active_);
                if (end >= characters_.size()) {
                    moveCaret(characters_.size(), extend);
                } else {
                    const std::size_t next = end + 1;
                    // Going down, the column is likewise cut to the end of the next line.
                    moveCaret(std::min(next + column, lineEnd(next)), extend);
                }
            }
            return true;
        }
        case KeyEvent::ENTER:
            if (!multiline()) return false;
            // Passes through restrict and maxChars like typed text, so it may be refused; the key
            // still counts as handled.
            insertText("\n");
            return true;
        default:
            break;
    }
    if ((modifiers & KeyEvent::Control) && (keyCode == 'a' || keyCode == 'A')) {
        selectRange(0, characters_.size());
        return true;
    }
    return false;
}

void TextInput::keyUp(int keyCode, std::uint32_t modifiers) {
    dispatchEvent(KeyEvent(KEY_UP, keyCode, modifiers));
}

}  // namespace platform
