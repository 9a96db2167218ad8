#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/device/TextInput.h"
#include "platform/device/TextInputPainter.h"
#include "platform/display/OverlayStack.h"

namespace platform {

class Stage;

// A text input drawn above the stage's tree: its text, a caret while it has the focus and the
// selection, clipped to the viewport. A click inside takes the focus and places the caret, a
// drag selects, a click elsewhere drops the focus (and goes on to the tree). While focused it
// takes the host's typed text and keys; ctrl+V pastes what the clipboard hook answers.
class TextInputDesktop final : public TextInput {
public:
    using ClipboardReader = std::function<std::string()>;

    explicit TextInputDesktop(const std::shared_ptr<Stage>& stage,
                              TextInputLines lines = TextInputLines::Single,
                              ClipboardReader clipboard = {});
    ~TextInputDesktop() override;

    void setClipboardReader(ClipboardReader clipboard) { clipboard_ = std::move(clipboard); }

private:
    void paint(cairo_t* cairo) const;
    bool pointer(const PointerEvent& event);
    bool key(const KeyEvent& event);
    void changed() override;

    std::size_t indexAt(const Point& stagePoint) const;

    std::weak_ptr<Stage> stage_;
    OverlayId overlay_ = 0;
    ClipboardReader clipboard_;
    bool dragging_ = false;
    TextInputPainter painter_;
};

}  // namespace platform
