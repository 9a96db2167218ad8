#pragma once

#include <cstdint>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/device/TextInputRestrict.h"
#include "platform/display/Geometry.h"

namespace platform {

enum class TextInputLines { Single, Multiple };

// A native text input laid over the display at a viewport rectangle in stage pixels; it does
// not move with any container. The user's typed and pasted text goes through restrict and
// maxChars; text set by code does not, and reports no change. One input in the process has the
// focus at a time; taking it raises the soft keyboard, losing it without a successor lowers it.
// Events are dispatched on the input itself: CHANGE, FOCUS_IN, FOCUS_OUT and the soft-keyboard
// events as plain events, KEY_DOWN and KEY_UP as KeyEvents.
class TextInput : public EventDispatcher {
public:
    static constexpr const char* CHANGE = "change";
    static constexpr const char* FOCUS_IN = "focus-in";
    static constexpr const char* FOCUS_OUT = "focus-out";
    static constexpr const char* KEY_DOWN = "key-down";
    static constexpr const char* KEY_UP = "key-up";
    static constexpr const char* SOFT_KEYBOARD_ACTIVATING = "soft-keyboard-activating";
    static constexpr const char* SOFT_KEYBOARD_ACTIVATE = "soft-keyboard-activate";
    static constexpr const char* SOFT_KEYBOARD_DEACTIVATE = "soft-keyboard-deactivate";

    enum class Weight { Normal, Bold };
    enum class Posture { Normal, Italic };

    explicit TextInput(TextInputLines lines = TextInputLines::Single);
    ~TextInput() override;

    bool multiline() const { return lines_ == TextInputLines::Multiple; }

    const Rect& viewport() const { return viewport_; }
    void setViewport(const Rect& viewport);
    bool visible() const { return visible_; }
    // Hiding the focused input takes its focus away.
    void setVisible(bool visible);
    bool editable() const { return editable_; }
    void setEditable(bool editable);

    std::string text() const;
    // Puts the caret at the end.
    void setText(const std::string& text);
    std::size_t length() const { return characters_.size(); }

    const std::string& fontFamily() const { return fontFamily_; }
    void setFontFamily(const std::string& family);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    // Distance between two lines' baselines in stage units; 0 for the font's own.
    double lineHeight() const { return lineHeight_; }
    void setLineHeight(double height);
    Weight fontWeight() const { return fontWeight_; }
    void setFontWeight(Weight weight);
    Posture fontPosture() const { return fontPosture_; }
    void setFontPosture(Posture posture);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);

    // 0 for no limit; counted in characters.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int maxChars);
    const std::string& restrict() const { return restrictPattern_; }
    void setRestrict(const std::string& pattern);
    bool displayAsPassword() const { return displayAsPassword_; }
    void setDisplayAsPassword(bool password);

    // Kept for the soft keyboard; the desktop has none of these.
    const std::string& returnKeyLabel() const { return returnKeyLabel_; }
    void setReturnKeyLabel(const std::string& label) { returnKeyLabel_ = label; }
    const std::string& softKeyboardType() const { return softKeyboardType_; }
    void setSoftKeyboardType(const std::string& type) { softKeyboardType_ = type; }
    const std::string& autoCapitalize() const { return autoCapitalize_; }
    void setAutoCapitalize(const std::string& mode) { autoCapitalize_ = mode; }
    bool autoCorrect() const { return autoCorrect_; }
    void setAutoCorrect(bool correct) { autoCorrect_ = correct; }

    // "left" (the default), "center", "right", "start" or "end" (of the reading direction);
    // other values read as "left". The text lines up inside the viewport.
    const std::string& textAlign() const { return textAlign_; }
    void setTextAlign(const std::string& align) { change(textAlign_, align); }
    // The language of the text as a BCP 47 tag ("fr-FR"), for line breaking and shaping; empty
    // for the process's own.
    const std::string& locale() const { return locale_; }
    void setLocale(const std::string& locale) { change(locale_, locale); }

    // Ignored while the input is hidden.
    void assignFocus();
    bool hasFocus() const { return focused_ == this; }
    static TextInput* focused() { return focused_; }

    // Indices in characters, clamped to the text.
    void selectRange(std::size_t anchor, std::size_t active);
    std::size_t selectionAnchorIndex() const { return anchor_; }
    std::size_t selectionActiveIndex() const { return active_; }

    // The characters as shown: bullets for a password.
    std::u32string shownCharacters() const;

protected:
    // The user's side, for the backends.
    enum class Extend { Move, Select };

    void releaseFocus();
    // Typed or pasted text: filtered, cut to maxChars, replaces the selection. Answers whether
    // the text changed (and CHANGE went out).
    bool insertText(const std::string& utf8);
    bool deleteBackward();
    bool deleteForward();
    void moveCaret(std::size_t index, Extend extend);
    // Dispatches KEY_DOWN, then edits by the key (backspace, delete, arrows, home, end, enter in
    // a multi-line input, ctrl+A). Answers whether the key was an editing key.
    bool keyDown(int keyCode, std::uint32_t modifiers);
    void keyUp(int keyCode, std::uint32_t modifiers);

    const std::u32string& characters() const { return characters_; }

    // Something visible changed; the desktop redraws.
    virtual void changed() {}

private:
    template <typename T>
    void change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        changed();
    }
    void takeFocus();
    bool replaceSelection(const std::u32string& inserted);

    static TextInput* focused_;

    TextInputLines lines_;
    Rect viewport_;
    bool visible_ = true;
    bool editable_ = true;
    std::u32string characters_;
    std::string fontFamily_ = "Lato";
    double fontSize_ = 24;
    double lineHeight_ = 0;
    Weight fontWeight_ = Weight::Normal;
    Posture fontPosture_ = Posture::Normal;
    std::uint32_t color_ = 0x000000;
    int maxChars_ = 0;
    std::string restrictPattern_;
    TextInputRestrict restrict_;
    bool displayAsPassword_ = false;
    std::string returnKeyLabel_;
    std::string softKeyboardType_;
    std::string autoCapitalize_;
    bool autoCorrect_ = true;
    std::string textAlign_ = "left";
    std::string locale_;
    std::size_t anchor_ = 0;
    std::size_t active_ = 0;
};

}  // namespace platform
