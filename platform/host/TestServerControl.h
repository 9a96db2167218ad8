#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpMethod.h"

namespace platform {

// The control routes of the test server (`/__demo/...` at its origin), called on a connection
// of their own and waited for in real time, outside the frame loop: a host calls them between
// frames without running the app's requests on.
class TestServerControl {
public:
    struct Reply {
        // 0 when nothing came back; then problem says why.
        int status = 0;
        std::string body;
        std::string problem;
    };

    // scheme://host:port of a server address; the control routes sit at the root, also when the
    // service answers under a path such as /api.
    static std::string origin(const std::string& server);

    // One call to origin + path, JSON body for a POST, at most limitMs of real time.
    static Reply call(HttpMethod method, const std::string& url, const std::string& jsonBody = {},
                      int limitMs = 10000);

    // A request the server keeps back: "hold" or "hang", the route the fault was injected for,
    // and our local port of its connection.
    struct Held {
        std::string kind;
        std::string route;
        int port = 0;
    };
    // What the server keeps back now, oldest first; nothing when it cannot tell, with problem set.
    static std::optional<std::vector<Held>> held(const std::string& origin, std::string& problem);
    // Answers the requests held for a route (every held one for an empty route): empty, or why
    // it could not.
    static std::string release(const std::string& origin, const std::string& route);
    // How many releases were asked for so far: what a server holds changes only with them.
    static std::uint64_t releases();
};

}  // namespace platform
