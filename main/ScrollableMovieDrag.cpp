// The scrolling page base's drag: press, move and release on the stage, the kinetic throws,
// and resetting or stopping the content.
#include <algorithm>
#include <cmath>

#include "main/ScrollBlitMask.h"
#include "main/ScrollableMovie.h"
#include "platform/display/Stage.h"
#include "platform/tween/ThrowTween.h"
#include "platform/tween/Tween.h"

using platform::PointerEvent;
using platform::Tween;
using platform::TweenProperty;

namespace {

constexpr double RETURN_SECONDS = 0.1;

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

}  // namespace

// Ends a running drag first, so that finger moves don't fight the throw. Content that fits stays
// put unless _scrollingAlways is set.
void ScrollableMovie::scrollToMax() {
    detachStageHandlers();
    _scrolling = false;
    if (!visible() || _scrollingTurnedOff) return;
    if (contentHeight() <= touchHeight() && !_scrollingAlways) return;
    throwAxis(TweenProperty::Y, SCROLL_TO_MAX_VELOCITY, verticalBounds(Centring::Ignored));
}

void ScrollableMovie::resetScroll(ScrollReset reset) {
    // Ends any running throw or glide, so that the content stands still when either branch takes
    // over.
    Tween::killTweensOf(points_mc.get());
    if (reset == ScrollReset::Instant) {
        mUp(nullptr);
        // The release just run may have started a new throw, which would carry the content away
        // from 0 again.
        Tween::killTweensOf(points_mc.get());
        if (_horizontalScroll) points_mc->setX(0);
        if (_verticalScroll) points_mc->setY(0);
    } else {
        // The glide skips mUp, so the listeners and the drag state are cleared here and no throw
        // starts against it.
        detachStageHandlers();
        _scrolling = false;
        std::vector<platform::PropertyValue> home;
        if (_horizontalScroll) home.push_back({TweenProperty::X, 0});
        if (_verticalScroll) home.push_back({TweenProperty::Y, 0});
        if (!home.empty()) {
            platform::TweenOptions options;
            options.ease = platform::Easing::easeOutCubic;
            Tween::to(*points_mc, RETURN_SECONDS, std::move(home), options);
        }
    }
    wasScrolled = false;
    wasSwiped = false;
}

void ScrollableMovie::stopScroll() {
    platform::Point pointer =
        stage() ? platform::Point{stage()->pointerX(), stage()->pointerY()} : platform::Point{};
    // A made-up release at the pointer's present place takes the drag through the same virtual mUp
    // as a real one, so subclass handling runs too.
    PointerEvent release(PointerEvent::UP, pointer.x, pointer.y, nowMs());
    mUp(&release);

    // Puts one axis in place at once. Content that fits goes to its aligned position; larger,
    // uncentred content that lies too far back is moved to its far end, so with an area of 800 at
    // 0 and content of 1000.5, a position of -260 becomes -200.
    auto settle = [this](TweenProperty axis, double start, double size, double contentSize,
                         double position, Align align) {
        double target = position;
        if (contentSize <= size)
            target = align == Align::Center ? start + (size - contentSize) / 2 : start;
        else if (align != Align::Center && position < std::trunc(start + size - contentSize))
            target = std::trunc(start + size - contentSize);
        if (target == position) return;
        // Only this axis is stopped, before the direct write, so that a running tween can't
        // overwrite it.
        Tween::killTweensOf(points_mc.get(), {axis});
        if (axis == TweenProperty::X)
            points_mc->setX(target);
        else
            points_mc->setY(target);
    };
    settle(TweenProperty::X, touchX(), touchWidth(), contentWidth(), points_mc->x(), _alignX);
    settle(TweenProperty::Y, touchY(), touchHeight(), contentHeight(), points_mc->y(), _alignY);
}

// Moves both halves of the drag's base together, so the next mMove starts from no offset; a base
// left behind after code has shifted the content would make it jump.
void ScrollableMovie::updateMousePosition() {
    curX = points_mc->x();
    curY = points_mc->y();
    platform::Point pointer = pointerInTouchArea();
    mX = pointer.x;
    mY = pointer.y;
}

void ScrollableMovie::mDown(PointerEvent& event) {
    // Catches the content in mid-throw, so that the position read below is where the finger holds
    // it.
    Tween::killTweensOf(points_mc.get());
    // The release listener goes on before the test below, so a press with scrolling off still
    // reaches mUp. The second call further down adds just the move listener.
    attachStageHandlers(false);
    if (_scrollingTurnedOff) return;

    curX = points_mc->x();
    curY = points_mc->y();
    platform::Point pointer = hit_mc->globalToLocal({event.stageX(), event.stageY()});
    mX = pointer.x;
    mY = pointer.y;
    wasScrolled = false;
    wasSwiped = false;
    wasScrolledCountX = 0;
    wasScrolledCountY = 0;
    newerSample_ = {curX, curY, nowMs()};
    // Both samples start at the press, so a release without any move in between finds no travel
    // and has zero velocity.
    olderSample_ = newerSample_;

    attachStageHandlers(true);
    _scrolling = true;

    // The old mask must go before the new one is built. Assigning over it would destroy it last,
    // and its dispose would clear the bitmap cache that the new mask had just set.
    blitMask.reset();
    if (_useBlitMask)
        blitMask = std::make_unique<ScrollBlitMask>(
            points_mc, platform::Rect{touchX(), touchY(), touchWidth(), touchHeight()});
    showScroll();
}

void ScrollableMovie::mMove(PointerEvent& event) {
    platform::Point pointer = hit_mc->globalToLocal({event.stageX(), event.stageY()});
    // The position is worked out from the press's base and not from the previous move, so
    // truncation below doesn't add up over a long drag.
    double nx = curX + (pointer.x - mX);
    double ny = curY + (pointer.y - mY);
    AxisBounds vertical = verticalBounds();
    AxisBounds horizontal = horizontalBounds();
    bool tallerThanTouch = contentHeight() > touchHeight();
    bool widerThanTouch = contentWidth() > touchWidth();

    if (_verticalScroll) {
        if (ny > vertical.upper) {
            // Half of the excess remains: with the upper bound at 0, a finger position of 80 puts
            // the content at 40; with a lower bound of -200, -260 becomes -230.
            ny = getAverage(ny, vertical.upper);
            topReached();
        } else if (ny < vertical.lower && tallerThanTouch) {
            ny = getAverage(ny, vertical.lower);
            bottomReached();
        } else if (ny < vertical.upper && !tallerThanTouch) {
            ny = getAverage(ny, vertical.upper);
            bottomReached();
        }
    }
    if (_horizontalScroll) {
        if (nx > horizontal.upper) {
            nx = getAverage(nx, horizontal.upper);
            leftReached();
        } else if (nx < horizontal.lower && widerThanTouch) {
            nx = getAverage(nx, horizontal.lower);
            rightReached();
        } else if (nx < horizontal.upper && !widerThanTouch) {
            nx = getAverage(nx, horizontal.upper);
            rightReached();
        }
    }

    // The edge hooks above have already run by this point, even when the move itself is dropped
    // here.
    if (!visible() || _scrollingTurnedOff) return;
    bool fitsVertically = !tallerThanTouch && !_scrollingAlways;
    bool fitsHorizontally = !widerThanTouch && !_scrollingAlways;
    // A page that scrolls on one axis stays still when its content fits there; one that scrolls on
    // both stays still only when both fit.
    if (fitsVertically && !_horizontalScroll) return;
    if (fitsHorizontally && !_verticalScroll) return;
    if (fitsVertically && fitsHorizontally && _horizontalScroll) return;

    // The samples shift before the content is moved, so the newer one holds the position that this
    // move starts from. The older one then reaches back over about two moves, which evens out the
    // velocity that mUp takes.
    olderSample_ = newerSample_;
    newerSample_ = {points_mc->x(), points_mc->y(), nowMs()};

    // Measured after the rubber band's halving: from rest at the upper bound, the finger must
    // travel 100 past it to reach SCROLL_MIN.
    wasScrolledCountX = std::abs(curX - nx);
    wasScrolledCountY = std::abs(curY - ny);
    // The flags are only set here, not cleared, so a finger that returns to its start still ends a
    // drag and not a tap; the next press clears them.
    if (wasScrolledCountX >= SCROLL_MIN) wasSwiped = true;
    if (wasScrolledCountY >= SCROLL_MIN) wasScrolled = true;
    // A sideways drag also sets wasScrolled, so testing that one flag is enough to rule out a tap.
    if (wasSwiped) wasScrolled = true;

    if (_horizontalScroll) points_mc->setX(std::trunc(nx));
    if (_verticalScroll) points_mc->setY(std::trunc(ny));

    // Checked right after the move, without waiting for the mask's own frame update, so the band
    // covers the new position when it is drawn.
    if (blitMask) blitMask->refresh();
    scrollCheck();
}

void ScrollableMovie::mUp(PointerEvent*) {
    // Comes before the returns below, so that the stage listeners are gone after the release even
    // when no throw follows.
    detachStageHandlers();
    _scrolling = false;

    if (!visible() || _scrollingTurnedOff) return;
    // Unlike the flags in mMove, these also require the axis to be switched on, so both can be
    // true only on a page that scrolls both ways.
    bool fitsVertically = contentHeight() <= touchHeight() && !_scrollingAlways && _verticalScroll;
    bool fitsHorizontally =
        contentWidth() <= touchWidth() && !_scrollingAlways && _horizontalScroll;
    if (fitsVertically && !_horizontalScroll) return;
    if (fitsHorizontally && !_verticalScroll) return;
    if (fitsVertically && fitsHorizontally) return;

    // A release in the same millisecond as the older sample has no elapsed time: no velocity.
    double elapsedSeconds = (nowMs() - olderSample_.timeMs) / 1000;
    double velocityX = 0;
    double velocityY = 0;
    if (elapsedSeconds > 0) {
        // From y -100 at 100 ms to -130 at a release at 120 ms, the velocity is -30 / 0.02 = -1500
        // per second.
        velocityX = finiteOrZero((points_mc->x() - olderSample_.x) / elapsedSeconds);
        velocityY = finiteOrZero((points_mc->y() - olderSample_.y) / elapsedSeconds);
    }

    AxisBounds vertical = verticalBounds();
    AxisBounds horizontal = horizontalBounds();
    // With the mask option on, the release throws only vertically; a sideways throw needs the
    // option off.
    if (_useBlitMask) {
        throwAxis(TweenProperty::Y, velocityY, vertical);
        return;
    }
    if (_horizontalScroll) throwAxis(TweenProperty::X, velocityX, horizontal);
    if (_verticalScroll) throwAxis(TweenProperty::Y, velocityY, vertical);
}

// A velocity of zero is passed on too, so a slow release past an end is still handed the bounds.
// Lower is the far end and the smaller coordinate, hence the minimum.
void ScrollableMovie::throwAxis(TweenProperty axis, double velocity, const AxisBounds& bounds) {
    platform::ThrowOptions options;
    options.velocity = finiteOrZero(velocity);
    options.min = bounds.lower;
    options.max = bounds.upper;
    options.resistance = THROW_RESISTANCE;
    options.ease = platform::Easing::easeOutQuint;
    options.minDuration = THROW_MIN_DURATION;
    options.maxDuration = THROW_MAX_DURATION;
    options.overshootTolerance = THROW_OVERSHOOT;
    platform::ThrowTween::to(*points_mc, axis, options);
}

bool ScrollableMovie::attachStageHandlers(bool withMove) {
    platform::Stage* current = stage();
    if (!current) return false;
    auto held = stage_.lock();
    // Listener ids belong to the stage that issued them, so they are removed from the old stage
    // before the new one is remembered.
    if (held.get() != current) {
        detachStageHandlers();
        stage_ = current->weak_from_this();
        held = stage_.lock();
        if (!held) return false;
    }
    // A nonzero id means the listener is already on, which lets mDown call this twice for one
    // press without doubling a handler.
    if (!stageUpListener_) {
        stageUpListener_ = held->addEventListener(PointerEvent::UP, [this](platform::Event& event) {
            mUp(static_cast<PointerEvent*>(&event));
        });
    }
    if (withMove && !stageMoveListener_) {
        stageMoveListener_ = held->addEventListener(
            PointerEvent::MOVE,
            [this](platform::Event& event) { mMove(static_cast<PointerEvent&>(event)); });
    }
    return true;
}

void ScrollableMovie::detachStageHandlers() {
    // If the stage is already gone there is nothing to remove, and the ids are simply zeroed; that
    // also makes repeated calls harmless.
    if (auto held = stage_.lock()) {
        if (stageMoveListener_) held->removeEventListener(PointerEvent::MOVE, stageMoveListener_);
        if (stageUpListener_) held->removeEventListener(PointerEvent::UP, stageUpListener_);
    }
    stageMoveListener_ = 0;
    stageUpListener_ = 0;
}
