#include "platform/device/TextInputDesktop.h"

#include "platform/display/Stage.h"

namespace platform {

TextInputDesktop::TextInputDesktop(const std::shared_ptr<Stage>& stage, TextInputLines lines,
                                   ClipboardReader clipboard)
    : TextInput(lines), stage_(stage), clipboard_(std::move(clipboard)) {
    if (!stage) return;
    Overlay overlay;
    overlay.paint = [this](cairo_t* cairo) { paint(cairo); };
    overlay.area = [this] { return visible() ? viewport() : Rect{}; };
    overlay.pointer = [this](const PointerEvent& event) { return pointer(event); };
    overlay.key = [this](const KeyEvent& event) { return key(event); };
    overlay_ = stage->overlays().add(std::move(overlay));
}

TextInputDesktop::~TextInputDesktop() {
    if (auto stage = stage_.lock()) stage->overlays().remove(overlay_);
}

void TextInputDesktop::changed() {
    if (auto stage = stage_.lock()) stage->overlays().invalidate(overlay_);
}

void TextInputDesktop::paint(cairo_t* cairo) const {
    painter_.paint(cairo, *this, TextInputPainter::Caret::Shown);
}

std::size_t TextInputDesktop::indexAt(const Point& stagePoint) const {
    return painter_.indexAt(*this, stagePoint);
}

bool TextInputDesktop::pointer(const PointerEvent& event) {
    const Point point{event.stageX(), event.stageY()};
    if (event.type() == PointerEvent::DOWN) {
        if (visible() && viewport().contains(point)) {
            assignFocus();
            moveCaret(indexAt(point), Extend::Move);
            dragging_ = true;
            return true;
        }
        // A tap elsewhere closes the keyboard and still reaches the tree.
        releaseFocus();
        return false;
    }
    if (!dragging_) return false;
    if (event.type() == PointerEvent::MOVE) moveCaret(indexAt(point), Extend::Select);
    if (event.type() == PointerEvent::UP) dragging_ = false;
    return true;
}

bool TextInputDesktop::key(const KeyEvent& event) {
    if (!hasFocus()) return false;
    if (event.type() == KeyEvent::TEXT_INPUT) {
        insertText(event.text());
        return true;
    }
    if (event.type() == KeyEvent::KEY_UP) {
        keyUp(event.keyCode(), event.modifiers());
        return true;
    }
    // The phone's back key stays the app's.
    if (event.keyCode() == KeyEvent::BACK) return false;
    const bool command = event.has(KeyEvent::Control) || event.has(KeyEvent::Meta);
    if (command && (event.keyCode() == 'v' || event.keyCode() == 'V')) {
        dispatchEvent(KeyEvent(KEY_DOWN, event.keyCode(), event.modifiers()));
        if (clipboard_) insertText(clipboard_());
        return true;
    }
    keyDown(event.keyCode(), event.modifiers());
    return true;
}

}  // namespace platform
