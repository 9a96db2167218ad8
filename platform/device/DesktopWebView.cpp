/*
 * Sends http and https pages to the current URL opener; showing_ turns true only on Opened, and
 * another scheme clears it.
 */
#include "platform/device/DesktopWebView.h"

#include "platform/device/Services.h"
#include "platform/device/UrlOpener.h"

namespace platform {

void DesktopWebView::load(const std::string& url, const Viewport&) {
    const std::string scheme = UrlOpener::schemeOf(url);
    if (scheme != "http" && scheme != "https") {
        showing_ = false;
        return;
    }
    showing_ = Services::urlOpener()->open(url) == UrlOpener::Result::Opened;
}

}  // namespace platform
