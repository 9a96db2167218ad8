#include "platform/device/Application.h"

namespace platform {

Application::Application(std::string installedVersion)
    : installedVersion_(installedVersion.empty() ? DEFAULT_VERSION : std::move(installedVersion)) {}

Application::~Application() {
    FrameLoop::instance().removeEnterFrame(pump_);
}

std::vector<std::string> Application::linkArguments(const std::string& link) {
    if (link.empty()) return {};
    return {link, InvokeEvent::VIEW_ACTION};
}

void Application::invoke(std::vector<std::string> arguments) {
    pending_.push_back(std::move(arguments));
    ensurePumping();
}

void Application::ensurePumping() {
    auto& loop = FrameLoop::instance();
    // The listener is gone after a loop reset; attach again.
    if (pump_ && loop.hasEnterFrame(pump_)) return;
    pump_ = loop.addEnterFrame([this] { deliverInvocations(); }, FrameLoop::Phase::Pump);
}

void Application::deliverInvocations() {
    if (!hasEventListener(INVOKE)) return;
    auto keepAlive = weak_from_this().lock();  // a listener may drop the last other reference
    // Invocations queued by a listener wait for the next pump.
    std::deque<std::vector<std::string>> ready;
    ready.swap(pending_);
    FrameLoop::instance().removeEnterFrame(pump_);
    pump_ = 0;
    for (auto& arguments : ready)
        dispatchEvent(InvokeEvent(INVOKE, std::move(arguments)));
    if (!pending_.empty()) ensurePumping();
}

void Application::activate() {
    if (active_) return;
    active_ = true;
    dispatchEvent(ACTIVATE);
}

void Application::deactivate() {
    if (!active_) return;
    active_ = false;
    dispatchEvent(DEACTIVATE);
}

}  // namespace platform
