/*
 * Shows one picture at a time in a masked window, over a placeholder that gives the window its
 * size. init resets the tile, subscribes to the shared picture cache and asks it for a path;
 * imgProgress moves the bar, and imgLoaded takes the bitmap, fits it, swaps it in and cross-fades.
 * _path links request and answer: announcements for another path are ignored, and it is emptied
 * when a picture is accepted. A press is followed on the stage until its release, where mUp
 * decides whether to report a selection.
 */
#include "main/lx/Image.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"
#include "platform/display/Tint.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"
#include "ui/Spinner.h"

using platform::Tween;
using platform::TweenProperty;

namespace {

constexpr double FADE_SECONDS = 1.0 / 12;
constexpr double HIGHLIGHT_SECONDS = 0.1;
constexpr double HIGHLIGHT_ALPHA = 0.25;
constexpr double PROGRESS_SECONDS = 0.1;

platform::TweenOptions linear() {
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    return options;
}

}  // namespace

Image::Image() {
    setVisible(false);
    setTouchable(false);
    setChildrenTouchable(false);
}

// The cache and stage callbacks capture this as a raw pointer and are registered outside the tile,
// so they have to be removed before it dies.
Image::~Image() {
    stopListeningToCache();
    stopListeningToStage();
}

void Image::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    img_mc = platform::child<platform::Container>(*this, "img_mc");
    spin_mc = platform::findChild(*this, "spin_mc");
    status_mc = platform::findChild(*this, "status_mc");
    shadow_mc = platform::findChild(*this, "shadow_mc");
    over_mc = platform::findChild(*this, "over_mc");
    info_mc = platform::findChild(*this, "info_mc");

    if (status_mc) status_mc->setScaleX(0);
    if (shadow_mc) shadow_mc->setVisible(false);
    mask_mc = std::make_shared<platform::Shape>();
    mask_mc->setName("mask_mc");
    // The mask is a sibling of the placeholder, not its child, so it needs the same position to
    // cover the same area.
    if (bg_mc) {
        mask_mc->setX(bg_mc->x());
        mask_mc->setY(bg_mc->y());
    }
    addChild(mask_mc);
    setMask();
    if (img_mc) img_mc->setMask(mask_mc);
    setVisible(false);
    _cache = Caching::Leave;
    if (over_mc) over_mc->setAlpha(0);
    setTouchable(false);
    setChildrenTouchable(false);
}

double Image::tileWidth() const {
    return bg_mc ? bg_mc->width() : 0;
}
double Image::tileHeight() const {
    return bg_mc ? bg_mc->height() : 0;
}

void Image::setMask() {
    if (!mask_mc) return;
    mask_mc->clear();
    mask_mc->beginFill(0x000000, 1);
    mask_mc->drawRect(0, 0, tileWidth(), tileHeight());
    mask_mc->endFill();
}

// Resizes the placeholder first, because tileHeight and setMask read their size back from it. With
// a height of 150 and a caption strip of 30, the spinner goes to y = (150 - 30) / 2 = 60 and the
// strip to y = 150 - 30 = 120.
void Image::setSize(double width, double height) {
    if (bg_mc) {
        bg_mc->setWidth(width);
        bg_mc->setHeight(height);
    }
    if (over_mc) {
        over_mc->setWidth(width);
        over_mc->setHeight(height);
    }
    double strip = info_mc ? info_mc->height() : 0;
    if (spin_mc) {
        spin_mc->setX(width / 2);
        spin_mc->setY(info_mc ? (height - strip) / 2 : height / 2);
    }
    if (info_mc) info_mc->setY(tileHeight() - strip);
    setMask();
}

// Can be called repeatedly with the same value: downListener_ shows whether the press listener is
// already there, so it is added once and removed once.
void Image::setClickable(bool clickable) {
    clickable_ = clickable;
    setTouchable(clickable);
    setCursor(clickable ? platform::Cursor::Hand : platform::Cursor::Arrow);
    setChildrenTouchable(false);
    if (clickable && !downListener_) {
        downListener_ = addEventListener(platform::PointerEvent::DOWN, [this](platform::Event& e) {
            mDown(static_cast<platform::PointerEvent&>(e));
        });
    } else if (!clickable && downListener_) {
        removeEventListener(platform::PointerEvent::DOWN, downListener_);
        downListener_ = 0;
        // A press may still be waiting for its release; without this, that release would report a
        // selection from a tile that is no longer clickable.
        stopListeningToStage();
    }
}

void Image::setBackColor(std::uint32_t rgb) {
    if (bg_mc) Tween::tintTo(*bg_mc, 0, rgb);
}

void Image::mDown(platform::PointerEvent&) {
    // The release is awaited on the stage, so one that happens outside the tile still ends the
    // highlight. The stage is kept as a weak reference, which lets the listener be removed from
    // the same object later without keeping that object alive.
    if (!stageUpListener_ && stage()) {
        auto held = stage()->weak_from_this().lock();
        if (held) {
            stage_ = held;
            stageUpListener_ = held->addEventListener(
                platform::PointerEvent::UP,
                [this](platform::Event& e) { mUp(static_cast<platform::PointerEvent&>(e)); });
        }
    }
    if (over_mc) {
        Tween::killTweensOf(over_mc.get());
        Tween::to(*over_mc, HIGHLIGHT_SECONDS, {{TweenProperty::Alpha, HIGHLIGHT_ALPHA}}, linear());
    }
}

void Image::mUp(platform::PointerEvent& event) {
    stopListeningToStage();
    bool onTile =
        bg_mc && bg_mc->hitTestPoint(event.stageX(), event.stageY(), platform::HitTest::Shape);
    if (over_mc) {
        Tween::killTweensOf(over_mc.get());
        Tween::to(*over_mc, HIGHLIGHT_SECONDS, {{TweenProperty::Alpha, 0}}, linear());
    }
    // A release away from the placeholder has faded the highlight by now and reports nothing.
    if (!onTile) return;
    BMParams params;
    params.setAny("target",
                  std::dynamic_pointer_cast<platform::DisplayObject>(weak_from_this().lock()));
    BMEvent report(BMEvent::POINTS_SELECT, params);
    dispatchEvent(report);
}

void Image::stopListeningToStage() {
    if (auto held = stage_.lock())
        if (stageUpListener_)
            held->removeEventListener(platform::PointerEvent::UP, stageUpListener_);
    stage_.reset();
    stageUpListener_ = 0;
}

// Subscribes once. A second registration would overwrite the stored ids, and the first pair of
// listeners could then no longer be removed.
void Image::listenToCache() {
    if (loadedListener_) return;
    loadingListener_ = ImagesLoader::addEventListener(
        ImagesLoaderEvent::IMAGE_LOADING, [this](platform::Event& e) { imgProgress(e); });
    loadedListener_ = ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADED,
                                                     [this](platform::Event& e) { imgLoaded(&e); });
}

void Image::stopListeningToCache() {
    if (loadingListener_)
        ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADING, loadingListener_);
    if (loadedListener_)
        ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADED, loadedListener_);
    loadingListener_ = 0;
    loadedListener_ = 0;
}

bool Image::init(const std::string& path, Sizing sizing, const std::string& valign) {
    clear();
    _valign = valign;
    if (!path.empty()) {
        // The listeners, the sizing and _path are in place before the load call, because a cached
        // picture is announced during that call and imgLoaded reads these fields. _valign is set
        // earlier still, as coverFit depends on it.
        listenToCache();
        _fixSize = sizing;
        _path = path;
        // Cut on the pool, as the picture arrives or from the cache's copy.
        if (sizing == Sizing::Cover) {
            ImagesLoader::loadFitted(path, coverFit());
        } else {
            ImagesLoader::loadImage(path);
        }
    } else {
        // clear has just started the spinner, and with no path there is no picture to stop it
        // later.
        showSpinner(false);
    }
    setVisible(true);
    return true;
}

void Image::imgProgress(const platform::Event& event) {
    // The cache is shared and announces the progress of other tiles' pictures too, so the path has
    // to match.
    if (ImagesLoaderEvent::path(event) != _path || _path.empty() || !status_mc) return;
    // Just the scale tween is replaced, so a fade running on the bar's alpha goes on.
    Tween::killTweensOf(status_mc.get(), {TweenProperty::ScaleX});
    platform::TweenOptions options;
    options.ease = platform::Easing::easeOutCubic;
    Tween::to(*status_mc, PROGRESS_SECONDS,
              {{TweenProperty::ScaleX, ImagesLoaderEvent::status(event)}}, options);
}

// Own size changes the position alone, and a picture taller than the window gets a negative y. For
// a window of 100 and a picture of 160, bottom gives -60, top 0 and middle (100 - 160) / 2 = -30.
// For a cover fit the result is a new bitmap, or the same one when there are no pixels to cut or
// no cut is needed.
std::shared_ptr<platform::Bitmap> Image::fitted(const std::shared_ptr<platform::Bitmap>& picture) {
    if (_fixSize == Sizing::OwnSize) {
        double windowHeight = tileHeight();
        double height = picture->height();
        if (_valign == BOTTOM)
            picture->setY(windowHeight - height);
        else if (_valign == TOP)
            picture->setY(0);
        else
            picture->setY((windowHeight - height) / 2);
        return picture;
    }

    const auto& source = picture->pixelData();
    if (!source || source->isEmpty()) return picture;
    // Null when the picture already fits the window's width and covers its height.
    auto cut = platform::coverFit(*source, coverFit());
    if (!cut) return picture;
    return std::make_shared<platform::Bitmap>(cut, platform::Smoothing::On);
}

platform::CoverFit Image::coverFit() const {
    using Align = platform::CoverFit::Align;
    const Align align = _valign == BOTTOM ? Align::Bottom
                        : _valign == TOP  ? Align::Top
                                          : Align::Middle;
    return {tileWidth(), tileHeight(), align, platform::CoverFit::Cut::Window};
}

// Serves two callers: with an event the picture comes from the cache and must match _path, without
// one the given bitmap is used as it is passed in.
void Image::imgLoaded(const platform::Event* event, std::shared_ptr<platform::Bitmap> given) {
    std::shared_ptr<platform::Bitmap> picture = std::move(given);
    bool prepared = false;
    if (event) {
        if (_path.empty() || ImagesLoaderEvent::path(*event) != _path) return;
        // dropPicture later disposes the pixels the tile holds, so a picture that is to stay in
        // the cache is taken as a copy.
        const auto take =
            _cache == Caching::Leave ? ImagesLoader::Take::Copy : ImagesLoader::Take::Remove;
        // Cut on the pool when the cache could; otherwise here, to the same pixels.
        if (_fixSize == Sizing::Cover) picture = ImagesLoader::getFitted(_path, coverFit(), take);
        prepared = picture != nullptr;
        if (!picture) picture = ImagesLoader::getImage(_path, take);
        // With nothing to take, _path and the listeners stay, so the tile goes on waiting.
        if (!picture) return;
    }
    if (!picture || !img_mc) return;

    img_mc->setAlpha(0);
    // Cleared after the cache lookups, which need it as their key. From here on a repeated
    // announcement of the same picture is ignored.
    _path.clear();
    // A bitmap from getFitted is already cut to the window, so fitting is left to the ones from
    // getImage or from the caller.
    if (!prepared) picture = fitted(picture);

    dropPicture();
    img_mc->addChild(picture);
    shownBitmap_ = picture;
    double placeholderX = bg_mc ? bg_mc->x() : 0;
    double placeholderY = bg_mc ? bg_mc->y() : 0;
    // The holder's width is measured after the new picture was added. Truncation keeps the offset
    // a whole number: a picture of 301 in a window of 200 gives -50.5, which becomes -50, so the
    // overflow is shared by both sides.
    img_mc->setX(placeholderX + std::trunc((tileWidth() - img_mc->width()) / 2));
    img_mc->setY(placeholderY);

    if (shadow_mc) shadow_mc->setVisible(true);
    // Earlier fades are stopped first, otherwise they would go on writing the same alpha values as
    // the new ones.
    Tween::killTweensOf(img_mc.get());
    if (bg_mc) Tween::killTweensOf(bg_mc.get(), {TweenProperty::Alpha});
    if (status_mc) {
        Tween::killTweensOf(status_mc.get(), {TweenProperty::Alpha});
        Tween::to(*status_mc, FADE_SECONDS, {{TweenProperty::Alpha, 0}}, linear());
    }
    showSpinner(false);
    if (bg_mc) Tween::to(*bg_mc, FADE_SECONDS, {{TweenProperty::Alpha, 0}}, linear());
    Tween::to(*img_mc, FADE_SECONDS, {{TweenProperty::Alpha, 1}}, linear());

    // Done before the report goes out: a listener may call init on this tile again, and the
    // listeners that init adds must not be removed afterwards.
    stopListeningToCache();
    BMParams params;
    params.setAny("img",
                  std::dynamic_pointer_cast<platform::DisplayObject>(weak_from_this().lock()));
    BMEvent report(BMEvent::IMAGE_LOADED, params);
    dispatchEvent(report);
}

void Image::showSpinner(bool shown) {
    showSpinnerPart(spin_mc, shown);
}

// Takes the bitmap out of the holder before disposing its pixels, so the holder never has a
// picture with freed pixels. Does nothing when no picture is shown.
void Image::dropPicture() {
    if (!shownBitmap_) return;
    if (img_mc) img_mc->removeChild(*shownBitmap_);
    if (shownBitmap_->pixelData()) shownBitmap_->pixelData()->dispose();
    shownBitmap_.reset();
}

// Stops the listeners before anything else, then ends the fades and restores full alpha on the
// holder and the placeholder, since a finished cross-fade leaves the placeholder at 0. The conf
// record is kept.
void Image::clear() {
    stopListeningToCache();
    stopListeningToStage();
    dropPicture();
    _data.reset();
    setVisible(false);
    _path.clear();
    if (img_mc) {
        Tween::killTweensOf(img_mc.get());
        img_mc->setAlpha(1);
    }
    if (bg_mc) {
        Tween::killTweensOf(bg_mc.get(), {TweenProperty::Alpha});
        bg_mc->setAlpha(1);
    }
    showSpinner(true);
}

// A download still under way no longer reaches this tile, even though _path keeps its value.
void Image::destroy() {
    stopListeningToCache();
    stopListeningToStage();
    dropPicture();
}
