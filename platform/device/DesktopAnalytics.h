#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/Analytics.h"

namespace platform {

class HttpLoader;

// Appends one JSON line per session change and event to a private file in app storage, and,
// when an endpoint is configured, posts the lines there in batches (newline-delimited JSON).
// Lines that could not be posted are kept in memory and go with the next batch.
class DesktopAnalytics final : public Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr std::size_t MAX_PENDING_LINES = 1000;
    static constexpr std::size_t MAX_BATCH_LINES = 100;

    struct Settings {
        std::filesystem::path file;  // empty: FILE_NAME in the app-storage folder
        std::string endpoint;        // empty: nothing is posted
    };

    explicit DesktopAnalytics(Settings settings);
    ~DesktopAnalytics() override;

    bool isSupported() const override { return true; }
    void startSession(const std::string& serviceKey) override;
    void endSession() override;
    void setUserId(const std::string& userId) override { userId_ = userId; }
    void setAppVersion(const std::string& version) override { version_ = version; }
    void logEvent(const std::string& name,
                  const std::optional<JsonValue>& parameters = std::nullopt) override;

    const std::filesystem::path& file() const { return file_; }
    std::size_t pendingLines() const { return pending_.size() + sending_.size(); }

private:
    void record(JsonValue line);
    void append(const std::string& line);
    void sendPending();
    void sent(bool accepted);

    std::filesystem::path file_;
    std::string endpoint_;
    std::string sessionId_;
    std::string userId_;
    std::string version_;
    std::deque<std::string> pending_;
    std::deque<std::string> sending_;
    std::shared_ptr<HttpLoader> loader_;
};

}  // namespace platform
