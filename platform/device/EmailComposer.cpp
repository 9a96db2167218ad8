/*
 * Turns a subject and body into a mailto link and passes it to the current URL opener, whose
 * support and result it reports as its own.
 */
#include "platform/device/EmailComposer.h"

#include "platform/device/Services.h"
#include "platform/net/Url.h"

namespace platform {

namespace {

std::string withCrlfLineBreaks(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR takes a following LF with it, so an existing CRLF stays one break: "a\r\nb\rc"
        // becomes "a\r\nb\r\nc".
        if (text[i] == '\r') {
            result += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            result += "\r\n";
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace

std::string EmailComposer::mailtoLink(std::string_view subject, std::string_view body) {
    // Line breaks are settled before encoding, which would hide them.
    return "mailto:?subject=" + Url::percentEncode(subject) +
           "&body=" + Url::percentEncode(withCrlfLineBreaks(body));
}

bool EmailComposer::isAvailable() {
    return Services::urlOpener()->isSupported();
}

UrlOpener::Result EmailComposer::compose(std::string_view subject, std::string_view body) {
    return Services::urlOpener()->open(mailtoLink(subject, body));
}

}  // namespace platform
