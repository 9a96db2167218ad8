/*
 * Imitates a web view with a history of loads, a count of disposals and a showing flag that
 * follows whichever of load() and dispose() came last.
 */
#pragma once

#include <optional>
#include <vector>

#include "platform/device/WebView.h"

namespace platform {

// Records the pages loaded and the disposals.
class HeadlessWebView final : public WebView {
public:
    struct Load {
        std::string url;
        Viewport viewport;
        bool operator==(const Load&) const = default;
    };

    bool isSupported() const override { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }
    void load(const std::string& url, const Viewport& viewport) override {
        loads_.push_back({url, viewport});
        showing_ = true;
    }
    void dispose() override {
        // Counted even when nothing is showing, so a repeated dispose() can be noticed. The
        // recorded loads stay.
        ++disposals_;
        showing_ = false;
    }
    bool isShowing() const override { return showing_; }

    const std::vector<Load>& loads() const { return loads_; }
    int disposals() const { return disposals_; }

private:
    bool supported_ = true;
    bool showing_ = false;
    std::vector<Load> loads_;
    int disposals_ = 0;
};

}  // namespace platform
