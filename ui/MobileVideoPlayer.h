#pragma once

#include <memory>
#include <string>

#include "platform/design/DesignBound.h"
#include "platform/device/WebView.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/time/FrameLoop.h"

// A full-screen overlay that plays one video of the video service in the platform's embedded web
// view: an opaque black backdrop, the design's title and close button, and the service's embed
// page in a 4:3 band across the full width, centred vertically. The web view is drawn above the
// whole display tree, so the design keeps the title and the close button outside that band.
class MobileVideoPlayer : public platform::Container, public platform::DesignBound {
public:
    // The embed address; "[host]" is the video service's host (a setting), "[id]" the video.
    static constexpr const char* YOUTUBE_URL =
        "https://[host]/embed/[id]?controls=0&showinfo=0&rel=0&autoplay=1";
    static constexpr const char* DEFAULT_VIDEO_HOST = "www.youtube.com";

    MobileVideoPlayer();
    ~MobileVideoPlayer() override;
    void onDesignBuilt() override;

    // The host of the embed page, for every player made from then on; empty restores the default.
    static void setVideoHost(const std::string& host);
    static const std::string& videoHost();
    // The embed address of a video id, or "" for an id that is not 1 to 64 letters, digits, "_"
    // or "-" (anything else could change the address's path or query).
    static std::string embedUrl(const std::string& id);

    // Shows the overlay and, where the platform has a web view, plays the video in it. An id
    // that embedUrl refuses does nothing and answers false.
    bool loadYoutubeVideo(const std::string& id);
    // Visible after delay seconds (at once for 0); the later call cancels a pending one.
    double showMe(double delay = 0);
    // Invisible after delay seconds; the web view goes at once, so no video stays on screen
    // above a closed overlay.
    double hideMe(double delay = 0);
    // Lays the overlay out for a screen of width x height pixels, from the design positions
    // whenever it runs.
    void resizeMe(double width, double height, double scale);

    // The band the web view was last given, in screen pixels.
    const platform::WebView::Viewport& videoViewport() const { return viewport_; }
    bool hasWebView() const { return webView_ != nullptr; }

    std::shared_ptr<platform::Shape> backdrop;
    std::shared_ptr<platform::DisplayObject> title_mc;
    std::shared_ptr<platform::DisplayObject> close_btn;

private:
    void disposeWebView();
    void setVisibleAfter(bool shown, double delay);

    std::shared_ptr<platform::WebView> webView_;
    platform::WebView::Viewport viewport_;
    platform::TaskId visibilityTask_ = 0;
    double backdropWidth_ = 0;
    double backdropHeight_ = 0;
    double titleDesignY_ = 0;
    double closeDesignY_ = 0;
    bool closePressed_ = false;
};
