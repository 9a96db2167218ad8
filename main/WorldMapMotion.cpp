// The world map's motion: the drag under the finger, the glide after release and the wrap
// into the next copy of the picture on both axes.
#include <cmath>

#include "main/WorldMap.h"
#include "platform/display/Stage.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

using platform::PointerEvent;
using platform::Tween;

// Every layout calls this; the check keeps a second one from making each press count twice.
void WorldMap::turnOnScroll() {
    if (hit_->hasEventListener(PointerEvent::DOWN)) return;
    hit_->addEventListener(PointerEvent::DOWN, [this](platform::Event& event) {
        mDown(static_cast<PointerEvent&>(event));
    });
}

// Off the stage there is no pointer, and 0, 0 is answered.
platform::Point WorldMap::pointer() const {
    const platform::Stage* current = stage();
    return current ? platform::Point{current->pointerX(), current->pointerY()} : platform::Point{};
}

// Starts a drag, also in the middle of a glide: mUp starts its ease under the key &dx_, so killing
// that key stops both dx_ and dy_ from changing.
void WorldMap::mDown(PointerEvent& event) {
    Tween::killTweensOf(&dx_);
    press_ = {event.stageX(), event.stageY()};
    lastFinger_ = press_;
    // Press point and map position form a pair: a step puts the map at mapAtPress_ plus the
    // finger's way from press_. Map at -300, press at 500, finger now at 460 gives -340.
    mapAtPress_ = {mapX_, mapY_};
    dx_ = 0;
    dy_ = 0;
    gliding_ = false;
    stop_ = false;
    scrolling_ = true;
    // The release is heard on the stage, since the finger may have left the touch area. If the map
    // has moved to another stage, the listener on the old one goes first.
    if (platform::Stage* current = stage()) {
        auto held = stage_.lock();
        if (held.get() != current) {
            if (held && stageUpListener_)
                held->removeEventListener(PointerEvent::UP, stageUpListener_);
            stageUpListener_ = 0;
            stage_ = current->weak_from_this();
            held = stage_.lock();
        }
        if (held && !stageUpListener_)
            stageUpListener_ = held->addEventListener(PointerEvent::UP, [this](platform::Event& e) {
                mUp(static_cast<PointerEvent&>(e));
            });
    }
    // A press during a glide finds the frame listener still running and keeps it.
    if (!frameListener_)
        frameListener_ = platform::FrameLoop::instance().addEnterFrame([this] { eFr(); });
}

// The glide goes on from the release point with the last frame's movement, which eases to 0. The
// frame listener stays on, as _eFr still has to move the map and later notice stop_.
void WorldMap::mUp(PointerEvent& event) {
    if (auto held = stage_.lock())
        if (stageUpListener_) held->removeEventListener(PointerEvent::UP, stageUpListener_);
    stageUpListener_ = 0;
    virtualFinger_ = {event.stageX(), event.stageY()};
    gliding_ = true;
    platform::TweenOptions options;
    options.ease = platform::Easing::easeOutCubic;
    Tween::to(&dx_, FADE_TIME,
              {platform::TweenAccessor{platform::TweenProperty::X, [this] { return dx_; },
                                       [this](double value) { dx_ = value; }, 0},
               platform::TweenAccessor{platform::TweenProperty::Y, [this] { return dy_; },
                                       [this](double value) { dy_ = value; }, 0}},
              options);
    platform::DelayedCall::call(&dx_, FADE_TIME * 1000, [this] { stop_ = true; });
    // Both axes must stay under the limit: 59 by 59 is a tap, 60 on either one is a drag.
    if (std::fabs(event.stageX() - press_.x) < CHANGE_TO_SCROLL &&
        std::fabs(event.stageY() - press_.y) < CHANGE_TO_SCROLL)
        checkPin();
}

void WorldMap::eFr() {
    _eFr(gliding_);
}

// A jump needs both x and y; with one alone this is an ordinary step. While dragging, the movement
// since the last frame is stored for a later glide.
void WorldMap::_eFr(bool gliding, std::optional<double> x, std::optional<double> y) {
    Point target;
    if (x && y) {
        target = {*x, *y};
        press_ = {};
        mapAtPress_ = {};
    } else {
        Point finger = virtualFinger_;
        if (!gliding) {
            const platform::Point now = pointer();
            finger = {now.x, now.y};
            dx_ = finger.x - lastFinger_.x;
            dy_ = finger.y - lastFinger_.y;
            lastFinger_ = finger;
        }
        target = {mapAtPress_.x + finger.x - press_.x, mapAtPress_.y + finger.y - press_.y};
    }
    // Past an edge the next copy of the picture takes over; the press follows, so that the
    // drag goes on from the same finger point.
    if (scaledW_ > 0) {
        // In a view of 1000 with a picture of 2600, a target of -1700 puts the right edge at 900,
        // so the map moves to 900. Loops are used because a jump can be several copies away; with
        // a size of 0 they would never end, hence the check.
        while (target.x + scaledW_ < viewW_) {
            target.x += scaledW_;
            mapAtPress_.x += scaledW_;
        }
        while (target.x > viewW_) {
            target.x -= scaledW_;
            mapAtPress_.x -= scaledW_;
        }
    }
    if (scaledH_ > 0) {
        while (target.y + scaledH_ < viewH_) {
            target.y += scaledH_;
            mapAtPress_.y += scaledH_;
        }
        while (target.y > viewH_) {
            target.y -= scaledH_;
            mapAtPress_.y -= scaledH_;
        }
    }
    mapX_ = target.x;
    mapY_ = target.y;
    if (gliding) {
        // Advanced after the position was computed, so this movement shows in the next frame.
        virtualFinger_.x += dx_;
        virtualFinger_.y += dy_;
        // Looked at in glide steps only; it ends the frame listener and the scrolling state
        // together.
        if (stop_) {
            scrolling_ = false;
            if (frameListener_) platform::FrameLoop::instance().removeEnterFrame(frameListener_);
            frameListener_ = 0;
        }
    }
    render();
}

// Stops drag or glide where the map stands, without a render. It may be called with nothing
// running, and a later press sets the motion state afresh.
void WorldMap::stopMap() {
    Tween::killTweensOf(&dx_);
    if (auto held = stage_.lock())
        if (stageUpListener_) held->removeEventListener(PointerEvent::UP, stageUpListener_);
    stageUpListener_ = 0;
    if (frameListener_) platform::FrameLoop::instance().removeEnterFrame(frameListener_);
    frameListener_ = 0;
    scrolling_ = false;
}
