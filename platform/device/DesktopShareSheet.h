#pragma once

#include <functional>
#include <string>

#include "platform/device/ShareSheet.h"

namespace platform {

// On a desktop, sharing copies the text (and the link, unless the text holds it already) to the
// clipboard and shows a short notice. Both go through hooks of the window host; without a
// clipboard hook sharing is unsupported.
class DesktopShareSheet final : public ShareSheet {
public:
    using TextHook = std::function<void(const std::string&)>;
    static constexpr const char* COPIED_NOTICE = "Copied to the clipboard";

    DesktopShareSheet(TextHook clipboard = {}, TextHook notice = {})
        : clipboard_(std::move(clipboard)), notice_(std::move(notice)) {}

    void setClipboard(TextHook clipboard) { clipboard_ = std::move(clipboard); }
    void setNotice(TextHook notice) { notice_ = std::move(notice); }

    bool isSupported() const override { return static_cast<bool>(clipboard_); }
    void share(const ShareContent& content) override;

    static std::string clipboardText(const ShareContent& content);

private:
    TextHook clipboard_;
    TextHook notice_;
};

}  // namespace platform
