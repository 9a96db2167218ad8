/*
 * Stands in for an analytics backend by appending one tagged entry per call to a single list,
 * which calls() exposes and clear() empties. The supported flag only changes what isSupported()
 * answers; calls are recorded either way.
 */
#pragma once

#include <vector>

#include "platform/device/Analytics.h"

namespace platform {

// Records every call in order.
class HeadlessAnalytics final : public Analytics {
public:
    enum class Operation { StartSession, EndSession, SetUserId, SetAppVersion, LogEvent };
    struct Call {
        Operation operation;
        // Read it together with the operation: startSession("x") and setUserId("x") differ only in
        // that tag. It stays empty for EndSession.
        std::string text;  // the key, id, version or event name
        // Set only by a LogEvent that was given parameters.
        std::optional<JsonValue> parameters;
        bool operator==(const Call&) const = default;
    };

    bool isSupported() const override { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }

    void startSession(const std::string& serviceKey) override {
        calls_.push_back({Operation::StartSession, serviceKey, std::nullopt});
    }
    void endSession() override { calls_.push_back({Operation::EndSession, {}, std::nullopt}); }
    void setUserId(const std::string& userId) override {
        calls_.push_back({Operation::SetUserId, userId, std::nullopt});
    }
    void setAppVersion(const std::string& version) override {
        calls_.push_back({Operation::SetAppVersion, version, std::nullopt});
    }
    void logEvent(const std::string& name,
                  const std::optional<JsonValue>& parameters = std::nullopt) override {
        calls_.push_back({Operation::LogEvent, name, parameters});
    }

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    bool supported_ = true;
    std::vector<Call> calls_;
};

}  // namespace platform
