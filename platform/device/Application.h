#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/device/InvokeEvent.h"
#include "platform/time/FrameLoop.h"

namespace platform {

// The running app as the system sees it: its installed version, its invocations and whether it
// is in the foreground. INVOKE (InvokeEvent) is delivered in the frame loop's Pump phase, and
// only once something listens, so a link that arrives during start-up is not lost. ACTIVATE and
// DEACTIVATE follow the window host's reports, each only on a change.
class Application : public EventDispatcher {
public:
    static constexpr const char* INVOKE = "invoke";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* DEFAULT_VERSION = "1.0.17";

    enum class Background { Suspend, KeepRunning };

    explicit Application(std::string installedVersion = DEFAULT_VERSION);
    ~Application() override;

    const std::string& installedVersion() const { return installedVersion_; }

    // Queues an invocation for the next pump.
    void invoke(std::vector<std::string> arguments);
    // Delivers the queued invocations now, when something listens; the pump calls it.
    void deliverInvocations();
    std::size_t pendingInvocations() const { return pending_.size(); }

    void activate();
    void deactivate();
    bool isActive() const { return active_; }

    // The app asks to end; the host stops its loop at the next frame.
    void exit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

    // What the app asked for when it goes to the background. A desktop window keeps running
    // either way; the request is kept for hosts that can suspend.
    void setBackground(Background background) { background_ = background; }
    Background background() const { return background_; }

    // The link arguments of an invocation: [link, "view"], or none for an empty link.
    static std::vector<std::string> linkArguments(const std::string& link);

private:
    void ensurePumping();

    std::string installedVersion_;
    std::deque<std::vector<std::string>> pending_;
    FrameListenerId pump_ = 0;
    bool active_ = true;
    bool exitRequested_ = false;
    Background background_ = Background::Suspend;
};

}  // namespace platform
