/*
 * Matches a method and path against regular expressions in the order they were added; the first
 * route fitting both wins. A path that fits only under another method is remembered, so the caller
 * can tell that from an unknown path.
 */
#include "demo/src/Router.h"

namespace demo {

void Router::add(Method method, const std::string& pattern, std::string key, Handler handler,
                 std::vector<std::string> aliases) {
    routes_.push_back(
        {method, std::regex(pattern), std::move(key), std::move(aliases), std::move(handler)});
}

Router::Match Router::find(Method method, const std::string& path) const {
    Match match;
    std::string trimmed = withoutTrailingSlash(path);
    for (const Route& route : routes_) {
        std::smatch found;
        if (!std::regex_match(trimmed, found, route.pattern)) continue;
        // Keep looking, since a later route may serve the same path with this method.
        if (route.method != method) {
            match.pathKnown = true;
            continue;
        }
        // Points into routes_, so adding a route afterwards may invalidate it.
        match.route = &route;
        // Group 0 is the whole match; captures start at 1.
        for (std::size_t i = 1; i < found.size(); ++i)
            match.captures.push_back(found[i].str());
        return match;
    }
    return match;
}

std::vector<std::string> Router::keysOf(const Route& route) {
    std::vector<std::string> keys{route.key};
    keys.insert(keys.end(), route.aliases.begin(), route.aliases.end());
    return keys;
}

// Removes one slash at most and leaves "/" alone.
std::string Router::withoutTrailingSlash(const std::string& path) {
    if (path.size() > 1 && path.back() == '/') return path.substr(0, path.size() - 1);
    return path;
}

}  // namespace demo
