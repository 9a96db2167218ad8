#pragma once

#include <string>
#include <utility>
#include <vector>

#include "demo/src/Json.h"
#include "demo/src/RequestContext.h"
#include "tests/demo/DemoTest.h"

namespace demo::testing {

// One request per endpoint, signed in as the seed user, with the keys the app requires of
// its answer. "{T}" stands for the login token wherever the token rule puts it.
struct Endpoint {
    std::string key;
    Method method;
    std::string target;
    DemoTest::Form form;
    std::vector<std::string> keys;
    std::vector<std::pair<std::string, Json>> values = {};  // top-level members with exact values
};

const std::vector<Endpoint>& contractEndpoints();

}  // namespace demo::testing
