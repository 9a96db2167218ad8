#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "demo/src/Answer.h"
#include "demo/src/RequestContext.h"

namespace demo {

// The route table: each route names the configuration key it serves (plus the other keys
// whose templates reach the same path), so faults and the request log speak in those keys.
class Router {
public:
    using Handler = std::function<Answer(RequestContext&)>;

    struct Route {
        Method method;
        std::regex pattern;
        std::string key;
        std::vector<std::string> aliases;
        Handler handler;
    };

    struct Match {
        const Route* route = nullptr;
        std::vector<std::string> captures;
        bool pathKnown = false;  // some route serves the path with another method
    };

    // Patterns match the whole path without its trailing slash.
    void add(Method method, const std::string& pattern, std::string key, Handler handler,
             std::vector<std::string> aliases = {});
    Match find(Method method, const std::string& path) const;
    const std::vector<Route>& routes() const { return routes_; }

    // Every key a route answers to, the primary key first.
    static std::vector<std::string> keysOf(const Route& route);
    static std::string withoutTrailingSlash(const std::string& path);

private:
    std::vector<Route> routes_;
};

}  // namespace demo
