#pragma once

#include <string>
#include <string_view>

#include "platform/device/UrlOpener.h"

namespace platform {

// Opens the user's mail program with a subject and a body and no recipient, through a mailto
// link handed to the current URL opener.
class EmailComposer {
public:
    static bool isAvailable();
    static UrlOpener::Result compose(std::string_view subject, std::string_view body);

    // "mailto:?subject=...&body=..." with both percent-encoded (RFC 6068); line breaks in the
    // body become CRLF.
    static std::string mailtoLink(std::string_view subject, std::string_view body);
};

}  // namespace platform
