/*
 * Plays scripted answers in place of a network, moved on by pump() alone. start() picks the answer
 * from the routes and records the request; each pump then runs step() once for every exchange
 * active at its start, and deliver() passes the reports to the sink. Sinks may cancel or start
 * exchanges while being called, so code that goes on after a delivery first checks that the
 * exchange still exists.
 */
#include "platform/net/FakeHttpTransport.h"

#include <algorithm>

#include "platform/time/FrameLoop.h"

namespace platform {

// An empty method lets the route match every method.
void FakeHttpTransport::on(std::string urlPrefix, FakeHttpResponse response, int times) {
    routes_.push_back(Route{std::nullopt, std::move(urlPrefix), std::move(response), times});
}

void FakeHttpTransport::on(HttpMethod method, std::string urlPrefix, FakeHttpResponse response,
                           int times) {
    routes_.push_back(Route{method, std::move(urlPrefix), std::move(response), times});
}

double FakeHttpTransport::nowMs() const {
    return clock_ ? clock_->nowMs() : FrameLoop::instance().nowMs();
}

FakeHttpResponse FakeHttpTransport::answerFor(const HttpExchange& exchange) {
    auto best = routes_.end();
    for (auto it = routes_.begin(); it != routes_.end(); ++it) {
        if (it->method && *it->method != exchange.method) continue;
        if (!exchange.url.starts_with(it->urlPrefix)) continue;
        // With >= the later route wins a tie. For a URL starting "/a/b", a route "/a/b" beats
        // "/a", whichever was added first.
        if (best == routes_.end() || it->urlPrefix.size() >= best->urlPrefix.size()) best = it;
    }
    if (best == routes_.end()) return FakeHttpResponse::answer(404, "");
    // Copied first, as the route may be erased on the next line. A count of 2 goes to 1, then to 0
    // and the route is gone; a count that began at 0 is left untouched.
    FakeHttpResponse response = best->response;
    if (best->remaining > 0 && --best->remaining == 0) routes_.erase(best);
    return response;
}

ExchangeId FakeHttpTransport::start(HttpExchange exchange, Sink sink) {
    const ExchangeId id = nextId_++;
    Active active;
    // The answer is fixed here, so later route changes do not affect a running exchange. This and
    // the URL copy must come before the exchange is moved into requests_.
    active.response = answerFor(exchange);
    active.sink = std::move(sink);
    active.startedMs = nowMs();
    active.url = exchange.url;
    requests_.push_back(std::move(exchange));
    active_.emplace(id, std::move(active));
    return id;
}

std::size_t FakeHttpTransport::release(const std::string& urlPrefix) {
    std::size_t released = 0;
    for (auto& [id, active] : active_) {
        if (!active.response.held || !active.url.starts_with(urlPrefix)) continue;
        active.response.held = false;
        // The delay counts from the release: with delayMs 100 and a release at 500, the answer is
        // due at 600.
        active.startedMs = nowMs();
        ++released;
    }
    return released;
}

void FakeHttpTransport::cancel(ExchangeId id) {
    // Counts exchanges cut short; one that has ended is already erased and does not count.
    if (active_.erase(id)) ++cancelled_;
}

bool FakeHttpTransport::deliver(ExchangeId id, HttpReport report) {
    auto it = active_.find(id);
    if (it == active_.end()) return false;
    const bool ends =
        report.kind == HttpReport::Kind::Complete || report.kind == HttpReport::Kind::Failure;
    // Copied because the entry may be destroyed before or during the call. An ended exchange is
    // erased first, so the sink already finds it gone from activeCount().
    Sink sink = it->second.sink;
    if (ends) active_.erase(it);
    sink(report);
    return !ends && active_.count(id);
}

void FakeHttpTransport::step(ExchangeId id) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    const FakeHttpResponse& response = it->second.response;
    if (response.ending == FakeHttpResponse::Ending::Hang || response.held) return;
    if (nowMs() < it->second.startedMs + response.delayMs) return;

    const auto failure = [&] {
        HttpReport report;
        report.kind = HttpReport::Kind::Failure;
        report.error = response.error;
        report.message = response.message;
        return report;
    };
    if (!it->second.statusSent) {
        if (response.ending == FakeHttpResponse::Ending::FailBeforeStatus) {
            deliver(id, failure());
            return;
        }
        // Set before the delivery so that a sink that pumps again does not get a second status.
        it->second.statusSent = true;
        HttpReport status;
        status.kind = HttpReport::Kind::Status;
        status.status = response.status;
        status.headers = response.headers;
        if (!deliver(id, std::move(status))) return;
        it = active_.find(id);
    }

    const FakeHttpResponse& answer = it->second.response;
    std::size_t& sent = it->second.sent;
    if (sent < answer.body.size()) {
        const std::size_t left = answer.body.size() - sent;
        // A body of 10 bytes with chunkBytes 4 reports 4, 8 and 10 over three pumps, with the
        // ending in the third. An empty body sends no progress.
        sent += answer.chunkBytes ? std::min(answer.chunkBytes, left) : left;
        HttpReport progress;
        progress.kind = HttpReport::Kind::Progress;
        progress.loaded = sent;
        progress.total = answer.announceLength ? answer.body.size() : 0;
        // Worked out before deliver(), which may erase the entry that `answer` and `sent` refer
        // to.
        const bool more = sent < answer.body.size();
        if (!deliver(id, std::move(progress)) || more) return;
        it = active_.find(id);
    }

    if (it->second.response.ending == FakeHttpResponse::Ending::FailAfterStatus) {
        deliver(id, failure());
        return;
    }
    HttpReport complete;
    complete.kind = HttpReport::Kind::Complete;
    complete.body = it->second.response.body;
    deliver(id, std::move(complete));
}

void FakeHttpTransport::pump() {
    // A copy of the ids, since sinks change active_; step() skips those cancelled meanwhile, and
    // new exchanges wait for the next pump.
    std::vector<ExchangeId> ids;
    for (const auto& [id, active] : active_)
        ids.push_back(id);
    for (ExchangeId id : ids)
        step(id);
}

}  // namespace platform
