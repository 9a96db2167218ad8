/*
 * Collects a copy of each shared content in call order and opens no sheet; the supported flag is
 * only reported and does not stop share() from recording.
 */
#pragma once

#include <vector>

#include "platform/device/ShareSheet.h"

namespace platform {

// Records what would have been shared.
class HeadlessShareSheet final : public ShareSheet {
public:
    bool isSupported() const override { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }
    void share(const ShareContent& content) override { shares_.push_back(content); }
    const std::vector<ShareContent>& shares() const { return shares_; }

private:
    bool supported_ = true;
    std::vector<ShareContent> shares_;
};

}  // namespace platform
