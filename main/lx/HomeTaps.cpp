// The tap rule of the detail pages: the control taken at the press counts at the release only
// when it is still under the pointer and the press did not turn into a drag.
#include <any>

#include "main/BMEvent.h"
#include "main/lx/Home.h"
#include "main/lx/Image.h"
#include "main/lx/ImageTitleMulti.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"

using platform::DisplayObject;

namespace {

std::shared_ptr<DisplayObject> highlightOf(const DisplayObject& control) {
    return platform::findChild(control, "over_mc");
}

}  // namespace

// Off the stage, the position of the latest press or release event stands in for the live pointer.
platform::Point Home::pointerOnStage() const {
    if (const platform::Stage* board = stage()) return {board->pointerX(), board->pointerY()};
    return lastPointer_;
}

std::shared_ptr<DisplayObject> Home::sliderZoneAt(const platform::Point& point) const {
    if (!slider_mc) return nullptr;
    for (const auto& zone : {slider_mc->left_mc, slider_mc->right_mc})
        if (zone && zone->hitTestPoint(point.x, point.y, platform::HitTest::Shape)) return zone;
    return nullptr;
}

// The listed buttons are tried before the slider's zones, so a button lying over the slider wins.
// noMapButton_ is passed over even when visible, and the search goes on to what lies under it.
std::shared_ptr<DisplayObject> Home::findButton() {
    const platform::Point point = pointerOnStage();
    for (const auto& button : buttons) {
        if (button && button == noMapButton_) continue;
        if (button && button->visible() &&
            button->hitTestPoint(point.x, point.y, platform::HitTest::Shape))
            return button;
    }
    return sliderZoneAt(point);
}

void Home::mDown(platform::PointerEvent& event) {
    // Stored before findButton runs, which falls back on it when there is no stage.
    lastPointer_ = {event.stageX(), event.stageY()};
    ScrollableMovie::mDown(event);
    std::shared_ptr<DisplayObject> control = findButton();
    if (!control) return;
    // A slider zone is kept as the pressed control and starts the image drag, with no highlight or
    // frame change of its own.
    if (slider_mc && (control == slider_mc->left_mc || control == slider_mc->right_mc)) {
        selected_mc = control;
        slider_mc->dragImages();
        return;
    }
    // A text field is never kept as the pressed control, so a tap on it reports nothing.
    if (isTextField(control.get())) return;
    // A control with an over_mc shows its press through that overlay and is taken even when it is
    // not touchable. One without it has to be touchable and shows frame 2 instead.
    if (auto over = highlightOf(*control)) {
        selected_mc = control;
        over->setAlpha(1);
        return;
    }
    if (control->touchable()) {
        selected_mc = control;
        showFrame(control.get(), 2);
    }
}

// Undoes both kinds of press look and passes the release on to the scrolling. selected_mc stays
// set, so that mUp can still judge the tap.
void Home::superMUp(platform::PointerEvent* event) {
    if (event) lastPointer_ = {event->stageX(), event->stageY()};
    if (selected_mc) {
        showFrame(selected_mc.get(), 1);
        if (auto over = highlightOf(*selected_mc)) over->setAlpha(0);
    }
    ScrollableMovie::mUp(event);
}

void Home::mUp(platform::PointerEvent* event) {
    superMUp(event);
    // Taken only after superMUp, which needs selected_mc to clear the highlight, and emptied
    // before the checks so that no early return leaves an old press behind.
    std::shared_ptr<DisplayObject> pressed = std::move(selected_mc);
    selected_mc.reset();
    // A release without an event ends the press but never counts as a tap.
    if (!event || !pressed || wasScrolled) return;
    if (findButton() != pressed) return;
    BMParams params;
    if (slider_mc && (pressed == slider_mc->left_mc || pressed == slider_mc->right_mc)) {
        params.set("id", "view-exhibit");
        if (auto current = slider_mc->currentData()) params.setAny("data", *current);
        report(params);
        return;
    }
    const auto* tile = dynamic_cast<const Image*>(pressed.get());
    // A picture tile without conf falls through and is reported by its name like a plain button.
    if (tile && tile->conf.has_value()) {
        params.setAny("info", tile->conf);
        params.set("fromHome", platform::JsonValue(true));
        params.setFrom(this);
        report(params);
        return;
    }
    // Apart from zoom_btn, the id is the control's name without its first three characters:
    // "btnMap" gives "Map". The min is needed because substr throws when the start is past the
    // end; a name of two characters gives an empty id instead.
    _selection = pressed == zoom_btn
                     ? "zoom"
                     : pressed->name().substr(std::min<std::size_t>(3, pressed->name().size()));
    params.set("id", _selection);
    params.set("misc", platform::JsonValue());
    params.setFrom(this);
    report(params);
}

void Home::report(BMParams params) {
    BMEvent event(BMEvent::POINTS_SELECT, std::move(params));
    dispatchEvent(event);
}
