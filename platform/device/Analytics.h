#pragma once

#include <optional>
#include <string>

#include "platform/data/JsonValue.h"

namespace platform {

// The usage-analytics client: a session, the user id and app version that following events
// carry, and named events with an optional object of parameters. An event logged with an empty
// object keeps it; one logged without parameters has none.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual bool isSupported() const = 0;
    // The service key is a deployment setting; backends never write it anywhere.
    virtual void startSession(const std::string& serviceKey) = 0;
    virtual void endSession() = 0;
    virtual void setUserId(const std::string& userId) = 0;
    virtual void setAppVersion(const std::string& version) = 0;
    virtual void logEvent(const std::string& name,
                          const std::optional<JsonValue>& parameters = std::nullopt) = 0;
};

}  // namespace platform
