#pragma once

#include <string>
#include <string_view>

namespace platform {

// Hands a link to the system's browser, mail program or dialler. Only http, https, mailto and
// tel links go out; anything else (javascript:, file:, the app's own scheme) is refused and
// reported as refused, so a link from server data cannot run or open something local.
class UrlOpener {
public:
    enum class Result { Opened, Refused, Failed };

    virtual ~UrlOpener() = default;
    virtual bool isSupported() const { return true; }

    Result open(const std::string& url);

    // The scheme test of open(), for callers that want to know beforehand.
    static bool isAllowed(std::string_view url);
    // The scheme in lower case, or empty when the text has none.
    static std::string schemeOf(std::string_view url);

protected:
    // Called only with allowed links.
    virtual Result launch(const std::string& url) = 0;
};

}  // namespace platform
