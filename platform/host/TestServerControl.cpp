/*
 * Calls the test server's control routes and blocks until an answer, a failure or the time limit.
 * Both held and release go through call, which pumps a transport made for that one request, and
 * they turn a bad status into a problem text for the caller. The only state kept between calls is
 * the count of releases asked for.
 */
#include "platform/host/TestServerControl.h"

#include <chrono>

#include "platform/data/JsonValue.h"
#include "platform/net/CurlHttpTransport.h"

namespace platform {

namespace {

std::uint64_t releasesAsked = 0;

}  // namespace

std::uint64_t TestServerControl::releases() {
    return releasesAsked;
}

std::string TestServerControl::origin(const std::string& server) {
    const auto scheme = server.find("://");
    const auto start = scheme == std::string::npos ? 0 : scheme + 3;
    return server.substr(0, server.find_first_of("/?#", start));
}

TestServerControl::Reply TestServerControl::call(HttpMethod method, const std::string& url,
                                                 const std::string& jsonBody, int limitMs) {
    CurlHttpTransport transport;
    HttpExchange exchange;
    exchange.method = method;
    exchange.url = url;
    if (method != HttpMethod::Get) {
        // An empty body goes out as an empty JSON object, so the JSON content type set below holds
        // true.
        exchange.body = jsonBody.empty() ? "{}" : jsonBody;
        exchange.headers.set("Content-Type", "application/json");
    }
    Reply reply;
    bool done = false;
    transport.start(std::move(exchange), [&](HttpReport& report) {
        if (report.kind == HttpReport::Kind::Status) reply.status = report.status;
        if (report.kind == HttpReport::Kind::Complete) {
            reply.body = report.body;
            done = true;
        } else if (report.kind == HttpReport::Kind::Failure) {
            // A failure can follow a status that was already noted; setting it back to 0 makes
            // callers read problem instead.
            reply.status = 0;
            reply.problem = report.message;
            done = true;
        }
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done && std::chrono::steady_clock::now() < end) {
        // The callback sets done while this loop drives the transport, in waits of up to 20 ms so
        // that the deadline is checked often.
        transport.waitForActivity(20);
        transport.pump();
    }
    if (!done) reply.problem = "no answer";
    return reply;
}

std::optional<std::vector<TestServerControl::Held>> TestServerControl::held(
    const std::string& origin, std::string& problem) {
    const Reply reply = call(HttpMethod::Get, origin + "/__demo/held");
    if (reply.status != 200) {
        problem = reply.status ? "answered " + std::to_string(reply.status) : reply.problem;
        return std::nullopt;
    }
    const auto parsed = JsonValue::parse(reply.body);
    if (!parsed || !(*parsed)["data"].isArray()) {
        problem = "the held list is not JSON";
        return std::nullopt;
    }
    std::vector<Held> held;
    const JsonValue list = (*parsed)["data"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        held.push_back({list[i]["kind"].asString(), list[i]["route"].asString(),
                        static_cast<int>(list[i]["port"].asNumber())});
    }
    return held;
}

std::string TestServerControl::release(const std::string& origin, const std::string& route) {
    JsonValue request = JsonValue::object();
    if (!route.empty()) request.set("route", route);
    const std::string body = request.dump();
    // Counted before the call, so a release that fails counts too.
    ++releasesAsked;
    const Reply reply = call(HttpMethod::Post, origin + "/__demo/release", body);
    // Integer division accepts the whole success range: 204 / 100 is 2.
    if (reply.status / 100 == 2) return {};
    if (reply.status == 0) return reply.problem;
    // A refusal may explain itself in a JSON message; without one the bare status is the answer.
    const auto parsed = JsonValue::parse(reply.body);
    const std::string message = parsed ? (*parsed)["message"].asString() : std::string();
    return message.empty() ? "answered " + std::to_string(reply.status) : message;
}

}  // namespace platform
