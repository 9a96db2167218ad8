/*
 * Builds the fixed YouTube-style embed address for a video id, hands it to the device's web view
 * and keeps the overlay around it in step. loadYoutubeVideo takes its band from the size that
 * resizeMe stored last, so a layout has to run before a load; a later resizeMe redraws the overlay
 * but does not move a page already loaded. Showing and hiding both end in setVisibleAfter, which
 * keeps one pending task at most. The close button and hideMe drop the web view first, because it
 * is drawn above the display tree and would outlast the overlay.
 */
#include "ui/MobileVideoPlayer.h"

#include <cmath>

#include "platform/design/DesignChild.h"
#include "platform/device/Services.h"
#include "platform/display/InputEvents.h"

namespace {

std::string& hostSetting() {
    // One string shared by all players. embedUrl reads it at each call, so a new host applies from
    // the next load, also in players that already exist.
    static std::string host = MobileVideoPlayer::DEFAULT_VIDEO_HOST;
    return host;
}

bool acceptableId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        // Plain ASCII ranges rather than the locale's letter tests, so the bytes of an accented
        // letter are refused.
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-') return false;
    }
    return true;
}

void replaceFirst(std::string& text, const std::string& what, const std::string& with) {
    auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

}  // namespace

MobileVideoPlayer::MobileVideoPlayer() {
    setVisible(false);
    backdrop = std::make_shared<platform::Shape>();
    backdrop->setName("backdrop_mc");
    addChild(backdrop);
}

MobileVideoPlayer::~MobileVideoPlayer() {
    if (visibilityTask_) platform::FrameLoop::instance().cancel(visibilityTask_);
    disposeWebView();
}

void MobileVideoPlayer::onDesignBuilt() {
    title_mc = platform::findChild(*this, "title_mc");
    close_btn = platform::findChild(*this, "close_btn");
    // The backdrop has been a child since the constructor. Putting it at index 0 and adding the
    // title and button again leaves it beneath both.
    addChildAt(backdrop, 0);
    if (title_mc) {
        titleDesignY_ = title_mc->y();
        addChild(title_mc);
    }
    if (close_btn) {
        // The button itself takes the touch, whatever its parts say.
        close_btn->setChildrenTouchable(false);
        closeDesignY_ = close_btn->y();
        addChild(close_btn);
        close_btn->addEventListener(platform::PointerEvent::DOWN,
                                    [this](platform::Event&) { closePressed_ = true; });
        close_btn->addEventListener(platform::PointerEvent::UP, [this](platform::Event&) {
            if (!closePressed_) return;
            closePressed_ = false;
            disposeWebView();
            hideMe(0);
        });
    }
}

void MobileVideoPlayer::setVideoHost(const std::string& host) {
    hostSetting() = host.empty() ? std::string(DEFAULT_VIDEO_HOST) : host;
}

const std::string& MobileVideoPlayer::videoHost() {
    return hostSetting();
}

std::string MobileVideoPlayer::embedUrl(const std::string& id) {
    if (!acceptableId(id)) return "";
    std::string url = YOUTUBE_URL;
    replaceFirst(url, "[host]", hostSetting());
    replaceFirst(url, "[id]", id);
    return url;
}

bool MobileVideoPlayer::loadYoutubeVideo(const std::string& id) {
    std::string url = embedUrl(id);
    if (url.empty()) return false;
    auto service = platform::Services::webView();
    if (service && service->isSupported()) {
        disposeWebView();
        webView_ = service;
        // Three quarters of the width gives the 4:3 height. On a 1000 x 1600 screen the band is
        // 750 high and starts at (1600 - 750) / 2 = 425.
        viewport_ = {0, std::trunc((backdropHeight_ - 0.75 * backdropWidth_) / 2), backdropWidth_,
                     0.75 * backdropWidth_};
        webView_->load(url, viewport_);
    }
    showMe(0);
    return true;
}

void MobileVideoPlayer::disposeWebView() {
    if (!webView_) return;
    // The member is already null when dispose runs, so a call that comes back here returns at the
    // first line.
    auto view = std::move(webView_);
    webView_.reset();
    view->dispose();
}

double MobileVideoPlayer::showMe(double delay) {
    setVisibleAfter(true, delay);
    return delay;
}

double MobileVideoPlayer::hideMe(double delay) {
    disposeWebView();
    setVisibleAfter(false, delay);
    return delay;
}

void MobileVideoPlayer::setVisibleAfter(bool shown, double delay) {
    auto& loop = platform::FrameLoop::instance();
    // The latest request wins: after hideMe(2), a showMe(0) cancels the hide and the overlay stays
    // visible.
    if (visibilityTask_) loop.cancel(visibilityTask_);
    visibilityTask_ = 0;
    if (delay <= 0) {
        setVisible(shown);
        return;
    }
    visibilityTask_ = platform::DelayedCall::call(this, delay * 1000, [this, shown] {
        // A task that has run must not be cancelled later by its old id.
        visibilityTask_ = 0;
        setVisible(shown);
    });
}

void MobileVideoPlayer::resizeMe(double width, double height, double scale) {
    backdrop->clear();
    backdrop->beginFill(0x000000, 1);
    backdrop->drawRect(0, 0, width, height);
    backdrop->endFill();
    backdropWidth_ = width;
    backdropHeight_ = height;
    if (close_btn) {
        close_btn->setScaleX(scale);
        close_btn->setScaleY(scale);
        close_btn->setX(width - 1.5 * close_btn->width());
        close_btn->setY(closeDesignY_ * scale);
    }
    if (title_mc) {
        title_mc->setScaleX(scale);
        title_mc->setScaleY(scale);
        title_mc->setX(width / 2);
        title_mc->setY(titleDesignY_ * scale);
    }
}
