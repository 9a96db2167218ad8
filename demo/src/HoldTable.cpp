/*
 * Parks request threads until another thread releases them, their client hangs up or the server
 * stops. add lists an entry and returns the id that wait or drop needs later. release only marks
 * entries and wakes the waiters; each waiter removes its own entry. The mutex guards the list, and
 * the condition variable gives it up while a thread sleeps.
 */
#include "demo/src/HoldTable.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

namespace demo {

namespace {

// A zero timeout makes poll return at once, which matters because wait calls this with the mutex
// held. A negative socket counts as still open.
bool peerClosed(int socket) {
    if (socket < 0) return false;
    pollfd watch{socket, POLLRDHUP, 0};
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

}  // namespace

int HoldTable::add(Entry entry) {
    std::lock_guard lock(mutex_);
    entry.id = nextId_++;
    entry.released = false;
    entries_.push_back(std::move(entry));
    return entries_.back().id;
}

bool HoldTable::wait(int id, int socket, const std::atomic<bool>& stopping) {
    std::unique_lock lock(mutex_);
    const auto find = [this, id] {
        return std::find_if(entries_.begin(), entries_.end(),
                            [id](const Entry& entry) { return entry.id == id; });
    };
    while (true) {
        // Looked up afresh each round, since the mutex is free during the sleep and other threads
        // may have shifted or erased entries.
        auto it = find();
        if (it == entries_.end()) return false;
        // Tested before the stop flag, so a release that came first still returns true.
        if (it->released) {
            entries_.erase(it);
            return true;
        }
        if (stopping.load() || peerClosed(socket)) {
            entries_.erase(it);
            return false;
        }
        // Woken by a release at once; the client's hang-up and a stop are looked at this often.
        changed_.wait_for(lock, std::chrono::milliseconds(20));
    }
}

void HoldTable::drop(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

int HoldTable::release(const std::string& route) {
    int released = 0;
    {
        std::lock_guard lock(mutex_);
        for (Entry& entry : entries_) {
            // An entry already marked but not yet collected by its waiter is not counted twice.
            if (entry.kind != "hold" || entry.released) continue;
            const bool matches =
                route.empty() || entry.route == route ||
                std::find(entry.routeKeys.begin(), entry.routeKeys.end(), route) !=
                    entry.routeKeys.end();
            if (!matches) continue;
            entry.released = true;
            ++released;
        }
    }
    changed_.notify_all();
    return released;
}

Json HoldTable::list() const {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const Entry& entry : entries_) {
        if (entry.released) continue;
        list.push_back(Json{{"kind", entry.kind},
                            {"route", entry.route},
                            {"method", entry.method},
                            {"path", entry.target},
                            {"port", entry.clientPort}});
    }
    return list;
}

}  // namespace demo
