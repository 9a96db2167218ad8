/*
 * Keeps what the rating calls asked for and shows nothing: settings are stored in call order,
 * while launches and prompts are only counted. No count triggers a prompt, whatever the settings
 * say.
 */
#pragma once

#include <vector>

#include "platform/device/RatingPrompt.h"

namespace platform {

// Records the configuration, the launches reported and the prompts asked for.
class HeadlessRatingPrompt final : public RatingPrompt {
public:
    bool isSupported() const override { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }
    void configure(const Settings& settings) override { configurations_.push_back(settings); }
    void reportLaunch() override { ++launches_; }
    // Counts even while isSupported() answers false.
    void promptNow() override { ++prompts_; }

    const std::vector<Settings>& configurations() const { return configurations_; }
    int launches() const { return launches_; }
    int prompts() const { return prompts_; }

private:
    bool supported_ = true;
    std::vector<Settings> configurations_;
    int launches_ = 0;
    int prompts_ = 0;
};

}  // namespace platform
