/*
 * Keeps listeners in lists by event type and calls them in the order they were added.
 * dispatchEvent() fixes the path of objects first, then deliver() works through each one's list.
 * An Entry is shared between the list and the running snapshots, so setting its removed flag
 * reaches a dispatch already under way, which erasing it from the list would not.
 */
#include "platform/core/EventDispatcher.h"

#include <algorithm>

namespace platform {

// One counter serves all dispatchers, so an id is not repeated from one to another.
ListenerId EventDispatcher::nextId_ = 1;

EventDispatcher::~EventDispatcher() {
    // Entries may still sit in a running dispatch's snapshot; mark them so they are skipped.
    for (auto& [type, list] : listeners_)
        for (auto& entry : list)
            entry->removed = true;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(listener)});
    listeners_[type].push_back(entry);
    return entry->id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        if ((*entry)->id != id) continue;
        (*entry)->removed = true;
        list.erase(entry);
        break;
    }
    if (list.empty()) listeners_.erase(it);
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    for (auto& entry : it->second)
        entry->removed = true;
    listeners_.erase(it);
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& [type, list] : listeners_)
        for (auto& entry : list)
            entry->removed = true;
    listeners_.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

void EventDispatcher::dispatchEvent(Event& event) {
    // Strong references to the whole path first: a listener may release any object on it.
    std::vector<std::shared_ptr<EventDispatcher>> keep;
    std::vector<EventDispatcher*> path;
    for (EventDispatcher* node = this; node;
         node = event.bubbles() ? node->bubbleParent() : nullptr) {
        path.push_back(node);
        // An object not held by a shared_ptr yields nothing here, so whoever dispatches on it must
        // keep it alive.
        if (auto strong = node->weak_from_this().lock()) keep.push_back(std::move(strong));
    }
    event.target_ = this;
    // Cleared so that the same Event can be sent again.
    event.stopped_ = false;
    for (EventDispatcher* node : path) {
        event.currentTarget_ = node;
        node->deliver(event);
        // Checked between objects only: the other listeners on this one still run after
        // stopPropagation().
        if (event.stopped_) break;
    }
}

void EventDispatcher::deliver(Event& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return;
    // Copied because a listener may change listeners_, which could leave the iterator and the list
    // behind it invalid.
    EntryList snapshot = it->second;
    for (auto& entry : snapshot) {
        if (entry->removed) continue;
        // Copy the callable: the listener may remove itself and free its own closure.
        Listener call = entry->listener;
        call(event);
    }
}

}  // namespace platform
