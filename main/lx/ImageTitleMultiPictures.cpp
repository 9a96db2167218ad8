// The slider's pictures: loaded one after another under one progress bar, each fitted to the
// window as it arrives.
#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/ImageTitleMulti.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"

using platform::PixelData;
using platform::Tween;
using platform::TweenProperty;

namespace {

constexpr double PROGRESS_SECONDS = 0.1;
constexpr double FADE_SECONDS = 1.0 / 6;

// source drawn into a new width x height picture through a scale and an offset, smoothed.
std::shared_ptr<PixelData> redrawn(const PixelData& source, int width, int height, double scaleX,
                                   double scaleY, double offsetX, double offsetY) {
    // Each side is at least 1 pixel, so a very flat or narrow result still gives a picture.
    auto pixels = PixelData::create(std::max(1, width), std::max(1, height),
                                    platform::Transparency::Transparent, 0);
    PixelData::DrawOptions options;
    // The scale applies first, so the offsets are in pixels of the new picture.
    options.matrix = {scaleX, 0, 0, scaleY, offsetX, offsetY};
    options.smoothing = platform::Smoothing::On;
    pixels->draw(source, options);
    return pixels;
}

}  // namespace

// A second call while already listening does nothing, so events are not handled twice.
void ImageTitleMulti::listenToCache() {
    if (loadedListener_) return;
    loadingListener_ = ImagesLoader::addEventListener(
        ImagesLoaderEvent::IMAGE_LOADING, [this](platform::Event& e) { imageProgress(e); });
    loadedListener_ = ImagesLoader::addEventListener(
        ImagesLoaderEvent::IMAGE_LOADED, [this](platform::Event& e) { imageLoaded(e); });
}

void ImageTitleMulti::stopListeningToCache() {
    if (loadingListener_)
        ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADING, loadingListener_);
    if (loadedListener_)
        ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADED, loadedListener_);
    loadingListener_ = 0;
    loadedListener_ = 0;
}

// The index is raised before it is used, so a run that should begin with the first slide must
// enter with _cnt at -1. With no slides the run completes at once.
void ImageTitleMulti::loadNext() {
    // Cached pictures are placed at once; the loop runs until one has to be downloaded.
    while (true) {
        ++_cnt;
        if (_cnt >= static_cast<int>(_images.size())) {
            loadingPath_.clear();
            loadingComplete();
            return;
        }
        auto slide = _images[_cnt];
        // A slide without a picture address keeps its empty background.
        if (slide->path.empty()) continue;
        if (ImagesLoader::isLoaded(slide->path)) {
            placePicture(*slide);
            continue;
        }
        // The path is set before the request, so an event raised during the call would already
        // match it.
        loadingPath_ = slide->path;
        ImagesLoader::loadImage(slide->path);
        return;
    }
}

// The bar shows finished pictures plus the share of the current one. With four pictures, _cnt 1
// and status 0.5 the target is 0.25 + 0.125 = 0.375. Events for other paths are ignored.
void ImageTitleMulti::imageProgress(const platform::Event& event) {
    if (loadingPath_.empty() || ImagesLoaderEvent::path(event) != loadingPath_ || !status_mc)
        return;
    double count = static_cast<double>(_images.size());
    double target = _cnt / count + ImagesLoaderEvent::status(event) / count;
    Tween::killTweensOf(status_mc.get(), {TweenProperty::ScaleX});
    platform::TweenOptions options;
    options.ease = platform::Easing::easeOutCubic;
    Tween::to(*status_mc, PROGRESS_SECONDS, {{TweenProperty::ScaleX, target}}, options);
}

// Only the awaited picture moves the chain on. Its path is cleared before loadNext, which may set
// the next one, so a repeated event for the same picture does not advance it twice.
void ImageTitleMulti::imageLoaded(const platform::Event& event) {
    if (loadingPath_.empty() || ImagesLoaderEvent::path(event) != loadingPath_) return;
    if (_cnt < 0 || _cnt >= static_cast<int>(_images.size())) return;
    loadingPath_.clear();
    placePicture(*_images[_cnt]);
    loadNext();
}

// Fits the cached picture to the window and gives it to the slide. A missing or empty picture
// leaves the slide with its background only, and loading goes on.
void ImageTitleMulti::placePicture(ImageTitleMultiSlide& slide) {
    auto picture = ImagesLoader::getImage(slide.path);
    if (!picture || !picture->pixelData() || picture->pixelData()->isEmpty()) return;
    const PixelData& source = *picture->pixelData();
    double width = source.width();
    double height = source.height();
    double windowW = windowWidth();
    double windowH = windowHeight();
    if (windowW <= 0 || windowH <= 0) return;

    std::shared_ptr<platform::Bitmap> placed;
    if (_fixSize == Fitting::Cover) {
        // The larger of the two scales wins, so no edge of the window stays bare. A 600 x 300
        // picture in a 300 x 200 window would be 150 high at scale 0.5, so the height decides: it
        // becomes 400 x 200 and loses 50 on each side.
        double scale = windowW / width;
        if (height * scale < windowH) scale = windowH / height;
        // Whole rows, so that the cut never runs past the picture's bottom.
        double scaledHeight = std::ceil(height * scale - 1e-9);
        // The width follows the rounded height, which keeps the picture's proportions.
        double scaledWidth = width * scaledHeight / height;
        auto cut = redrawn(source, static_cast<int>(std::round(windowW)),
                           static_cast<int>(std::round(windowH)), scaledWidth / width,
                           scaledHeight / height, -(scaledWidth - windowW) / 2,
                           -(scaledHeight - windowH) / 2);
        placed = std::make_shared<platform::Bitmap>(cut, platform::Smoothing::On);
    } else {
        // The width is fitted first, then the height if it is still too tall. Small pictures grow
        // too: 100 x 100 in a 300 x 200 window gets scale 3, then 2, and stands as 200 x 200 at x
        // 50.
        double scale = 1;
        bool scaled = false;
        if (width != windowW) {
            scale = windowW / width;
            scaled = true;
        }
        if (height * scale > windowH) {
            scale = windowH / height;
            scaled = true;
        }
        if (scaled) {
            // Cutting off the fraction keeps the result within the window.
            int scaledWidth = std::max(1, static_cast<int>(width * scale));
            int scaledHeight = std::max(1, static_cast<int>(height * scale));
            auto fitted = redrawn(source, scaledWidth, scaledHeight, scaledWidth / width,
                                  scaledHeight / height, 0, 0);
            placed = std::make_shared<platform::Bitmap>(fitted, platform::Smoothing::On);
            placed->setX((windowW - scaledWidth) / 2);
            placed->setY((windowH - scaledHeight) / 2);
        } else {
            // A picture exactly as wide as the window and no taller needs no redrawing and keeps
            // its own position.
            placed = picture;
        }
    }
    slide.setPicture(placed);
}

// Ends the loading phase: the bar and background fade out, the timer starts and the host is told.
// The event goes out last, when the slider's state is already complete.
void ImageTitleMulti::loadingComplete() {
    updateTitle();
    _allLoaded = true;
    if (bg_mc) Tween::killTweensOf(bg_mc.get());
    // Only the fade is cancelled here, so the bar's last progress tween can still run to its end.
    if (status_mc) Tween::killTweensOf(status_mc.get(), {TweenProperty::Alpha});
    // Nothing is loading any more, bar or no bar.
    showSpinner(false);
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    if (status_mc) Tween::to(*status_mc, FADE_SECONDS, {{TweenProperty::Alpha, 0}}, options);
    if (bg_mc) Tween::to(*bg_mc, FADE_SECONDS, {{TweenProperty::Alpha, 0}}, options);
    if (_autoScroll == AutoAdvance::On) startScroll();
    BMParams params;
    params.setFrom(this);
    dispatchEvent(BMEvent(BMEvent::INFO_LOADED, params));
}
