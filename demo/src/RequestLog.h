#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "demo/src/Json.h"
#include "demo/src/RequestContext.h"

namespace demo {

// Requests in the order they arrived, for tests to read back. Tokens and passwords never enter
// it: their values are written as "***" wherever they stood.
class RequestLog {
public:
    static constexpr std::size_t kCapacity = 10000;

    // Returns the entry's sequence number.
    int append(const RequestContext& request, const std::string& route);
    // How the exchange ended: "answered" (with its status), "dropped", "hanging", ...
    void finish(int seq, const std::string& outcome, std::optional<int> status = std::nullopt);
    void setFault(int seq, const std::string& fault);
    Json entries() const;
    void clear();

    static std::string redactPath(const std::string& path);

private:
    Json* find(int seq);

    mutable std::mutex mutex_;
    std::deque<Json> entries_;
    int nextSeq_ = 1;
};

}  // namespace demo
