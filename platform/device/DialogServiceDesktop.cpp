/*
 * Puts the dialog state on the stage as one overlay that paints all open dialogs and takes their
 * input. Painting and hit testing both build a fresh DialogLayout from the current state and stage
 * size, so what is drawn and what can be clicked agree. A press is remembered in pressed_ and
 * acted on at release, through activate(), which calls the base class to close or change the
 * dialog. The base class then calls changed(), which starts or stops the spinner's frame listener
 * and asks for a redraw.
 */
#include "platform/device/DialogServiceDesktop.h"

#include <cmath>

#include "platform/device/DialogLayout.h"
#include "platform/device/DialogPainter.h"
#include "platform/display/Stage.h"

namespace platform {

DialogServiceDesktop::DialogServiceDesktop(const std::shared_ptr<Stage>& stage) : stage_(stage) {
    // The hooks are kept as a member because raise() registers the same set again. They capture
    // this, so the destructor has to take the overlay off the stage.
    hooks_.paint = [this](cairo_t* cairo) { paint(cairo); };
    hooks_.pointer = [this](const PointerEvent& event) { return pointer(event); };
    hooks_.key = [this](const KeyEvent& event) { return key(event); };
    if (stage) overlay_ = stage->overlays().add(hooks_);
}

// Removing and adding again moves the overlay to the top, and gives it a new id that later
// removals must use.
void DialogServiceDesktop::raise() {
    auto stage = stage_.lock();
    if (!stage) return;
    stage->overlays().remove(overlay_);
    overlay_ = stage->overlays().add(hooks_);
}

DialogServiceDesktop::~DialogServiceDesktop() {
    // The frame listener captures this and would otherwise run on a destroyed object.
    if (spinner_) FrameLoop::instance().removeEnterFrame(spinner_);
    if (auto stage = stage_.lock()) stage->overlays().remove(overlay_);
}

void DialogServiceDesktop::invalidate() const {
    if (auto stage = stage_.lock()) stage->overlays().invalidate();
}

void DialogServiceDesktop::changed() {
    auto& loop = FrameLoop::instance();
    // An id that the loop no longer knows counts as not spinning, so the next change with a
    // progress dialog up adds a new listener. While it runs, each frame asks for a redraw, which
    // turns the spinner.
    const bool spinning = spinner_ && loop.hasEnterFrame(spinner_);
    if (!progressDialogs().empty() && !spinning) {
        spinner_ = loop.addEnterFrame([this] { invalidate(); });
    } else if (progressDialogs().empty() && spinner_) {
        loop.removeEnterFrame(spinner_);
        spinner_ = 0;
    }
    // With the last dialog gone, a press begun on it must not carry over to the next one.
    if (!hasModal()) pressed_.reset();
    invalidate();
}

void DialogServiceDesktop::paint(cairo_t* cairo) const {
    auto stage = stage_.lock();
    if (!stage || !hasModal()) return;
    const double width = stage->stageWidth(), height = stage->stageHeight();
    DialogPainter::dim(cairo, width, height);
    const int pressedButton =
        pressed_ && pressed_->target == Target::Button ? pressed_->button : -1;
    if (!progressDialogs().empty()) {
        // Only the newest progress dialog can be seen; the others wait under it.
        const auto& dialog = progressDialogs().back();
        // One turn a second: at 2350 ms the remainder of 2.35 is 0.35 of a turn.
        const double turn = std::fmod(FrameLoop::instance().nowMs() / 1000.0, 1.0);
        DialogPainter::paintProgress(cairo, dialog, DialogLayout::progress(dialog, width, height),
                                     turn);
    }
    for (std::size_t i = 0; i < alerts().size(); ++i) {
        // The held button is drawn on the dialog that takes the input: the last alert, or the
        // picker when one is open. Lower alerts get -1.
        const bool top = i + 1 == alerts().size() && !datePicker();
        DialogPainter::paintAlert(cairo, alerts()[i],
                                  DialogLayout::alert(alerts()[i], width, height),
                                  top ? pressedButton : -1);
    }
    if (const auto& picker = datePicker())
        DialogPainter::paintPicker(cairo, *picker, DialogLayout::picker(*picker, width, height),
                                   pressedButton);
}

DialogServiceDesktop::Hit DialogServiceDesktop::hitAt(const Point& point) const {
    auto stage = stage_.lock();
    Hit hit;
    if (!stage) return hit;
    const double width = stage->stageWidth(), height = stage->stageHeight();
    // An open picker takes the hit test alone; a point outside its controls is a miss even when an
    // alert's button lies there.
    if (const auto& picker = datePicker()) {
        const DialogLayout layout = DialogLayout::picker(*picker, width, height);
        if (int button = layout.buttonAt(point); button >= 0) return {Target::Button, button};
        if (layout.previousMonth.contains(point)) return {Target::PreviousMonth};
        if (layout.nextMonth.contains(point)) return {Target::NextMonth};
        if (const auto* day = layout.dayAt(point)) return {Target::Day, -1, day->date};
        return hit;
    }
    if (!alerts().empty()) {
        const DialogLayout layout = DialogLayout::alert(alerts().back(), width, height);
        if (int button = layout.buttonAt(point); button >= 0) return {Target::Button, button};
    }
    return hit;
}

void DialogServiceDesktop::activate(const Hit& hit) {
    // The reference is to the optional itself, which a cancel or accept empties. Nothing after
    // those calls may read through it.
    if (const auto& picker = datePicker()) {
        switch (hit.target) {
            case Target::Button:
                if (hit.button == DialogLayout::PICKER_CANCEL) cancelDatePicker();
                if (hit.button == DialogLayout::PICKER_ACCEPT) acceptDatePicker();
                if (hit.button == DialogLayout::PICKER_TODAY) selectDate(DialogDate::today());
                break;
            case Target::Day:
                selectDate(hit.day);
                break;
            case Target::PreviousMonth:
                selectDate(picker->selection.addMonths(-1));
                break;
            case Target::NextMonth:
                selectDate(picker->selection.addMonths(1));
                break;
            case Target::None:
                break;
        }
        return;
    }
    if (hit.target == Target::Button) pressAlertButton(hit.button);
}

bool DialogServiceDesktop::pointer(const PointerEvent& event) {
    if (!hasModal()) return false;
    const Point point{event.stageX(), event.stageY()};
    if (event.type() == PointerEvent::DOWN) {
        const Hit hit = hitAt(point);
        pressed_ = hit;
        invalidate();
    } else if (event.type() == PointerEvent::UP) {
        // Taken and cleared before activate(), whose event listeners may open another dialog that
        // must start with no press.
        const std::optional<Hit> pressed = pressed_;
        pressed_.reset();
        invalidate();
        // The whole Hit is compared, including button and day, so a pointer that slides from one
        // day to another before release does nothing.
        if (pressed && pressed->target != Target::None && *pressed == hitAt(point))
            activate(*pressed);
    }
    // Modal: nothing under a dialog takes the pointer.
    return true;
}

bool DialogServiceDesktop::key(const KeyEvent& event) {
    if (!hasModal()) return false;
    // Other key events are swallowed too, so what lies under the dialog does not see a release
    // without its press.
    if (event.type() != KeyEvent::KEY_DOWN) return true;
    const int code = event.keyCode();
    if (const auto& picker = datePicker()) {
        // A copy, so the day steps below do not depend on the picker staying open. UP and DOWN
        // move by a week, one row of the month grid.
        const DialogDate day = picker->selection;
        switch (code) {
            case KeyEvent::ESCAPE:
                cancelDatePicker();
                break;
            case KeyEvent::ENTER:
                acceptDatePicker();
                break;
            case KeyEvent::LEFT:
                selectDate(day.addDays(-1));
                break;
            case KeyEvent::RIGHT:
                selectDate(day.addDays(1));
                break;
            case KeyEvent::UP:
                selectDate(day.addDays(-7));
                break;
            case KeyEvent::DOWN:
                selectDate(day.addDays(7));
                break;
            default:
                break;
        }
        return true;
    }
    if (!alerts().empty()) {
        // Pressing a button removes the alert that this refers to. After an Escape the second test
        // fails on the key code alone, before it would read top again.
        const DialogService::Alert& top = alerts().back();
        if (code == KeyEvent::ESCAPE && top.hasButton(0)) pressAlertButton(0);
        if (code == KeyEvent::ENTER) pressAlertButton(top.hasButton(1) ? 1 : 0);
    }
    return true;
}

}  // namespace platform
