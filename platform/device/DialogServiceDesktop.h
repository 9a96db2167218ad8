#pragma once

#include <memory>
#include <optional>

#include "platform/device/DialogService.h"
#include "platform/display/Geometry.h"
#include "platform/display/OverlayStack.h"
#include "platform/time/FrameLoop.h"

namespace platform {

class Stage;

// Dialogs drawn with cairo as modal overlays above the stage's display tree. While one is up it
// takes every pointer and key event: a click on a button (pressed and released on it) closes
// an alert, Enter presses its first option (its cancel button when it has no other) and Escape
// its cancel button. The picker turns months with its arrows, takes a day by click or by the
// arrow keys, and closes with its buttons, Enter (done) or Escape (cancel).
class DialogServiceDesktop final : public DialogService {
public:
    explicit DialogServiceDesktop(const std::shared_ptr<Stage>& stage);
    ~DialogServiceDesktop() override;

private:
    enum class Target { None, Button, Day, PreviousMonth, NextMonth };
    struct Hit {
        Target target = Target::None;
        int button = -1;
        DialogDate day;
        bool operator==(const Hit&) const = default;
    };

    void paint(cairo_t* cairo) const;
    bool pointer(const PointerEvent& event);
    bool key(const KeyEvent& event);
    Hit hitAt(const Point& point) const;
    void activate(const Hit& hit);
    void changed() override;
    void progressShown(const Progress&) override { raise(); }
    void alertShown(const Alert&) override { raise(); }
    void datePickerShown(const DatePicker&) override { raise(); }
    // A new dialog goes above every other overlay (text inputs, the map view).
    void raise();
    void invalidate() const;

    std::weak_ptr<Stage> stage_;
    Overlay hooks_;
    OverlayId overlay_ = 0;
    FrameListenerId spinner_ = 0;
    std::optional<Hit> pressed_;
};

}  // namespace platform
