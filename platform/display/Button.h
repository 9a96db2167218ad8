#pragma once

#include <array>
#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform {

enum class ButtonState { Up, Over, Down };

// A button with up, over and down pictures and a hit area. Pressing shows the down state until
// the pointer is released or leaves the hit area; the hit state (or, without one, the shown
// state) decides hits. The button is the pointer target, never its state objects. A state
// object may serve several states.
// FIXME: the over picture is shown only through setState; a finger does not hover.
class Button : public DisplayObject {
public:
    Button();
    ~Button() override;

    const std::shared_ptr<DisplayObject>& upState() const { return states_[0]; }
    void setUpState(std::shared_ptr<DisplayObject> state);
    const std::shared_ptr<DisplayObject>& overState() const { return states_[1]; }
    void setOverState(std::shared_ptr<DisplayObject> state);
    const std::shared_ptr<DisplayObject>& downState() const { return states_[2]; }
    void setDownState(std::shared_ptr<DisplayObject> state);
    const std::shared_ptr<DisplayObject>& hitState() const { return hitState_; }
    void setHitState(std::shared_ptr<DisplayObject> state);

    ButtonState state() const { return state_; }
    void setState(ButtonState state);
    // Off: the button shows its up state and takes no hits.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    std::span<const std::shared_ptr<DisplayObject>> displayChildren() const override;

protected:
    bool hitSubtree(const Point& local) const override;
    std::span<const std::shared_ptr<DisplayObject>> touchChildren() const override { return {}; }
    void stageChanged() override;

private:
    void setStateObject(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> state);
    const std::shared_ptr<DisplayObject>& shownState() const;
    void updateShown(DisplayObject* shownBefore);
    bool usedElsewhere(const DisplayObject* object,
                       const std::shared_ptr<DisplayObject>* except) const;
    void listenToStage();
    void stopListeningToStage();

    std::array<std::shared_ptr<DisplayObject>, 3> states_;
    std::shared_ptr<DisplayObject> hitState_;
    ButtonState state_ = ButtonState::Up;
    bool enabled_ = true;
    bool pressed_ = false;
    std::weak_ptr<EventDispatcher> listenStage_;
    ListenerId stageMoveListener_ = 0;
    ListenerId stageUpListener_ = 0;
};

}  // namespace platform
