#pragma once

#include <string>
#include <vector>

#include "demo/src/Json.h"

namespace demo::testing {

// Required keys of an answer, written as paths: "data.image.src" (a member chain),
// "data[].id" (every element of a non-empty list), "results[0].item.uuid" (one element).
// A key counts as present when it exists and is not null.
class KeyPaths {
public:
    // The paths that the body does not satisfy, each with what went wrong.
    static std::vector<std::string> missing(const Json& body,
                                            const std::vector<std::string>& paths);
};

}  // namespace demo::testing
