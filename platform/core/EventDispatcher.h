#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

using ListenerId = std::uint64_t;

// Synchronous, in-order event delivery. Dispatch runs over a snapshot of the listeners and holds
// a strong reference to every object on the path, so a listener may add or remove listeners, or
// drop the last outside reference to the sender, without pulling the floor away. A listener
// removed during a dispatch is not called later in that dispatch; one added is called next time.
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    ListenerId addEventListener(const std::string& type, Listener listener);
    void removeEventListener(const std::string& type, ListenerId id);
    void removeAllEventListeners(const std::string& type);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;

    // Delivers to this object and, for a bubbling event, to each parent in turn.
    void dispatchEvent(Event& event);
    void dispatchEvent(Event&& event) { dispatchEvent(event); }
    void dispatchEvent(const std::string& type) { dispatchEvent(Event(type)); }

protected:
    // The next object on a bubbling event's path; display objects answer their parent.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    void deliver(Event& event);

    std::unordered_map<std::string, EntryList> listeners_;
    static ListenerId nextId_;
};

}  // namespace platform
