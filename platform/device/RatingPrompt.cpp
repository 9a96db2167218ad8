/*
 * Builds the app's store page address by appending its percent-encoded id to a fixed prefix; any
 * platform but iOS gets the Android one.
 */
#include "platform/device/RatingPrompt.h"

#include "platform/net/Url.h"

namespace platform {

std::string RatingPrompt::storeLink(const Settings& settings) {
    if (settings.applicationId.empty()) return {};
    const std::string id = Url::percentEncode(settings.applicationId);
    if (settings.platform == StorePlatform::Ios) return "https://apps.apple.com/app/id" + id;
    return "https://play.google.com/store/apps/details?id=" + id;
}

}  // namespace platform
