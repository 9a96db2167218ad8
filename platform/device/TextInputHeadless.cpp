/*
 * Typing "ab" makes two insertText() calls where paste() makes one, and looksRevision_ is a single
 * atomic counter shared by all headless inputs.
 */
#include "platform/device/TextInputHeadless.h"

#include "platform/device/TextInputText.h"

namespace platform {

std::atomic<std::uint64_t> TextInputHeadless::looksRevision_{0};

void TextInputHeadless::type(const std::string& utf8) {
    for (char32_t character : TextInputText::decode(utf8))
        insertText(TextInputText::encode(std::u32string(1, character)));
}

void TextInputHeadless::pressKey(int keyCode, std::uint32_t modifiers) {
    keyDown(keyCode, modifiers);
    keyUp(keyCode, modifiers);
}

}  // namespace platform
