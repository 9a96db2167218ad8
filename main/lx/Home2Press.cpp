// Home's presses: panel and view-all buttons take the touch themselves (no drag, only a release
// over the same button counts); anything else is the list's press, drag and card tap.
#include "main/lx/Home2.h"
#include "platform/display/Stage.h"

// Matches by address and returns the slot from 0 to 7, or -1 for any other control. takesTaps and
// mUp read a negative result as a view-all button or a card, so -1 must stay outside the slot
// range.
int Home2::panelDigit(const platform::DisplayObject& control) const {
    for (int i = 0; i < PANEL_BUTTONS; ++i)
        if (panelButtons_[i].get() == &control) return i;
    return -1;
}

// Slot 7 takes a tap only while gameButton_ is on; the other panel slots and both view-all buttons
// take one whenever they are hit.
bool Home2::takesTaps(const platform::DisplayObject& button) const {
    const int digit = panelDigit(button);
    if (digit < 0) return &button == viewAll0.get() || &button == viewAll1.get();
    return digit != GAME_BUTTON || gameButton_;
}

// The panel and view-all buttons are tested before the list, so a button lying over a card wins
// the touch. effectivelyVisible also rules out a button whose parent is hidden. Without a stage
// there is no pointer position and the result is null.
std::shared_ptr<platform::DisplayObject> Home2::findControl() {
    const platform::Stage* scene = stage();
    if (!scene) return nullptr;
    const double x = scene->pointerX();
    const double y = scene->pointerY();
    for (const auto& button : panelButtons_) {
        if (button && button->effectivelyVisible() &&
            button->hitTestPoint(x, y, platform::HitTest::Shape))
            return button;
    }
    for (const auto& button : {viewAll0, viewAll1}) {
        if (button && button->effectivelyVisible() &&
            button->hitTestPoint(x, y, platform::HitTest::Shape))
            return button;
    }
    return findButton();
}

void Home2::mDown(platform::PointerEvent& event) {
    auto control = findControl();
    // A ListPoint is a card and is left to the list's own press. A switched-off game button also
    // goes on to ObjectsList::mDown, because takesTaps refuses it.
    const bool button = control && std::dynamic_pointer_cast<ListPoint>(control) == nullptr;
    if (button && takesTaps(*control)) {
        // Stopping the throw runs a release, so it goes before the press is kept.
        stopScroll();
        pressed_ = control;
        setState(control, 2);
        listenForRelease();
        return;
    }
    ObjectsList::mDown(event);
}

// The release is heard on the stage, so a finger that slides off the button still ends the press.
// Dropping the previous listener first keeps at most one registered.
void Home2::listenForRelease() {
    stopListeningForRelease();
    auto* scene = stage();
    if (!scene) return;
    // Held weakly, so that stopListeningForRelease can tell when the stage is gone and skip the
    // removal.
    releaseStage_ = scene->weak_from_this();
    releaseListener_ =
        scene->addEventListener(platform::PointerEvent::UP, [this](platform::Event& event) {
            stopListeningForRelease();
            mUp(static_cast<platform::PointerEvent*>(&event));
        });
}

void Home2::stopListeningForRelease() {
    if (auto scene = releaseStage_.lock(); scene && releaseListener_)
        scene->removeEventListener(platform::PointerEvent::UP, releaseListener_);
    releaseListener_ = 0;
    releaseStage_.reset();
}

void Home2::mUp(platform::PointerEvent* event) {
    auto pressed = pressed_;
    // Cleared before anything is reported, so one press is settled once, even if a listener of the
    // report causes another release.
    pressed_.reset();
    if (!pressed) {
        // Copied before the list handles the release, so the check below compares with the card
        // chosen at the press whatever that handling does to selected_mc.
        auto card = selected_mc;
        ObjectsList::superMUp(event);
        if (!card || findButton() != card || card->data.isNull() || !tapAllowed()) return;
        acceptTap(*card);
        reportCard(*card);
        return;
    }
    setState(pressed, 1);
    // The button is already back on frame 1 here, so a release elsewhere restores its look and
    // reports nothing.
    if (findControl() != pressed) return;
    const int digit = panelDigit(*pressed);
    if (digit >= 0) {
        _selection = std::to_string(digit);
        // The first press of slot 5 shows the map help instead of reporting. The mark is stored
        // before the pop-up opens, so the next press goes straight to the report. With a null conf
        // the help is skipped.
        if (digit == 5 && !conf.isNull() && !helpShown(1)) {
            storeHelpShown(1);
            showHelp(MAP_HELP);
            return;
        }
        report(std::to_string(digit));
        return;
    }
    _selection = pressed == viewAll0 ? "all-exhibits" : "all-galleries";
    report(_selection.asString());
}

// Tab 1 sends only the card's "fullData" entry, the other tabs the whole card data: a card on tab
// 2 goes out as "view-art" with card.data. A negative tab counts as 0.
void Home2::reportCard(ListPoint& card) {
    static const char* const reports[] = {"view-exhibit", "view-gallery", "view-art"};
    const int tab = currentTab() < 0 ? 0 : currentTab();
    BMParams params;
    params.set("id", reports[tab]);
    params.set("data", tab == 1 ? card.data["fullData"] : card.data);
    dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, params));
}
