#include "main/entry/DemoControl.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpCompleteEvent.h"
#include "platform/net/HttpErrorEvent.h"
#include "platform/net/HttpLoader.h"
#include "platform/time/FrameLoop.h"

namespace {

constexpr auto kLimit = std::chrono::seconds(10);

// scheme://host:port of the server: the control routes sit at the root, also when the service
// itself answers under a path such as /api.
std::string origin(const std::string& server) {
    const auto scheme = server.find("://");
    const auto start = scheme == std::string::npos ? 0 : scheme + 3;
    return server.substr(0, server.find_first_of("/?#", start));
}

// One call, waited for on the real clock: the app has not started yet.
std::string call(platform::HttpClient& client, const std::string& url, const std::string& body) {
    platform::HttpRequest request;
    request.url = url;
    request.method = platform::HttpMethod::Post;
    request.body = platform::HttpRequest::Body{"application/json", body};
    auto loader = platform::HttpLoader::create(client);
    std::string problem;
    bool done = false;
    loader->onComplete([&](const platform::HttpCompleteEvent& event) {
        done = true;
        if (event.status() / 100 != 2)
            problem = "answered " + std::to_string(event.status()) + ": " + event.text();
    });
    loader->onError([&](const platform::HttpErrorEvent& event) {
        done = true;
        problem = event.message();
    });
    loader->load(request);
    const auto end = std::chrono::steady_clock::now() + kLimit;
    while (!done && std::chrono::steady_clock::now() < end) {
        client.waitForActivity(20);
        platform::FrameLoop::instance().frame();
    }
    if (!done) problem = "no answer";
    return problem;
}

// The arrival's windows stay away: the featured exhibit fails, and so does the game info that
// the art hunt's announcement needs (the selected-for-you window is the day's to keep away).
const char* const kQuietArrival[] = {
    R"({"route":"home/featured-exhibit","kind":"status","status":500})",
    R"({"route":"arthunt-data/info-src","kind":"status","status":500})",
};

}  // namespace

std::string sendDemoControls(const std::string& server,
                             const std::vector<platform::Script::Control>& controls) {
    if (controls.empty()) return {};
    if (server.empty()) return "reset and inject need --server";
    platform::HttpClient client;
    for (const auto& control : controls) {
        std::vector<std::pair<std::string, std::string>> calls;
        if (control.route == "quiet-arrival") {
            for (const char* fault : kQuietArrival)
                calls.emplace_back("inject", fault);
        } else {
            calls.emplace_back(control.route, control.body.empty() ? "{}" : control.body);
        }
        for (const auto& [route, body] : calls) {
            const std::string url = origin(server) + "/__demo/" + route;
            const std::string problem = call(client, url, body);
            if (!problem.empty()) {
                return "line " + std::to_string(control.line) + ": " + control.route + " at " +
                       url + ": " + problem;
            }
        }
    }
    return {};
}
