#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/device/RatingPrompt.h"

namespace platform {

// Counts days from the first run, kept in the local store "easelry-rating", and asks through the
// host's dialog hook once the configured days have passed. "Rate" opens the store page, "never"
// stops the prompt for good, "later" asks again after as many days once more. Without a dialog
// hook the prompt is unsupported.
class DesktopRatingPrompt final : public RatingPrompt {
public:
    enum class Answer { Rate, Later, Never };
    using AnswerCallback = std::function<void(Answer)>;
    using DialogHook =
        std::function<void(const std::string& title, const std::string& message, AnswerCallback)>;

    static constexpr const char* STORE_NAME = "easelry-rating";
    static constexpr std::int64_t DAY_MS = 24LL * 60 * 60 * 1000;

    explicit DesktopRatingPrompt(DialogHook dialog = {});
    ~DesktopRatingPrompt() override;

    void setDialog(DialogHook dialog) { dialog_ = std::move(dialog); }

    bool isSupported() const override { return static_cast<bool>(dialog_); }
    void configure(const Settings& settings) override { settings_ = settings; }
    void reportLaunch() override;
    void promptNow() override;

private:
    void answered(Answer answer);

    DialogHook dialog_;
    Settings settings_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
