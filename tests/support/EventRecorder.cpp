/*
 * Records events by adding a listener per listen() call and remembering how to remove each one
 * again. Entries arrive in the order of dispatch and outlast stop(), which ends only the
 * listening.
 */
#include "tests/support/EventRecorder.h"

namespace testsupport {

EventRecorder::~EventRecorder() {
    stop();
}

void EventRecorder::listen(platform::EventDispatcher& dispatcher, const std::string& type,
                           std::string label, Describe describe) {
    // The listener holds a pointer to this recorder, so it must be removed before the recorder
    // goes; the destructor sees to that.
    platform::ListenerId id = dispatcher.addEventListener(
        type, [this, label, describe = std::move(describe)](platform::Event& event) {
            entries_.push_back({event.type(), label, event.target(), event.currentTarget(),
                                describe ? describe(event) : std::string()});
        });
    // The weak pointer is empty when no shared_ptr owns the dispatcher, as with one on the stack.
    // The flag keeps that case apart from a shared dispatcher that has died since.
    auto weak = dispatcher.weak_from_this();
    bool shared = !weak.expired();
    subscriptions_.push_back({weak, &dispatcher, shared, type, id});
}

void EventRecorder::stop() {
    for (auto& subscription : subscriptions_) {
        // A shared dispatcher may be gone already; one never shared must still be alive.
        if (!subscription.shared)
            subscription.raw->removeEventListener(subscription.type, subscription.id);
        else if (auto alive = subscription.dispatcher.lock())
            alive->removeEventListener(subscription.type, subscription.id);
    }
    subscriptions_.clear();
}

std::vector<std::string> EventRecorder::summary() const {
    std::vector<std::string> lines;
    for (const Entry& entry : entries_)
        lines.push_back(entry.listener + ":" + entry.type);
    return lines;
}

std::size_t EventRecorder::count(const std::string& type) const {
    std::size_t total = 0;
    for (const Entry& entry : entries_)
        if (entry.type == type) ++total;
    return total;
}

}  // namespace testsupport
