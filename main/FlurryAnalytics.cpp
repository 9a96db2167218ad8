/*
 * Forwards session, user and event calls to the device's analytics client. The wrapper stores
 * neither client nor keys: each call asks supportedClient again and is skipped when that gives
 * null.
 */
#include "main/FlurryAnalytics.h"

#include "main/Index.h"
#include "platform/device/Analytics.h"
#include "platform/device/Services.h"

namespace {

std::shared_ptr<platform::Analytics> supportedClient() {
    auto analytics = platform::Services::analytics();
    if (!analytics || !analytics->isSupported()) return nullptr;
    return analytics;
}

}  // namespace

FlurryAnalytics& FlurryAnalytics::getInstance(const std::string& iosKey,
                                              const std::string& androidKey) {
    // The constructor starts the session, so that happens once per instance, on whichever call
    // comes first.
    if (!instance_) instance_.reset(new FlurryAnalytics(iosKey, androidKey));
    return *instance_;
}

void FlurryAnalytics::dropInstance() {
    // Frees the wrapper without ending the session; the next getInstance builds a new one, whose
    // keys then count.
    instance_.reset();
}

FlurryAnalytics::FlurryAnalytics(const std::string& iosKey, const std::string& androidKey) {
    if (auto client = supportedClient())
        client->startSession(Index::IOS_VERSION ? iosKey : androidKey);
}

void FlurryAnalytics::setUserID(const std::string& id) {
    if (auto client = supportedClient()) client->setUserId(id);
}

void FlurryAnalytics::setAppVersion(const std::string& version) {
    if (auto client = supportedClient()) client->setAppVersion(version);
}

void FlurryAnalytics::logEvent(const std::string& name,
                               const std::optional<platform::JsonValue>& parameters) {
    // The optional is passed on as it is, so the client can tell absent parameters from an empty
    // object.
    if (auto client = supportedClient()) client->logEvent(name, parameters);
}

void FlurryAnalytics::endSession() {
    if (auto client = supportedClient()) client->endSession();
}
