/*
 * Puts one pointer-down listener on the stage the object is on when start() runs, and keeps its id
 * with a weak reference so that stop() can remove it. A second start() drops the earlier listener
 * first.
 */
#include "main/StagePresses.h"

#include "platform/display/InputEvents.h"
#include "platform/display/Stage.h"

void StagePresses::start(const platform::DisplayObject& object, Listener listener) {
    stop();
    platform::Stage* stage = object.stage();
    if (!stage) return;
    stage_ = stage->weak_from_this();
    id_ = stage->addEventListener(
        platform::PointerEvent::DOWN, [listener = std::move(listener)](platform::Event& event) {
            if (auto* press = dynamic_cast<platform::PointerEvent*>(&event))
                listener(press->stageX(), press->stageY());
        });
}

void StagePresses::stop() {
    if (id_ != 0) {
        // A stage already destroyed needs no removal; the id is cleared either way.
        if (auto stage = stage_.lock())
            stage->removeEventListener(platform::PointerEvent::DOWN, id_);
    }
    id_ = 0;
    stage_.reset();
}
