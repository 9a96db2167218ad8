#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/net/HttpExchange.h"
#include "platform/net/HttpReport.h"

namespace platform {

using ExchangeId = std::uint64_t;

// Moves exchanges over the wire. Single-threaded: nothing happens between calls, and reports
// reach their sink only from inside pump(), never from start(). A sink may start and cancel
// exchanges, its own included; a cancelled exchange's sink is not called again.
class HttpTransport {
public:
    using Sink = std::function<void(HttpReport&)>;

    virtual ~HttpTransport() = default;

    virtual ExchangeId start(HttpExchange exchange, Sink sink) = 0;
    virtual void cancel(ExchangeId id) = 0;
    // Does the work that is ready without blocking and delivers its reports.
    virtual void pump() = 0;
    // Exchanges started and not yet ended or cancelled.
    virtual std::size_t activeCount() const = 0;
    // Blocks until the wire has something for pump() or maxMs of real time have passed; a
    // transport without a wire returns at once.
    virtual void waitForActivity(int maxMs) {}
};

}  // namespace platform
