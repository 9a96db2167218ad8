#include "demo/src/JsonBody.h"

namespace demo {

std::optional<Json> JsonBody::parse(std::string_view text, Problem* problem) {
    bool tooDeep = false;
    // The parser itself keeps its own stack; values below the limit are dropped as they start,
    // so nothing deep is ever built.
    auto limit = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kMaximumDepth) tooDeep = true;
        return !tooDeep;
    };
    Json body = Json::parse(text, limit, /*allow_exceptions=*/false);
    Problem found = tooDeep               ? Problem::TooDeep
                    : body.is_discarded() ? Problem::NotJson
                                          : Problem::None;
    if (problem) *problem = found;
    if (found != Problem::None) return std::nullopt;
    return body;
}

const char* JsonBody::describe(Problem problem) {
    switch (problem) {
        case Problem::TooDeep:
            return "The body nests deeper than 128 levels.";
        case Problem::NotJson:
            return "The body is not JSON.";
        case Problem::None:
            break;
    }
    return "";
}

}  // namespace demo
