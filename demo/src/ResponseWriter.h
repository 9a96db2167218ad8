#pragma once

#include <optional>
#include <string>

#include <httplib.h>
#include "demo/src/Answer.h"
#include "demo/src/Fault.h"

namespace demo {

// Puts an answer on the wire, bent by the fault in force: the answers that replace the real
// one, the version header, and a body that stops short.
class ResponseWriter {
public:
    static constexpr const char* kVersionHeader = "application-version";
    static constexpr const char* kVersion = "1.0.9";

    // The answer a fault sends instead of running the handler; none when the handler runs.
    static std::optional<Answer> replacement(const Fault& fault);
    // Returns how the exchange ends: "answered", "dropped-after-headers" or "dropped-in-body".
    static std::string write(httplib::Response& response, const Answer& answer, const Fault* fault);
};

}  // namespace demo
