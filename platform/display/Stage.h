#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"
#include "platform/display/OverlayStack.h"

namespace platform {

enum class InputMode { None, Gesture };

// The root of the display tree. Routes the one pointer to the topmost touchable object under
// it, and zoom gestures in gesture mode; key events go to its own listeners (the host's key
// listeners). Overlays see every input first. Stage listeners hear every move and up, also
// when no object is under the pointer.
class Stage : public Container {
public:
    Stage(double width, double height);
    ~Stage() override;

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }
    void setSize(double width, double height);

    double pointerX() const { return pointerX_; }
    double pointerY() const { return pointerY_; }
    bool pointerPressed() const { return pointerPressed_; }

    InputMode inputMode() const { return inputMode_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }

    // Input from the host, stage coordinates, host time in milliseconds.
    void handlePointer(PointerPhase phase, double stageX, double stageY, double timeMs);
    // scale: the factor since the previous event of the gesture. Ignored outside gesture mode.
    void handleGesture(GesturePhase phase, double stageX, double stageY, double scale,
                       double timeMs);
    void handleKey(KeyEvent& event);

    // The object a pointer at this stage point would reach (the stage itself when none).
    DisplayObject* targetAt(double stageX, double stageY);
    // The cursor the pointer's last position asks for: the first one set on the target or an
    // ancestor; the arrow while an overlay (a dialog) takes the pointer.
    Cursor cursor() const { return cursor_; }
    // A mouse over the stage without a press: no pointer event, only the cursor follows.
    void handleHover(double stageX, double stageY);

    OverlayStack& overlays() { return overlays_; }
    const OverlayStack& overlays() const { return overlays_; }

    // Something in the tree or an overlay changed since the last frame (pixel data written
    // behind the tree's back included).
    bool needsRender();
    // Called by the host after drawing a frame.
    void frameRendered();

    // What must be repainted since the last collection, in stage space: the areas changed
    // objects covered before and cover now, those of removed objects and the overlays' own.
    struct Damage {
        bool whole = false;
        std::vector<Rect> areas;
    };
    // Collects the damage and remembers where each object lies now (call once per frame,
    // before drawing).
    Damage takeDamage();
    // An area to repaint in the next frame; an object leaving the stage reports where it was.
    void addDamage(const Rect& stageArea);
    // The next frame repaints everything.
    void damageAll() { wholeDamage_ = true; }

private:
    // Walks the changed parts of the tree. An object under a damaged one is repainted with it:
    // only its area is brought up to date.
    static void collectChild(DisplayObject& node, const Matrix& toStage, bool coveredAbove,
                             std::vector<Rect>& areas);

    double width_;
    double height_;
    double pointerX_ = 0;
    double pointerY_ = 0;
    bool pointerPressed_ = false;
    InputMode inputMode_ = InputMode::None;
    Cursor cursor_ = Cursor::Arrow;
    OverlayStack overlays_;
    std::vector<Rect> pendingDamage_;
    bool wholeDamage_ = true;

    void takeCursorOf(DisplayObject* target);
};

}  // namespace platform
