/*
 * Keeps injected faults in the order they were added under one mutex and hands out copies, so a
 * fault taken by a request stays usable after it is erased here.
 */
#include "demo/src/FaultTable.h"

#include <algorithm>

namespace demo {

int FaultTable::add(Fault fault) {
    std::lock_guard lock(mutex_);
    fault.id = nextId_++;
    faults_.push_back(std::move(fault));
    return faults_.back().id;
}

void FaultTable::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<Fault> FaultTable::list() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

std::optional<Fault> FaultTable::take(const std::vector<std::string>& routeKeys,
                                      const std::string& token, bool firstPage) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (std::find(routeKeys.begin(), routeKeys.end(), it->route) == routeKeys.end()) continue;
        if (it->token && *it->token != token) continue;
        if (it->kind == FaultKind::Identical && !firstPage) continue;
        // Copied before the countdown, because erase invalidates the iterator: a count of 2 drops
        // to 1 on the first take and is erased on the second.
        Fault taken = *it;
        bool recording = it->kind == FaultKind::Identical && !it->rememberedBody;
        if (it->count && !recording && --*it->count == 0) faults_.erase(it);
        return taken;
    }
    return std::nullopt;
}

void FaultTable::remember(int id, const std::string& body) {
    std::lock_guard lock(mutex_);
    // The first recorded text stays, and an id already cleared matches nothing.
    for (Fault& fault : faults_)
        if (fault.id == id && !fault.rememberedBody) fault.rememberedBody = body;
}

}  // namespace demo
