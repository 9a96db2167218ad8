#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/FakeHttpResponse.h"
#include "platform/net/HttpTransport.h"
#include "platform/time/Clock.h"

namespace platform {

// A transport for tests: answers from scripted routes and keeps every exchange it was given.
// A route matches a request whose URL (query included) starts with the route's URL and whose
// method agrees when the route names one; the longest match wins, the latest added among equal
// ones. A request that matches no route gets a 404 with an empty body.
class FakeHttpTransport final : public HttpTransport {
public:
    // Delays run on this clock; null means the frame loop's clock at the time of each pump.
    explicit FakeHttpTransport(const Clock* clock = nullptr) : clock_(clock) {}

    // `times` > 0 retires the route after that many answers; 0 keeps it.
    void on(std::string urlPrefix, FakeHttpResponse response, int times = 0);
    void on(HttpMethod method, std::string urlPrefix, FakeHttpResponse response, int times = 0);
    void clearRoutes() { routes_.clear(); }

    // Every exchange started, in order, as it would have gone on the wire.
    const std::vector<HttpExchange>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    std::size_t cancelledCount() const { return cancelled_; }
    // Lets the held answers of the requests started so far whose URL starts with urlPrefix
    // go at the next pump; answers how many.
    std::size_t release(const std::string& urlPrefix);

    ExchangeId start(HttpExchange exchange, Sink sink) override;
    void cancel(ExchangeId id) override;
    void pump() override;
    std::size_t activeCount() const override { return active_.size(); }

private:
    struct Route {
        std::optional<HttpMethod> method;
        std::string urlPrefix;
        FakeHttpResponse response;
        int remaining = 0;
    };
    struct Active {
        FakeHttpResponse response;
        Sink sink;
        double startedMs = 0;
        bool statusSent = false;
        std::string url;
        std::size_t sent = 0;
    };

    double nowMs() const;
    FakeHttpResponse answerFor(const HttpExchange& exchange);
    // Moves one exchange on by what is due at this pump.
    void step(ExchangeId id);
    // False once the exchange has ended or was cancelled.
    bool deliver(ExchangeId id, HttpReport report);

    const Clock* clock_;
    std::vector<Route> routes_;
    std::vector<HttpExchange> requests_;
    std::map<ExchangeId, Active> active_;
    ExchangeId nextId_ = 1;
    std::size_t cancelled_ = 0;
};

}  // namespace platform
