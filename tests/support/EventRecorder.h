#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"

namespace testsupport {

// Listens to event types on dispatchers and keeps what arrived, in order: connect, act, then
// check the reports and their arguments.
class EventRecorder {
public:
    struct Entry {
        std::string type;
        std::string listener;  // the label given when listening
        const platform::EventDispatcher* target = nullptr;
        const platform::EventDispatcher* currentTarget = nullptr;
        std::string detail;  // what the describe function made of the event
    };
    using Describe = std::function<std::string(const platform::Event&)>;

    EventRecorder() = default;
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // The dispatcher must outlive the recorder or be released by stop().
    void listen(platform::EventDispatcher& dispatcher, const std::string& type,
                std::string label = {}, Describe describe = nullptr);
    void stop();

    const std::vector<Entry>& entries() const { return entries_; }
    // "label:type" for each entry, the short form most tests compare.
    std::vector<std::string> summary() const;
    std::size_t count(const std::string& type) const;
    void clear() { entries_.clear(); }

private:
    struct Subscription {
        std::weak_ptr<platform::EventDispatcher> dispatcher;
        platform::EventDispatcher* raw;
        bool shared;
        std::string type;
        platform::ListenerId id;
    };
    std::vector<Subscription> subscriptions_;
    std::vector<Entry> entries_;
};

}  // namespace testsupport
