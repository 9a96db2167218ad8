#pragma once

#include <string>

#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpRequest.h"

namespace demo::testing {

// The app's own HTTP client (libcurl on the frame loop), driven until one request ends, so
// that the contract is checked through the code the app sends its requests with.
class AppHttp {
public:
    struct Reply {
        bool completed = false;  // false: a transport error, or no end within the frames
        int status = 0;
        platform::HttpHeaders headers;
        std::string body;
    };

    static Reply send(const platform::HttpRequest& request);
};

}  // namespace demo::testing
