/*
 * Joins text and link into one string for the clipboard hook, then shows the notice, so the notice
 * never comes before the copy.
 */
#include "platform/device/DesktopShareSheet.h"

namespace platform {

std::string DesktopShareSheet::clipboardText(const ShareContent& content) {
    std::string text = content.text;
    if (!content.link.empty() && text.find(content.link) == std::string::npos) {
        if (!text.empty()) text += "\n\n";
        text += content.link;
    }
    return text;
}

void DesktopShareSheet::share(const ShareContent& content) {
    if (!clipboard_) return;
    clipboard_(clipboardText(content));
    if (notice_) notice_(COPIED_NOTICE);
}

}  // namespace platform
