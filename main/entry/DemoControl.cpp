#include "main/entry/DemoControl.h"

#include "platform/host/TestServerControl.h"

std::string sendDemoControls(const std::string& server,
                             const std::vector<platform::Script::Control>& controls) {
    using platform::TestServerControl;
    if (controls.empty()) return {};
    if (server.empty()) return "reset and inject need --server";
    for (const auto& control : controls) {
        const std::string url = TestServerControl::origin(server) + "/__demo/" + control.route;
        const auto reply = TestServerControl::call(platform::HttpMethod::Post, url, control.body);
        std::string problem = reply.problem;
        if (reply.status && reply.status / 100 != 2)
            problem = "answered " + std::to_string(reply.status) + ": " + reply.body;
        if (!problem.empty()) {
            return "line " + std::to_string(control.line) + ": " + control.route + " at " + url +
                   ": " + problem;
        }
    }
    return {};
}
