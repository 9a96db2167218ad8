#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Event.h"

namespace platform {

enum class PointerPhase { Down, Move, Up };
enum class GesturePhase { Begin, Update, End };

// The one finger. Bubbles from the topmost touchable object under it up to the stage. The local
// position is in the target's space.
class PointerEvent : public Event {
public:
    static constexpr const char* DOWN = "pointer-down";
    static constexpr const char* MOVE = "pointer-move";
    static constexpr const char* UP = "pointer-up";

    PointerEvent(std::string type, double stageX, double stageY, double timeMs)
        : Event(std::move(type), true), stageX_(stageX), stageY_(stageY), timeMs_(timeMs) {}

    static const char* typeOf(PointerPhase phase) {
        return phase == PointerPhase::Down ? DOWN : phase == PointerPhase::Move ? MOVE : UP;
    }

    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }
    double localX() const { return localX_; }
    double localY() const { return localY_; }
    double timeMs() const { return timeMs_; }
    void setLocal(double x, double y) {
        localX_ = x;
        localY_ = y;
    }

private:
    double stageX_;
    double stageY_;
    double localX_ = 0;
    double localY_ = 0;
    double timeMs_;
};

// A two-finger zoom, delivered only in the stage's gesture input mode. scale is the factor since
// the previous event of the same gesture (1 at the begin). Bubbles from the object under the
// gesture's centre.
class GestureEvent : public Event {
public:
    static constexpr const char* ZOOM_BEGIN = "zoom-begin";
    static constexpr const char* ZOOM_UPDATE = "zoom-update";
    static constexpr const char* ZOOM_END = "zoom-end";

    GestureEvent(std::string type, double stageX, double stageY, double scale, double timeMs)
        : Event(std::move(type), true),
          stageX_(stageX),
          stageY_(stageY),
          scale_(scale),
          timeMs_(timeMs) {}

    static const char* typeOf(GesturePhase phase) {
        return phase == GesturePhase::Begin    ? ZOOM_BEGIN
               : phase == GesturePhase::Update ? ZOOM_UPDATE
                                               : ZOOM_END;
    }

    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }
    double scale() const { return scale_; }
    double timeMs() const { return timeMs_; }

private:
    double stageX_;
    double stageY_;
    double scale_;
    double timeMs_;
};

// A tapped link inside a text field; dispatched by the field, bubbling.
class LinkEvent : public Event {
public:
    static constexpr const char* LINK = "link";

    explicit LinkEvent(std::string href) : Event(LINK, true), href_(std::move(href)) {}
    const std::string& href() const { return href_; }

private:
    std::string href_;
};

// A key press, release or typed text. Key codes: a printable key is its lower-case Unicode
// code point; the others are the constants below. Dispatched on the stage (heard by the host's
// key listeners) after the overlays decline it.
class KeyEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "key-down";
    static constexpr const char* KEY_UP = "key-up";
    static constexpr const char* TEXT_INPUT = "text-input";

    enum Modifier : std::uint32_t { None = 0, Shift = 1, Control = 2, Alt = 4, Meta = 8 };

    static constexpr int BACKSPACE = 8;
    static constexpr int TAB = 9;
    static constexpr int ENTER = 13;
    static constexpr int ESCAPE = 27;
    static constexpr int DELETE = 127;
    static constexpr int LEFT = 0x10000 + 1;
    static constexpr int RIGHT = 0x10000 + 2;
    static constexpr int UP = 0x10000 + 3;
    static constexpr int DOWN = 0x10000 + 4;
    static constexpr int HOME = 0x10000 + 5;
    static constexpr int END = 0x10000 + 6;
    static constexpr int BACK = 0x10000 + 7;  // the phone's back key
    // Keys with no constant here: this plus a host-specific number.
    static constexpr int OTHER_KEYS = 0x20000;

    // A key-down or key-up.
    KeyEvent(std::string type, int keyCode, std::uint32_t modifiers)
        : Event(std::move(type)), keyCode_(keyCode), modifiers_(modifiers) {}
    // Typed text.
    static KeyEvent textInput(std::string utf8, std::uint32_t modifiers = None) {
        KeyEvent event(TEXT_INPUT, 0, modifiers);
        event.text_ = std::move(utf8);
        return event;
    }

    int keyCode() const { return keyCode_; }
    std::uint32_t modifiers() const { return modifiers_; }
    bool has(Modifier modifier) const { return (modifiers_ & modifier) != 0; }
    const std::string& text() const { return text_; }

private:
    int keyCode_;
    std::uint32_t modifiers_;
    std::string text_;
};

}  // namespace platform
