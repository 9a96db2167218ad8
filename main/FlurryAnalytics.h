#pragma once

#include <optional>
#include <string>

#include "platform/data/JsonValue.h"

// The process-wide analytics wrapper: usage events by name with optional parameters, sent to the
// platform's analytics client when it is supported.
class FlurryAnalytics {
public:
    static FlurryAnalytics& getInstance();

    void logEvent(const std::string& name,
                  const std::optional<platform::JsonValue>& parameters = std::nullopt);

private:
    FlurryAnalytics() = default;
};
