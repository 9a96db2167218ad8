// The slider's moves: drags from the side zones, the auto-advance tick, the tap, the reset.
#include <algorithm>
#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/ImageTitleMulti.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"

using platform::PointerEvent;
using platform::Tween;
using platform::TweenProperty;

// The earlier listener goes first, so repeated calls leave at most one. Without a stage nothing is
// registered, and a later call is needed once the slider is on one.
void ImageTitleMulti::setMouseAvailable(bool available) {
    if (auto held = pressStage_.lock())
        if (stagePressListener_) held->removeEventListener(PointerEvent::DOWN, stagePressListener_);
    pressStage_.reset();
    stagePressListener_ = 0;
    if (!available || !stage()) return;
    // The stage is remembered weakly, so the slider does not keep it alive.
    auto held = stage()->weak_from_this().lock();
    if (!held) return;
    pressStage_ = held;
    stagePressListener_ = held->addEventListener(PointerEvent::DOWN, [this](platform::Event& e) {
        stagePressed(static_cast<PointerEvent&>(e));
    });
}

void ImageTitleMulti::stagePressed(PointerEvent& event) {
    bool onZone = left_mc->hitTestPoint(event.stageX(), event.stageY(), platform::HitTest::Shape) ||
                  right_mc->hitTestPoint(event.stageX(), event.stageY(), platform::HitTest::Shape);
    if (onZone) dragImages(DragStart::ByHand);
}

platform::Point ImageTitleMulti::pointerInSlider(double stageX, double stageY) const {
    return globalToLocal({stageX, stageY});
}

// This is the gate for dragImages, release and tick: each gives up while the strip is still
// sliding, so two moves cannot overlap.
bool ImageTitleMulti::stripAnimating() const {
    return Tween::isTweening(img_mc.get(), TweenProperty::X);
}

// Both listeners sit on the stage, so the finger is followed even after it leaves the slider.
void ImageTitleMulti::listenToDrag() {
    stopListeningToDrag();
    auto held = stage() ? stage()->weak_from_this().lock() : nullptr;
    if (!held) return;
    dragStage_ = held;
    dragMoveListener_ = held->addEventListener(PointerEvent::MOVE, [this](platform::Event& e) {
        dragMoved(static_cast<PointerEvent&>(e));
    });
    dragUpListener_ = held->addEventListener(PointerEvent::UP, [this](platform::Event& e) {
        auto& event = static_cast<PointerEvent&>(e);
        release(pointerInSlider(event.stageX(), event.stageY()), false);
    });
}

void ImageTitleMulti::stopListeningToDrag() {
    if (auto held = dragStage_.lock()) {
        if (dragMoveListener_) held->removeEventListener(PointerEvent::MOVE, dragMoveListener_);
        if (dragUpListener_) held->removeEventListener(PointerEvent::UP, dragUpListener_);
    }
    dragStage_.reset();
    dragMoveListener_ = 0;
    dragUpListener_ = 0;
}

// Puts the current slide and its neighbours side by side in the strip and shifts the strip so that
// the view does not jump. With three slides, a 300-wide window and _scroll 0, slide 2 goes to x 0,
// slide 0 to 300, slide 1 to 600, and the strip to -300.
void ImageTitleMulti::dragImages(DragStart start) {
    if (stripAnimating() || !stage() || _images.empty()) return;
    for (const auto& slide : _images)
        if (slide->parent() == img_mc.get()) img_mc->removeChild(*slide);
    // The timer rests during the drag; release starts it again.
    _timer->stop();

    int count = static_cast<int>(_images.size());
    double width = windowWidth();
    auto currentSlide = _images[_scroll];
    if (count >= 3) {
        auto previous = _images[(_scroll - 1 + count) % count];
        auto next = _images[(_scroll + 1) % count];
        previous->setX(0);
        currentSlide->setX(width);
        next->setX(2 * width);
        img_mc->setX(-width);
        _draggableImages = {previous, currentSlide, next};
    } else {
        // With one or two slides there is no wrapping, since the same slide would have to stand on
        // both sides. Only neighbours that exist are laid out.
        std::vector<std::shared_ptr<ImageTitleMultiSlide>> laidOut;
        if (_scroll > 0) {
            _images[_scroll - 1]->setX(0);
            currentSlide->setX(width);
            img_mc->setX(-width);
            laidOut.push_back(_images[_scroll - 1]);
        } else {
            currentSlide->setX(0);
        }
        laidOut.push_back(currentSlide);
        if (_scroll + 1 < count) {
            _images[_scroll + 1]->setX(currentSlide->x() + width);
            laidOut.push_back(_images[_scroll + 1]);
        }
        _draggableImages = laidOut;
    }
    for (const auto& slide : _draggableImages)
        img_mc->addChild(slide);

    Tween::killTweensOf(img_mc.get(), {TweenProperty::X});
    // The press point and the strip's x are taken after the layout has shifted the strip;
    // dragMoved and release measure from them.
    platform::Point pointer = pointerInSlider(stage()->pointerX(), stage()->pointerY());
    mX_ = pointer.x;
    mY_ = pointer.y;
    curX_ = img_mc->x();
    listenToDrag();
    if (start == DragStart::ByHand && count > 1) dispatchEvent(BMEvent(BMEvent::DRAG_STARTED, {}));
}

// The strip follows the finger but stops at the ends of the laid-out slides. Three slides in a
// 300-wide window allow x from -600 to 0; a finger 50 to the left of its press moves the strip
// from -300 to -350.
void ImageTitleMulti::dragMoved(PointerEvent& event) {
    platform::Point pointer = pointerInSlider(event.stageX(), event.stageY());
    double laidOutWidth = static_cast<double>(_draggableImages.size()) * windowWidth();
    double x = curX_ - (mX_ - pointer.x);
    img_mc->setX(std::clamp(x, -(laidOutWidth - windowWidth()), 0.0));
}

// Decides what a finished drag or a tick means, then slides the strip to the chosen slide. A
// positive dx is a finger that moved left and asks for the next slide. In a 300-wide window a move
// of 60 or more changes the slide.
void ImageTitleMulti::release(platform::Point pointer, bool tick) {
    // The listeners go before the early return, so a drag that ends in it leaves none behind.
    stopListeningToDrag();
    if (stripAnimating() || !stage() || _images.empty()) return;
    double dx = mX_ - pointer.x;
    double dy = mY_ - pointer.y;
    double shareX = windowWidth() > 0 ? std::abs(dx) / windowWidth() : 0;
    double shareY = windowHeight() > 0 ? std::abs(dy) / windowHeight() : 0;
    int count = static_cast<int>(_images.size());

    std::shared_ptr<ImageTitleMultiSlide> target = _images[_scroll];
    bool tap = false;
    if (count > 1 && (shareX >= PERCENT_X_TO_SCROLL || tick)) {
        if (dx > 0 || tick) {
            if (count >= 3) {
                _scroll = (_scroll + 1) % count;
                // The last laid-out slide is the new current one, at twice the window's width, so
                // the strip ends at -600 for a 300-wide window.
                target = _draggableImages.back();
            } else {
                // Two slides simply swap, so a move on from the second slides the strip back to
                // the first.
                _scroll = 1 - _scroll;
                target = _images[_scroll];
            }
        } else if (count >= 3) {
            _scroll = (_scroll - 1 + count) % count;
            target = _draggableImages.front();
        } else if (_scroll == 1) {
            // On the first of two slides a drag to the right changes nothing, and the strip
            // springs back.
            _scroll = 0;
            target = _images[0];
        }
    } else {
        // A tap needs both shares below their limits: a finger that moved 15% of the height up or
        // down selects nothing.
        tap = shareX < PERCENT_X_TO_SCROLL && shareY < PERCENT_Y_TO_SCROLL && !tick;
    }

    // This follows the change of _scroll, so the title and badges already belong to the new slide.
    updateTitle();
    platform::TweenOptions options;
    options.ease = platform::Easing::easeOutCubic;
    Tween::to(*img_mc, SLIDE_SECONDS, {{TweenProperty::X, -target->x()}}, options);
    if (_autoScroll == AutoAdvance::On && _allLoaded) startScroll();

    // Last, since the host may open the item and reset the slider.
    if (tap) {
        if (auto data = currentData()) dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, *data));
    }
}

// Plays a whole drag in one call. The release point equals the press point, so dx is 0 and the
// tick flag alone moves the slider on. After the early return the timer stays stopped until
// startScroll is called.
void ImageTitleMulti::tick() {
    _timer->stop();
    if (!stage() || stripAnimating() || _images.empty()) return;
    dragImages(DragStart::Programmatic);
    release({mX_, mY_}, true);
}

void ImageTitleMulti::nextImage() {
    tick();
}

void ImageTitleMulti::startScroll() {
    _timer->reset();
    _timer->start();
}

void ImageTitleMulti::stopScroll() {
    _timer->reset();
}

// The slides stay in place, but pictures that arrive later are no longer placed.
void ImageTitleMulti::destroy() {
    _timer->stop();
    stopListeningToCache();
}

void ImageTitleMulti::fullDestroy() {
    stopListeningToDrag();
    destroy();
    for (const auto& slide : _images)
        if (slide->parent() == img_mc.get()) img_mc->removeChild(*slide);
    // destroy has just dropped the cache listeners; the next content needs them.
    listenToCache();
    if (_loader) _loader->close();
    _loader.reset();
    _pathes = platform::XmlNode();
    // With no path awaited, imageLoaded ignores a picture of the old content that still arrives.
    loadingPath_.clear();
    _allLoaded = false;
    for (const auto& part : {left_mc, right_mc, empty_mc})
        if (part) part->setVisible(false);
    _dataStr.clear();
    _cnt = 0;
    _scroll = 0;
    _images.clear();
    _draggableImages.clear();
    updateTitle(" ");
    if (distance_mc) distance_mc->setVisible(false);
    if (closing_mc) closing_mc->setVisible(false);
    // A running tween would otherwise move the strip away from its rest position again.
    Tween::killTweensOf(img_mc.get());
    img_mc->setX(startX_);
    if (bg_mc) {
        Tween::killTweensOf(bg_mc.get());
        // Undoes the fade that loadingComplete gave the background; the bar below also starts
        // again, empty and opaque.
        bg_mc->setAlpha(1);
    }
    if (status_mc) {
        Tween::killTweensOf(status_mc.get());
        status_mc->setScaleX(0);
        status_mc->setAlpha(1);
    }
    // The next content loads under a turning spinner again.
    showSpinner(true);
}
