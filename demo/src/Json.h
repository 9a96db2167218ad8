#pragma once

#include <nlohmann/json.hpp>

namespace demo {

// Members keep the order they were written in, so equal state gives byte-equal answers.
using Json = nlohmann::ordered_json;

}  // namespace demo
