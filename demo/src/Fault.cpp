/*
 * Turns the JSON of an injection request into a Fault and maps fault kinds to and from their text
 * names. Both lookups scan one name table, and parse looks up the kind before it checks the fields
 * that kind depends on. Parsing stops at the first field that fails, so the caller gets one error
 * text and no fault.
 */
#include "demo/src/Fault.h"

#include <array>
#include <utility>

namespace demo {

namespace {

// The size must match the number of entries: with fewer than 14, a spare pair would hold a null
// text that kindNamed then compares with a string.
constexpr std::array<std::pair<FaultKind, const char*>, 14> kNames{{
    {FaultKind::Status, "status"},
    {FaultKind::Body, "body"},
    {FaultKind::NotJson, "notjson"},
    {FaultKind::Empty, "empty"},
    {FaultKind::BareArray, "bare-array"},
    {FaultKind::Truncated, "truncated"},
    {FaultKind::Drop, "drop"},
    {FaultKind::DropAfterHeaders, "drop-after-headers"},
    {FaultKind::DropInBody, "drop-in-body"},
    {FaultKind::Delay, "delay"},
    {FaultKind::Hang, "hang"},
    {FaultKind::Hold, "hold"},
    {FaultKind::Version, "version"},
    {FaultKind::Identical, "identical"},
}};

}  // namespace

std::optional<FaultKind> Fault::kindNamed(const std::string& name) {
    for (const auto& [kind, text] : kNames)
        if (name == text) return kind;
    return std::nullopt;
}

std::string Fault::nameOf(FaultKind kind) {
    for (const auto& [candidate, text] : kNames)
        if (candidate == kind) return text;
    return "";
}

std::optional<Fault> Fault::parse(const Json& request, std::string& error) {
    if (!request.is_object()) {
        error = "an injection is a JSON object";
        return std::nullopt;
    }
    Fault fault;
    // contains comes first because request is const, and reading a missing key through a const []
    // is not allowed.
    if (!request.contains("route") || !request["route"].is_string() ||
        request["route"].get<std::string>().empty()) {
        error = "route is required";
        return std::nullopt;
    }
    fault.route = request["route"].get<std::string>();
    std::string kindName = request.value("kind", "");
    auto kind = kindNamed(kindName);
    if (!kind) {
        error = "unknown kind \"" + kindName + "\"";
        return std::nullopt;
    }
    fault.kind = *kind;
    if (request.contains("token") && request["token"].is_string())
        fault.token = request["token"].get<std::string>();
    // A null count is treated like an absent one and leaves the fault without a limit; 0 is
    // refused.
    if (request.contains("count") && !request["count"].is_null()) {
        if (!request["count"].is_number_integer() || request["count"].get<int>() < 1) {
            error = "count is a whole number from 1";
            return std::nullopt;
        }
        fault.count = request["count"].get<int>();
    }
    if (request.contains("status")) {
        if (!request["status"].is_number_integer() || request["status"].get<int>() < 100 ||
            request["status"].get<int>() > 599) {
            error = "status is an HTTP status code";
            return std::nullopt;
        }
        fault.status = request["status"].get<int>();
    }
    if (fault.kind == FaultKind::Status && fault.status == 0) {
        error = "kind status needs a status";
        return std::nullopt;
    }
    // Even a null body counts as given, since the optional then holds a JSON null.
    if (request.contains("body")) fault.body = request["body"];
    if (fault.kind == FaultKind::Body && !fault.body) {
        error = "kind body needs a body";
        return std::nullopt;
    }
    if (request.contains("ms")) {
        if (!request["ms"].is_number_integer() || request["ms"].get<int>() < 0) {
            error = "ms is a whole number of milliseconds";
            return std::nullopt;
        }
        fault.milliseconds = request["ms"].get<int>();
    }
    // A name alone brings the value 1.0.9 and an explicit value then replaces it, so this order
    // matters; with neither, versionValue stays empty.
    if (request.contains("name") && request["name"].is_string()) {
        fault.versionName = request["name"].get<std::string>();
        fault.versionValue = "1.0.9";
    }
    if (request.contains("value") && request["value"].is_string())
        fault.versionValue = request["value"].get<std::string>();
    return fault;
}

}  // namespace demo
