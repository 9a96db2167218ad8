#pragma once

#include <functional>
#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObject.h"

// Every press on the stage an overlay is on, for the overlays that close on a press outside
// themselves. Watching ends with stop() or with the watcher.
class StagePresses {
public:
    using Listener = std::function<void(double stageX, double stageY)>;

    StagePresses() = default;
    ~StagePresses() { stop(); }
    StagePresses(const StagePresses&) = delete;
    StagePresses& operator=(const StagePresses&) = delete;

    // Watches the stage of the object; nothing while the object is off the display.
    void start(const platform::DisplayObject& object, Listener listener);
    void stop();
    bool watching() const { return id_ != 0; }

private:
    std::weak_ptr<platform::EventDispatcher> stage_;
    platform::ListenerId id_ = 0;
};
