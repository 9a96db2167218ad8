/*
 * Shows one picture out of the up, over and down slots and takes hits through a separate hit
 * picture when there is one. A press switches to the down picture and listens on the stage until
 * the release, or until the button is disabled or leaves the stage. Only the shown picture is told
 * of the stage, so each change that may alter it notes the picture before and hands it to
 * updateShown(). One object may fill several slots, and the button gives up its ownership when the
 * last of them lets go.
 */
#include "platform/display/Button.h"

#include "platform/display/InputEvents.h"
#include "platform/display/Stage.h"

namespace platform {

Button::Button() {
    setChildrenTouchable(false);
    setCursor(Cursor::Hand);
    addEventListener(PointerEvent::DOWN, [this](Event& event) {
        if (!enabled_) return;
        pressed_ = true;
        setState(ButtonState::Down);
        // The stage also hears a release that happens off the button.
        listenToStage();
    });
}

Button::~Button() {
    stopListeningToStage();
    // The pictures are shared and may outlive the button, so their way back to it is cut. One that
    // has since gone to another owner is left alone.
    for (auto& slot : states_)
        if (slot && slot->owner_ == this) slot->owner_ = nullptr;
    if (hitState_ && hitState_->owner_ == this) hitState_->owner_ = nullptr;
}

void Button::listenToStage() {
    Stage* current = stage();
    // A second press without a release between would overwrite the listener handles and leave the
    // first pair on the stage for good.
    if (!current || !listenStage_.expired()) return;
    // Held weakly, so the button does not keep the stage alive and can tell later whether it is
    // gone.
    listenStage_ = current->weak_from_this();
    stageMoveListener_ = current->addEventListener(PointerEvent::MOVE, [this](Event& event) {
        auto& pointer = static_cast<PointerEvent&>(event);
        // While pressed, the down picture follows whether the finger is still on the button.
        bool inside = hitTestPoint(pointer.stageX(), pointer.stageY(), HitTest::Shape);
        setState(inside ? ButtonState::Down : ButtonState::Up);
    });
    stageUpListener_ = current->addEventListener(PointerEvent::UP, [this](Event&) {
        pressed_ = false;
        setState(ButtonState::Up);
        // Comes last because it removes the very listener that is running.
        stopListeningToStage();
    });
}

void Button::stopListeningToStage() {
    if (auto current = listenStage_.lock()) {
        current->removeEventListener(PointerEvent::MOVE, stageMoveListener_);
        current->removeEventListener(PointerEvent::UP, stageUpListener_);
    }
    listenStage_.reset();
}

void Button::stageChanged() {
    // Once off the stage the button would miss the release, so the press ends here. stage() is
    // already null, which is why the listeners are removed through listenStage_.
    if (stage()) return;
    pressed_ = false;
    stopListeningToStage();
    setState(ButtonState::Up);
}

// Slots are compared by address, so one can be left out even if another holds the same object; a
// null except searches them all.
bool Button::usedElsewhere(const DisplayObject* object,
                           const std::shared_ptr<DisplayObject>* except) const {
    for (const auto& slot : states_)
        if (&slot != except && slot.get() == object) return true;
    return &hitState_ != except && hitState_.get() == object;
}

void Button::setStateObject(std::shared_ptr<DisplayObject>& slot,
                            std::shared_ptr<DisplayObject> state) {
    if (slot == state) return;
    DisplayObject* shownBefore = shownState().get();
    std::shared_ptr<DisplayObject> old = std::move(slot);
    slot = std::move(state);
    // Runs after the slot has its new content, so only the remaining uses count. An object in both
    // up and down stays owned when down is replaced.
    if (old && old->owner_ == this && !usedElsewhere(old.get(), nullptr)) {
        old->owner_ = nullptr;
        old->propagateStage(nullptr);
    }
    if (slot && slot->owner_ != this) {
        // Taken out of its former container first, so the picture does not have two parents.
        if (slot->container_) slot->container_->removeChild(*slot);
        slot->owner_ = this;
    }
    updateShown(shownBefore);
}

void Button::updateShown(DisplayObject* shownBefore) {
    DisplayObject* shownNow = shownState().get();
    if (shownBefore == shownNow) return;
    // A picture released by setStateObject() has no owner by now and has already left the stage.
    if (shownBefore && shownBefore->owner_ == this) shownBefore->propagateStage(nullptr);
    if (shownNow) shownNow->propagateStage(stage());
    invalidate(Invalidation::Content);
}

void Button::setUpState(std::shared_ptr<DisplayObject> state) {
    setStateObject(states_[0], std::move(state));
}
void Button::setOverState(std::shared_ptr<DisplayObject> state) {
    setStateObject(states_[1], std::move(state));
}
void Button::setDownState(std::shared_ptr<DisplayObject> state) {
    setStateObject(states_[2], std::move(state));
}
void Button::setHitState(std::shared_ptr<DisplayObject> state) {
    setStateObject(hitState_, std::move(state));
}

void Button::setState(ButtonState state) {
    if (state_ == state) return;
    DisplayObject* shownBefore = shownState().get();
    state_ = state;
    updateShown(shownBefore);
}

void Button::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    DisplayObject* shownBefore = shownState().get();
    enabled_ = enabled;
    if (!enabled) {
        pressed_ = false;
        stopListeningToStage();
        // Set directly instead of through setState(), so one updateShown() covers both the enabled
        // flag and the state.
        state_ = ButtonState::Up;
    }
    updateShown(shownBefore);
}

const std::shared_ptr<DisplayObject>& Button::shownState() const {
    // A missing picture falls back: down to over, over to up.
    int index = enabled_ ? static_cast<int>(state_) : 0;
    // With only slot 0 filled, index 2 steps down to 0. That slot may be empty too, so callers
    // must expect null.
    while (index > 0 && !states_[static_cast<std::size_t>(index)])
        --index;
    return states_[static_cast<std::size_t>(index)];
}

std::span<const std::shared_ptr<DisplayObject>> Button::displayChildren() const {
    const auto& shown = shownState();
    if (!shown) return {};
    // The span points at the slot itself, which works only because shownState() returns a
    // reference; a copy would be gone on return.
    return {&shown, 1};
}

bool Button::hitSubtree(const Point& local) const {
    if (!enabled_) return false;
    // Without a hit picture the touch area changes along with the picture shown.
    const auto& area = hitState_ ? hitState_ : shownState();
    if (!area) return false;
    // The hit area decides whether or not it is ever drawn.
    return area->hitSubtree(area->parentToContent(local));
}

}  // namespace platform
