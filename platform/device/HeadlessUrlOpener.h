#pragma once

#include <string>
#include <vector>

#include "platform/device/UrlOpener.h"

namespace platform {

// Records the links that would have gone out and those that were refused.
class HeadlessUrlOpener final : public UrlOpener {
public:
    bool isSupported() const override { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }
    // What launching answers; Opened unless told otherwise.
    void setLaunchResult(Result result) { launchResult_ = result; }

    const std::vector<std::string>& opened() const { return opened_; }

private:
    Result launch(const std::string& url) override {
        opened_.push_back(url);
        return launchResult_;
    }

    bool supported_ = true;
    Result launchResult_ = Result::Opened;
    std::vector<std::string> opened_;
};

}  // namespace platform
