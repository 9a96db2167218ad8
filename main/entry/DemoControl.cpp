#include "main/entry/DemoControl.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/host/TestServerControl.h"

namespace {

// The arrival's windows stay away: the featured exhibit fails, and so does the game info that
// the art hunt's announcement needs (the selected-for-you window is the day's to keep away).
const char* const kQuietArrival[] = {
    R"({"route":"home/featured-exhibit","kind":"status","status":500})",
    R"({"route":"arthunt-data/info-src","kind":"status","status":500})",
};

}  // namespace

std::string sendDemoControls(const std::string& server,
                             const std::vector<platform::Script::Control>& controls) {
    using platform::TestServerControl;
    if (controls.empty()) return {};
    if (server.empty()) return "reset and inject need --server";
    for (const auto& control : controls) {
        std::vector<std::pair<std::string, std::string>> calls;
        if (control.route == "quiet-arrival") {
            for (const char* fault : kQuietArrival)
                calls.emplace_back("inject", fault);
        } else {
            calls.emplace_back(control.route, control.body);
        }
        for (const auto& [route, body] : calls) {
            const std::string url = TestServerControl::origin(server) + "/__demo/" + route;
            const auto reply = TestServerControl::call(platform::HttpMethod::Post, url, body);
            std::string problem = reply.problem;
            if (reply.status && reply.status / 100 != 2)
                problem = "answered " + std::to_string(reply.status) + ": " + reply.body;
            if (!problem.empty()) {
                return "line " + std::to_string(control.line) + ": " + control.route + " at " +
                       url + ": " + problem;
            }
        }
    }
    return {};
}
