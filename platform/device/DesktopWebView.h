#pragma once

#include "platform/device/WebView.h"

namespace platform {

// No embedded browser on the desktop: the page opens in the system's browser instead, through
// the current URL opener. Only web links are passed on.
class DesktopWebView final : public WebView {
public:
    bool isSupported() const override { return true; }
    void load(const std::string& url, const Viewport& viewport) override;
    void dispose() override { showing_ = false; }
    bool isShowing() const override { return showing_; }

private:
    bool showing_ = false;
};

}  // namespace platform
