#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

    // An exchange on the wire whose whole answer has not come in yet.
    struct Open {
        std::string method;
        std::string url;
        // Our end of its connection; 0 while not connected.
        int localPort = 0;
        // The limit on the whole exchange it was started with; 0 when it has none.
        long timeoutMs = 0;
    };
    // Does the wire's work that is ready without delivering anything: what came in waits for
    // the next pump(). A transport without a wire has nothing to do.
    virtual void collect() {}
    // The exchanges still waiting for their answer (as of the last collect() or pump()). A
    // transport without a wire answers on its own clock and lists none.
    virtual std::vector<Open> unanswered() const { return {}; }
};

}  // namespace platform
