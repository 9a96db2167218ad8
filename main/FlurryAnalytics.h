#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/data/JsonValue.h"

// The process-wide analytics wrapper: one instance, made by the first getInstance, which starts
// the session with the key of the platform it runs on; the user id and app version at login;
// usage events by name with optional parameters; the session's end at log-out. Every call does
// nothing on a device without the analytics client.
class FlurryAnalytics {
public:
    // Later calls return the first instance and ignore their keys.
    static FlurryAnalytics& getInstance(const std::string& iosKey = {},
                                        const std::string& androidKey = {});
    // Drops the instance (between tests).
    static void dropInstance();

    void setUserID(const std::string& id);
    void setAppVersion(const std::string& version);
    // Without parameters the bare name goes out; an empty object goes out as it is.
    void logEvent(const std::string& name,
                  const std::optional<platform::JsonValue>& parameters = std::nullopt);
    void endSession();

private:
    FlurryAnalytics(const std::string& iosKey, const std::string& androidKey);
    inline static std::unique_ptr<FlurryAnalytics> instance_;
};
