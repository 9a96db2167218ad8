/*
 * Shows one downloaded picture full screen, fitted to the touch area and ready to be zoomed.
 * loadImage clears the previous picture and starts a download, which ends in either pictureArrived
 * or loadFailed. Two nested containers share the scaling: points_mc carries the screen scale and
 * the position, while holder_ inside it carries the fit and the zoom. init must run before a
 * picture is loaded, since it sets the scale that the fit divides by and puts holder_ on the
 * display list.
 */
#include "main/ImageViewer.h"

#include <algorithm>

#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"
#include "platform/net/HttpCompleteEvent.h"
#include "platform/pixels/ImageDecoder.h"
#include "platform/tween/Tween.h"

using platform::GestureEvent;
using platform::PointerEvent;
using platform::Tween;
using platform::TweenProperty;

namespace {

constexpr double PRELOADER_IN_SECONDS = 1.0 / 8;
constexpr double PRELOADER_OUT_SECONDS = 1.0 / 10;
constexpr double HINT_FADE_SECONDS = 0.25;
constexpr double HINT_IN_AFTER = 1;
constexpr double HINT_OUT_AFTER = 6;
// Design units: the top bar's height plus a margin.
constexpr double CLOSE_TOP = 43 + 10;
constexpr double EDGE_MARGIN = 10;
// Opaque: the artwork page's title and buttons would read through a see-through backdrop, and
// the close button and the hint would seem to lie on them.
constexpr double BACKDROP_ALPHA = 1;

platform::TweenOptions linearAfter(double delay) {
    platform::TweenOptions options;
    options.delay = delay;
    options.ease = platform::Easing::linear;
    return options;
}

}  // namespace

// Starts hidden and deaf to touch until showMe. The holder is made here because zoom and reset use
// it without a null check.
ImageViewer::ImageViewer() {
    _useBlitMask = false;
    _horizontalScroll = true;
    _scrollingAlways = true;
    _alignX = CENTER;
    _alignY = CENTER;
    holder_ = std::make_shared<platform::Container>();
    holder_->setName("holder_mc");
    setVisible(false);
    setTouchableAll(false);
}

// The loader's callbacks hold a bare this, so the download is closed before the object goes.
ImageViewer::~ImageViewer() {
    listenForPinch(false);
    listenForKeys(false);
    if (loader_) loader_->close();
}

void ImageViewer::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    preloader_mc = platform::child<platform::Clip>(*this, "preloader_mc");
    close_btn = platform::findChild(*this, "close_btn");
    bubble_mc = platform::findChild(*this, "bubble_mc");
    error_mc = platform::findChild(*this, "error_mc");
    if (preloader_mc) {
        preloader_mc->setAlpha(0);
        preloader_mc->setTouchable(false);
        // The design's own scales are kept because init multiplies them by the screen scale. With
        // a design scale of 0.5 and a screen scale of 2, every layout gives 1; multiplying the
        // current value would double it on each pass.
        preloaderDesignScaleX_ = preloader_mc->scaleX();
        preloaderDesignScaleY_ = preloader_mc->scaleY();
    }
    if (close_btn) {
        // The button itself takes the touch, whatever its parts say.
        close_btn->setChildrenTouchable(false);
        close_btn->setVisible(false);
        close_btn->addEventListener(PointerEvent::DOWN,
                                    [this](platform::Event&) { closePressed_ = true; });
        close_btn->addEventListener(PointerEvent::UP, [this](platform::Event&) {
            // A release closes the viewer only if the button has had a press since its last
            // release.
            if (closePressed_) closeTapped();
            closePressed_ = false;
        });
    }
    if (bubble_mc) {
        bubble_mc->setTouchable(false);
        bubble_mc->setChildrenTouchable(false);
        bubble_mc->setVisible(false);
    }
    if (error_mc) {
        error_mc->setTouchable(false);
        error_mc->setVisible(false);
    }
}

void ImageViewer::setTouchableAll(bool on) {
    setTouchable(on);
    setChildrenTouchable(on);
}

double ImageViewer::zoom() const {
    return holder_->scaleX();
}

void ImageViewer::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);

    if (backgroundShape())
        paintRect(*backgroundShape(), 0x000000, BACKDROP_ALPHA, width, visibleHeight);
    // Painted with zero alpha: nothing shows, but the shape spans the whole touch band.
    paintRect(*hit_mc, 0x000000, 0, width, visibleHeight);
    // Created once; later layouts only repaint it at the new size.
    if (!pointsMask_mc) {
        pointsMask_mc = std::make_shared<platform::Shape>();
        pointsMask_mc->setName("pointsMask_mc");
        pointsMask_mc->setTouchable(false);
        addChild(pointsMask_mc);
    }
    paintRect(*pointsMask_mc, 0x000000, 1, width, visibleHeight);
    points_mc->setMask(pointsMask_mc);

    if (close_btn) {
        close_btn->setScaleX(scale);
        close_btn->setScaleY(scale);
        // The scale is set first because width() depends on it. On a 1280 screen at scale 2, a
        // button 80 wide goes to 1280 - 80 - 20 = 1180, and its top to 53 * 2 = 106.
        close_btn->setX(width - close_btn->width() - EDGE_MARGIN * scale);
        close_btn->setY(CLOSE_TOP * scale);
        close_btn->setVisible(true);
        addChild(close_btn);
    }
    if (bubble_mc) {
        bubble_mc->setScaleX(scale);
        bubble_mc->setScaleY(scale);
        bubble_mc->setX(width / 2);
        bubble_mc->setY(height - EDGE_MARGIN * scale);
        bubble_mc->setVisible(true);
        addChild(bubble_mc);
    }
    if (preloader_mc) {
        preloader_mc->setScaleX(preloaderDesignScaleX_ * scale);
        preloader_mc->setScaleY(preloaderDesignScaleY_ * scale);
        // Centred on the full height, unlike the picture, which is centred in the touch area.
        preloader_mc->setX(width / 2);
        preloader_mc->setY(height / 2);
        addChild(preloader_mc);
    }
    if (error_mc) {
        error_mc->setScaleX(scale);
        error_mc->setScaleY(scale);
        error_mc->setX(width / 2);
        error_mc->setY(height / 2);
        addChild(error_mc);
    }
    points_mc->addChild(holder_);
}

// Only the base class gets the delay; touch and the stage's input mode change at once. The mode
// belongs to the whole stage, so hideMe has to switch it off again.
double ImageViewer::showMe(double delay) {
    ScrollableMovie::showMe(delay);
    setTouchableAll(true);
    if (stage()) stage()->setInputMode(platform::InputMode::Gesture);
    return delay;
}

double ImageViewer::hideMe(double delay) {
    ScrollableMovie::hideMe(delay);
    setTouchableAll(false);
    if (stage()) stage()->setInputMode(platform::InputMode::None);
    return delay;
}

void ImageViewer::loadImage(const std::string& url) {
    // The same address is not fetched twice, whether its picture is already here or still on its
    // way; only the hint starts over. After a failure the same address is loaded again.
    if (url == _path && !failed_) {
        showHint();
        return;
    }
    _path = url;
    reset();
    if (preloader_mc) {
        Tween::killTweensOf(preloader_mc.get(), {TweenProperty::Alpha});
        preloader_mc->setAlpha(0);
        preloader_mc->play();
        Tween::to(*preloader_mc, PRELOADER_IN_SECONDS, {{TweenProperty::Alpha, 1}}, linearAfter(0));
    }
    loader_ = platform::HttpLoader::create();
    // Used for comparison only. It lets a late callback of a replaced loader be told apart and
    // dropped, without the callback owning the loader that holds it.
    const platform::HttpLoader* current = loader_.get();
    loader_->onComplete([this, current](const platform::HttpCompleteEvent& event) {
        if (loader_.get() != current) return;
        // A completed request can still carry an error status: 200 to 299 pass, while 304 or 404
        // count as failures. Bytes that do not decode end the same way.
        if (event.status() < 200 || event.status() >= 300) {
            loadFailed();
            return;
        }
        auto pixels = platform::ImageDecoder::decodeWithin(
            event.bytes(), platform::ImageDecoder::NETWORK_MAXIMUM_SIDE);
        if (!pixels || pixels->isEmpty()) {
            loadFailed();
            return;
        }
        pictureArrived(std::move(pixels));
    });
    loader_->onError([this, current](const platform::HttpErrorEvent&) {
        if (loader_.get() == current) loadFailed();
    });
    platform::HttpRequest request;
    request.url = url;
    loader_->load(request);
}

// Leaves the viewer as if nothing had been loaded, but keeps _path, which loadImage has already
// set to the new address.
void ImageViewer::reset() {
    if (loader_) loader_->close();
    loader_.reset();
    if (picture_) {
        // Taken off the display before its pixels are disposed, so that no frame draws a bitmap
        // without data.
        holder_->removeChild(*picture_);
        if (picture_->pixelData()) picture_->pixelData()->dispose();
        picture_.reset();
    }
    failed_ = false;
    if (error_mc) error_mc->setVisible(false);
    holder_->setScaleX(1);
    holder_->setScaleY(1);
    holder_->setX(0);
    holder_->setY(0);
    minScale_ = 1;
    maxScale_ = 1;
    startScale_ = 1;
    // Without a picture there is nothing to zoom; pictureArrived listens again once the scale
    // limits are set.
    listenForPinch(false);
    resetScroll(ScrollReset::Instant);
    if (bubble_mc) {
        // A hint still waiting from the previous picture would otherwise fade in over the new
        // download.
        Tween::killTweensOf(bubble_mc.get());
        bubble_mc->setAlpha(0);
    }
}

void ImageViewer::pictureArrived(std::shared_ptr<platform::PixelData> pixels) {
    loader_.reset();
    if (preloader_mc) {
        Tween::killTweensOf(preloader_mc.get(), {TweenProperty::Alpha});
        Tween::to(*preloader_mc, PRELOADER_OUT_SECONDS, {{TweenProperty::Alpha, 0}},
                  linearAfter(0));
        preloader_mc->stop();
    }
    picture_ = std::make_shared<platform::Bitmap>(std::move(pixels), platform::Smoothing::On);
    holder_->addChild(picture_);

    // Fitted: as wide as the screen, or as tall when that would overflow its height.
    double contentScale = points_mc->scaleX();
    // Divided by the scale of points_mc, since the holder is measured inside it. For a touch area
    // of 1280 x 2000 at scale 2, a 1000 x 3000 picture first gets width 640 and scale 0.64. Its
    // height of 1920 exceeds 1000, so the height is set to 1000 and both scales become 0.333.
    // Small pictures are enlarged in the same way.
    holder_->setWidth(touchWidth() / contentScale);
    holder_->setScaleY(holder_->scaleX());
    if (holder_->height() > touchHeight() / contentScale) {
        holder_->setHeight(touchHeight() / contentScale);
        holder_->setScaleX(holder_->scaleY());
    }
    points_mc->setX((touchWidth() - contentWidth()) / 2);
    points_mc->setY((touchHeight() - contentHeight()) / 2);

    startScale_ = holder_->scaleX();
    minScale_ = startScale_;
    // The upper limit is a multiple of the fitted scale, not of the picture's own pixels, so large
    // and small pictures have the same zoom range.
    maxScale_ = MAX_ZOOM * minScale_;
    showHint();
    listenForPinch(true);
    if (TEST_MODE) listenForKeys(true);
}

void ImageViewer::loadFailed() {
    loader_.reset();
    // Lets loadImage accept the same address again, as _path still holds it.
    failed_ = true;
    if (preloader_mc) {
        Tween::killTweensOf(preloader_mc.get(), {TweenProperty::Alpha});
        Tween::to(*preloader_mc, PRELOADER_OUT_SECONDS, {{TweenProperty::Alpha, 0}},
                  linearAfter(0));
        preloader_mc->stop();
    }
    if (error_mc) {
        error_mc->setVisible(true);
        addChild(error_mc);
    }
}

void ImageViewer::showHint() {
    if (!bubble_mc) return;
    // Drops both fades of an earlier call, so a repeated call starts the full sequence from
    // transparent.
    Tween::killTweensOf(bubble_mc.get());
    bubble_mc->setAlpha(0);
    Tween::to(*bubble_mc, HINT_FADE_SECONDS, {{TweenProperty::Alpha, 1}},
              linearAfter(HINT_IN_AFTER));
    Tween::to(*bubble_mc, HINT_FADE_SECONDS, {{TweenProperty::Alpha, 0}},
              linearAfter(HINT_OUT_AFTER));
}

void ImageViewer::hideHint() {
    if (!bubble_mc) return;
    // Also cancels a fade-in that has not begun. The alpha is left as it is, so a half-shown hint
    // fades from there without a jump.
    Tween::killTweensOf(bubble_mc.get());
    Tween::to(*bubble_mc, HINT_FADE_SECONDS, {{TweenProperty::Alpha, 0}}, linearAfter(0));
}

void ImageViewer::closeTapped() {
    hideMe(0);
}
