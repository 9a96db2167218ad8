#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Makes request details fit for a log: no token, password or secret value survives, in the
// query, in a form body, in the path or in a URL's user part.
class HttpLogRedactor {
public:
    static constexpr const char* kMask = "***";

    // Names whose values are always hidden: any name holding "token", "password" or "secret",
    // without regard to letter case.
    static bool isSecretName(std::string_view name);

    static std::string url(std::string_view url, const std::vector<std::string>& secrets);
    // An url-encoded form body or query.
    static std::string form(std::string_view encoded, const std::vector<std::string>& secrets);
    // Any other text: only the listed secrets, as written and percent-encoded.
    static std::string text(std::string_view text, const std::vector<std::string>& secrets);
};

}  // namespace platform
