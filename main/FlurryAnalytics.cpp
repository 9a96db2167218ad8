#include "main/FlurryAnalytics.h"

#include "platform/device/Analytics.h"
#include "platform/device/Services.h"

FlurryAnalytics& FlurryAnalytics::getInstance() {
    static FlurryAnalytics instance;
    return instance;
}

void FlurryAnalytics::logEvent(const std::string& name,
                               const std::optional<platform::JsonValue>& parameters) {
    auto analytics = platform::Services::analytics();
    if (!analytics || !analytics->isSupported()) return;
    analytics->logEvent(name, parameters);
}
