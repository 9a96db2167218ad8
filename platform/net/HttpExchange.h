#pragma once

#include <optional>
#include <string>

#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpMethod.h"
#include "platform/net/HttpSettings.h"

namespace platform {

// One request as it goes on the wire: the client has joined the variables onto the URL or into
// the body and picked the credentials. This is what a transport sends and a fake one records.
struct HttpExchange {
    struct Credentials {
        std::string user;
        std::string password;
    };

    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Content-Type included when there is a body.
    HttpHeaders headers;
    std::string body;
    // Basic credentials for the URL's host; a transport must not send them to another host.
    std::optional<Credentials> credentials;
    HttpSettings settings;
};

}  // namespace platform
