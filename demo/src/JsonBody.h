#pragma once

#include <optional>
#include <string_view>

#include "demo/src/Json.h"

namespace demo {

// A JSON body from a client. Copying or comparing a value walks it recursively, so a body that
// nests deeper than kMaximumDepth is refused before any of it is kept.
class JsonBody {
public:
    static constexpr int kMaximumDepth = 128;

    enum class Problem { None, NotJson, TooDeep };

    static std::optional<Json> parse(std::string_view text, Problem* problem = nullptr);
    // The message of a 400 answer for the problem.
    static const char* describe(Problem problem);
};

}  // namespace demo
