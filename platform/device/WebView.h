#pragma once

#include <string>

namespace platform {

// An embedded web page (the video player's embed page) in a band of the screen, drawn above the
// whole display tree. At most one shows at a time: load() replaces the page.
class WebView {
public:
    // Screen pixels.
    struct Viewport {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        bool operator==(const Viewport&) const = default;
    };

    virtual ~WebView() = default;
    virtual bool isSupported() const = 0;
    virtual void load(const std::string& url, const Viewport& viewport) = 0;
    virtual void dispose() = 0;
    virtual bool isShowing() const = 0;
};

}  // namespace platform
