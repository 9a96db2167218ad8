#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "demo/src/Json.h"

namespace demo {

// Requests whose answer the server keeps back on purpose: a `hold` fault waits here until a
// test releases it, a `hang` stays listed until the client gives up. A test host asks for the
// list so it knows which of its requests not to wait for. Thread-safe.
class HoldTable {
public:
    struct Entry {
        int id = 0;
        // "hold" (released by a test) or "hang" (never answered).
        std::string kind;
        // The route the fault was injected for, and every key of the request's route.
        std::string route;
        std::vector<std::string> routeKeys;
        std::string method;
        std::string target;
        // The client's end of the connection.
        int clientPort = 0;
        bool released = false;
    };

    // Lists a request; answers its id for wait() or drop().
    int add(Entry entry);
    // Blocks until the entry is released (true), or the client closed the connection or the
    // server stops (false). The entry is gone from the list when it returns.
    bool wait(int id, int socket, const std::atomic<bool>& stopping);
    // Takes an entry off the list (a hang that ended).
    void drop(int id);
    // Releases the held requests of a route (by the injected route or any of the request's
    // route keys), or every held one for an empty route, oldest first; answers how many.
    int release(const std::string& route);
    // The entries listed now, oldest first.
    Json list() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace demo
