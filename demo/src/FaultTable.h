#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "demo/src/Fault.h"

namespace demo {

// The injected faults, first added first served. Thread-safe.
class FaultTable {
public:
    // Returns the fault's id.
    int add(Fault fault);
    void clear();
    std::vector<Fault> list() const;

    // The first fault for any of the route's keys (and the token, when the fault names one),
    // with one request used up. Identical faults apply only to a list's first page, and the
    // request that records their text does not count.
    std::optional<Fault> take(const std::vector<std::string>& routeKeys, const std::string& token,
                              bool firstPage);
    void remember(int id, const std::string& body);

private:
    mutable std::mutex mutex_;
    std::vector<Fault> faults_;
    int nextId_ = 1;
};

}  // namespace demo
