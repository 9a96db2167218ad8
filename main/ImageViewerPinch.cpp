// The zoom viewer's pinch: the pivot under the fingers, the zoom within its limits, the settle
// at the end; and the desktop stand-in for a pinch with the command key held.
#include <algorithm>

#include "main/ImageViewer.h"
#include "platform/display/Stage.h"

using platform::GestureEvent;
using platform::PointerEvent;

// Moves the holder's origin to the point under the fingers and shifts the picture back by as much,
// so nothing jumps but later scaling is about that point. With the holder at 0 and scale 2, a
// pivot at 300 puts the holder at 300 and the picture at -150: the left edge stays at 300 - 2 *
// 150 = 0. The picture must be at 0, 0 in the holder beforehand, as pinchEnd leaves it.
void ImageViewer::pinchBegin(double stageX, double stageY) {
    if (!picture_) return;
    platform::Point pointer = globalToLocal({stageX, stageY});
    double contentScale = points_mc->scaleX();
    double pivotX = (pointer.x - points_mc->x()) / contentScale;
    double pivotY = (pointer.y - points_mc->y()) / contentScale;
    pivotOffsetX_ = pivotX - holder_->x();
    pivotOffsetY_ = pivotY - holder_->y();
    double scale = holder_->scaleX();
    holder_->setX(pivotX);
    holder_->setY(pivotY);
    picture_->setX(-pivotOffsetX_ / scale);
    picture_->setY(-pivotOffsetY_ / scale);
    hideHint();
    // From here mMove holds drags back, and pinchUpdate and pinchEnd accept the gesture.
    navigationBlocked_ = true;
}

// Each factor multiplies the scale the previous update left, so 1.1 twice from scale 1 gives 1.21.
// Because the clamped value is stored, a pinch pushed past a limit turns back at once: at a
// maximum of 5, a factor of 0.9 gives 4.5.
void ImageViewer::pinchUpdate(double factor) {
    if (!picture_ || !navigationBlocked_ || factor < 0) return;
    double scale = std::clamp(factor * startScale_, minScale_, maxScale_);
    holder_->setScaleX(scale);
    holder_->setScaleY(scale);
    startScale_ = scale;
}

// Puts holder and picture back in their places and gives the shift to the content layer, with no
// visible jump. With an offset of 300 and a zoom from 2 to 4, the picture stands at -150, offsetX
// is -150 + 300 / 4 = -75, and at content scale 1 the layer moves by -75 * 4 = -300, where the
// left edge already was.
void ImageViewer::pinchEnd() {
    if (!picture_ || !navigationBlocked_) {
        // Without a picture the block must still go, or mMove would keep dropping drags.
        navigationBlocked_ = false;
        return;
    }
    double scale = holder_->scaleX();
    double contentScale = points_mc->scaleX();
    holder_->setX(holder_->x() - pivotOffsetX_);
    holder_->setY(holder_->y() - pivotOffsetY_);
    double offsetX = picture_->x() + pivotOffsetX_ / scale;
    double offsetY = picture_->y() + pivotOffsetY_ / scale;
    points_mc->setX(points_mc->x() + offsetX * scale * contentScale);
    points_mc->setY(points_mc->y() + offsetY * scale * contentScale);
    picture_->setX(0);
    picture_->setY(0);
    pivotOffsetX_ = 0;
    pivotOffsetY_ = 0;

    // A press and a release in the same instant: the content is settled within its new bounds
    // with no velocity.
    platform::Point pointer =
        stage() ? platform::Point{stage()->pointerX(), stage()->pointerY()} : platform::Point{};
    PointerEvent press(PointerEvent::DOWN, pointer.x, pointer.y,
                       platform::FrameLoop::instance().nowMs());
    ScrollableMovie::mDown(press);
    ScrollableMovie::mUp(nullptr);
    navigationBlocked_ = false;
}

// The begin listener's id stands for all three, so repeating a call with the same value changes
// nothing.
void ImageViewer::listenForPinch(bool on) {
    if (on && !pinchBeginListener_) {
        pinchBeginListener_ =
            hit_mc->addEventListener(GestureEvent::ZOOM_BEGIN, [this](platform::Event& event) {
                auto& gesture = static_cast<GestureEvent&>(event);
                pinchBegin(gesture.stageX(), gesture.stageY());
            });
        pinchUpdateListener_ =
            hit_mc->addEventListener(GestureEvent::ZOOM_UPDATE, [this](platform::Event& event) {
                pinchUpdate(static_cast<GestureEvent&>(event).scale());
            });
        pinchEndListener_ = hit_mc->addEventListener(GestureEvent::ZOOM_END,
                                                     [this](platform::Event&) { pinchEnd(); });
    } else if (!on && pinchBeginListener_) {
        hit_mc->removeEventListener(GestureEvent::ZOOM_BEGIN, pinchBeginListener_);
        hit_mc->removeEventListener(GestureEvent::ZOOM_UPDATE, pinchUpdateListener_);
        hit_mc->removeEventListener(GestureEvent::ZOOM_END, pinchEndListener_);
        pinchBeginListener_ = pinchUpdateListener_ = pinchEndListener_ = 0;
        // With the listeners gone no ZOOM_END can lift the block.
        navigationBlocked_ = false;
    }
}

void ImageViewer::listenForKeys(bool on) {
    if (on) {
        if (keyDownListener_ || !stage()) return;
        auto held = stage()->weak_from_this().lock();
        if (!held) return;
        // Removal goes through this weak reference instead of stage(), so it still works once the
        // viewer has left the stage, and is skipped when the stage no longer exists.
        keyStage_ = held;
        keyDownListener_ =
            held->addEventListener(platform::KeyEvent::KEY_DOWN, [this](platform::Event& event) {
                commandHeld_ =
                    static_cast<platform::KeyEvent&>(event).has(platform::KeyEvent::Meta);
            });
        keyUpListener_ = held->addEventListener(platform::KeyEvent::KEY_UP,
                                                [this](platform::Event&) { commandHeld_ = false; });
        return;
    }
    if (auto held = keyStage_.lock()) {
        held->removeEventListener(platform::KeyEvent::KEY_DOWN, keyDownListener_);
        held->removeEventListener(platform::KeyEvent::KEY_UP, keyUpListener_);
    }
    keyDownListener_ = keyUpListener_ = 0;
    keyStage_.reset();
    // A key released after this point goes unheard, so the held state cannot be kept.
    commandHeld_ = false;
}

void ImageViewer::mDown(PointerEvent& event) {
    ScrollableMovie::mDown(event);
    if (TEST_MODE && commandHeld_ && picture_ && !navigationBlocked_) {
        desktopZooming_ = true;
        desktopPressX_ = event.stageX();
        desktopStartWidth_ = holder_->width();
        pinchBegin(event.stageX(), event.stageY());
    }
}

void ImageViewer::mMove(PointerEvent& event) {
    if (desktopZooming_) {
        // Measured from the press, not from the last move: a picture 1000 pixels wide shown at 500
        // and dragged 250 to the right gets 750 / 1000 = 0.75, within the limits.
        double width = desktopStartWidth_ + (event.stageX() - desktopPressX_);
        double pictureWidth = picture_ ? picture_->pixelData()->width() : 0;
        if (pictureWidth > 0) {
            double scale = std::clamp(width / pictureWidth, minScale_, maxScale_);
            holder_->setScaleX(scale);
            holder_->setScaleY(scale);
            startScale_ = scale;
        }
        return;
    }
    if (navigationBlocked_) return;
    ScrollableMovie::mMove(event);
}

void ImageViewer::mUp(PointerEvent* event) {
    if (desktopZooming_) {
        desktopZooming_ = false;
        // This release does not reach the base's mUp, so the drag begun by the base's mDown is
        // ended here, before pinchEnd plays its own press and release.
        detachStageHandlers();
        _scrolling = false;
        pinchEnd();
        return;
    }
    ScrollableMovie::mUp(event);
}
