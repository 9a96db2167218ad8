#pragma once

#include <optional>
#include <string>

#include "demo/src/Json.h"

namespace demo {

enum class FaultKind {
    Status,            // the given status with the canonical error body, or a custom body
    Body,              // 200 with the given body
    NotJson,           // an HTML page
    Empty,             // zero-length body
    BareArray,         // []
    Truncated,         // the real body cut in half, sent as complete
    Drop,              // closed before the status line
    DropAfterHeaders,  // status and headers, then closed
    DropInBody,        // half the announced body, then closed
    Delay,             // held for some milliseconds, then answered
    Hang,              // never answered until the client gives up
    Hold,              // answered when a test releases it
    Version,           // application-version changed, renamed or left out
    Identical,         // page 1 keeps repeating its first text
};

// One injected fault for a route, optionally for one token and a number of requests.
struct Fault {
    int id = 0;
    FaultKind kind = FaultKind::Status;
    std::string route;
    std::optional<std::string> token;
    std::optional<int> count;  // requests left; none = until cleared
    int status = 0;            // 0 = the kind's default
    std::optional<Json> body;  // a JSON value, or a text sent as it stands
    int milliseconds = 0;
    std::optional<std::string> versionValue;  // none = no header
    std::optional<std::string> versionName;
    std::optional<std::string> rememberedBody;  // what Identical repeats

    // From the control interface's JSON; an error text instead when it does not parse.
    static std::optional<Fault> parse(const Json& request, std::string& error);
    static std::optional<FaultKind> kindNamed(const std::string& name);
    static std::string nameOf(FaultKind kind);
};

}  // namespace demo
