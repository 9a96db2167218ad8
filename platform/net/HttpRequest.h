#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpMethod.h"
#include "platform/net/UrlVariables.h"

namespace platform {

// What a screen asks for. Variables travel in the query of a GET or DELETE and as the
// url-encoded form body of a POST (an empty body when there are none). A raw body (a multipart
// upload) replaces the form body of a POST, and variables then travel in the query; a GET sends
// no body.
struct HttpRequest {
    struct Body {
        std::string contentType;
        std::string bytes;
    };

    std::string url;
    HttpMethod method = HttpMethod::Get;
    UrlVariables variables;
    std::optional<Body> body;
    HttpHeaders headers;
    // Values the log must hide wherever they appear, such as a login token filled into the path.
    // Variables named "token" are hidden without being listed here.
    std::vector<std::string> secrets;
};

}  // namespace platform
