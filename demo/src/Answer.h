#pragma once

#include <string>
#include <utility>
#include <vector>

#include "demo/src/Json.h"

namespace demo {

// What a handler answers: status, body and type, before any injected fault bends it.
struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;

    static Answer json(const Json& value, int status = 200);
    // {"code":200,"data":"OK"}: satisfies every case rule of the client's action checks.
    static Answer ok();
    // {"code":200,"data":…}, the shape of detail records.
    static Answer record(Json data);
    // {"code":status,"message":…} plus "errors" when given; never a "data" member.
    static Answer error(int status, const std::string& message, Json errors = nullptr);
    static Answer notFound(const std::string& message) { return error(404, message); }
    static Answer loginNeeded() { return error(401, "Please log in."); }
    static Answer bytes(std::string body, std::string contentType);

    static std::string defaultMessage(int status);
};

}  // namespace demo
