#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "main/IHScrollPage.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Shape.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/TweenProperty.h"

class ScrollBlitMask;

// The base of nearly every full-screen page and of a few scrolled components: a content layer
// (points_mc) that the finger drags under a transparent touch area (hit_mc), with a half-travel
// rubber band past either end, edge hooks, a kinetic throw on release and the tap-versus-drag
// rule (wasScrolled). It implements the page contract with its defaults.
//
// Layers, bottom to top: the design's own children, bg_mc, points_mc, hit_mc, scroll_mc. A
// subclass adds its content to points_mc, lays it out in init(), and decides in its own mDown and
// mUp (calling these first) what a tap on one of its controls does: it hit-tests its controls
// itself, since hit_mc takes every press of the page.
//
// Every handler runs on the one UI thread. Stage listeners are attached only during a press.
class ScrollableMovie : public platform::Container,
                        public IHScrollPage,
                        public platform::DesignBound {
public:
    // Alignment of content smaller than the touch area on one axis.
    enum class Align { Start, Center };
    static constexpr Align CENTER = Align::Center;
    // Whether resetScroll glides back or jumps.
    enum class ScrollReset { Instant, Animated };

    // Travel in pixels on either axis from which a press counts as a drag.
    static constexpr unsigned SCROLL_MIN = 50;
    // The scroll indicator never shows.
    static constexpr bool SCROLL_ENABLED = false;

    // The kinetic throw of every release.
    static constexpr double THROW_RESISTANCE = 300;
    static constexpr double THROW_MIN_DURATION = 0.1;
    static constexpr double THROW_MAX_DURATION = 1.1;
    static constexpr double THROW_OVERSHOOT = 0.3;
    // Start velocity of scrollToMax, pixels per second toward the far end.
    static constexpr double SCROLL_TO_MAX_VELOCITY = -1100;

    ScrollableMovie();
    ~ScrollableMovie() override;

    // Called by the design library once a symbol's parts are in: adopts a designed bg_mc and
    // puts the base layers back above the design's children. Overrides call this first.
    void onDesignBuilt() override;

    // The page contract.
    platform::DisplayObject& pageView() override { return *this; }
    bool scrolling() const override { return _scrolling; }
    void init(double width, double height, double visibleHeight, double scale) override;
    double showMe(double delay = 0) override;
    double hideMe(double delay = 0) override;

    // The page's free key/value map; getParam answers an empty value for an unknown key.
    void setParam(const std::string& key, std::any value);
    std::any getParam(const std::string& key) const;

    void setScrollingAlways(bool always) { _scrollingAlways = always; }
    bool scrollingAlways() const { return _scrollingAlways; }

    // Dragging off: a press stops a throw and the release still runs, but nothing moves; the
    // per-frame update (and a subclass's per-frame work) is detached.
    void turnOffScroll();
    void turnOnScroll();
    bool scrollTurnedOff() const { return _scrollingTurnedOff; }

    // Throws the content toward its far end.
    void scrollToMax();

    bool showed() const { return _showed; }
    bool isInited() const { return inited; }
    bool tapFlag() const { return wasScrolled; }
    bool swipeFlag() const { return wasSwiped; }
    bool useBlitMask() const { return _useBlitMask; }
    bool hasBlitMask() const { return blitMask != nullptr; }

    // The layers. bg_mc is the design's part of that name when it has one.
    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::Container> points_mc;
    std::shared_ptr<platform::Shape> hit_mc;
    std::shared_ptr<platform::DisplayObject> scroll_mc;
    std::shared_ptr<platform::Shape> pointsMask_mc;

protected:
    // Bounds of the content on one axis: where its start may be. upper >= lower; both are equal
    // when the content fits.
    struct AxisBounds {
        double upper = 0;
        double lower = 0;
    };
    enum class Centring { AsAligned, Ignored };

    // Disposes the bitmap-cached mask, if any; the option keeps its value.
    virtual void clear();
    // Fades the indicator in after delay seconds.
    void showScroll(double delay = 0);
    // The per-frame hook: updates the indicator. Subclasses hang their per-frame work here.
    virtual void scrollEFr();
    virtual void resetScroll(ScrollReset reset = ScrollReset::Instant);
    virtual void stopScroll();
    // Re-bases a running drag on the content's and the pointer's current positions.
    void updateMousePosition();
    virtual void mDown(platform::PointerEvent& event);
    // Also called by code with no event (the pointer's last position counts).
    virtual void mUp(platform::PointerEvent* event);
    virtual void mMove(platform::PointerEvent& event);
    // The bitmap-cached mask off for good.
    void removeBlitMask();
    // Called after every applied move.
    virtual void scrollCheck() {}
    // Edge hooks: called on every move while the content is pulled past that end.
    virtual void topReached() {}
    virtual void bottomReached() {}
    virtual void leftReached() {}
    virtual void rightReached() {}
    static double getAverage(double a, double b) { return (a + b) / 2; }

    // Geometry shared by the handlers and by subclasses.
    double touchX() const;
    double touchY() const;
    double touchWidth() const;
    double touchHeight() const;
    double contentWidth() const;
    double contentHeight() const;
    AxisBounds verticalBounds(Centring centring = Centring::AsAligned) const;
    AxisBounds horizontalBounds(Centring centring = Centring::AsAligned) const;
    // The pointer's last stage position in the touch area's space.
    platform::Point pointerInTouchArea() const;
    // Throws one coordinate of the content within bounds.
    void throwAxis(platform::TweenProperty axis, double velocity, const AxisBounds& bounds);
    // Both stage listeners off.
    void detachStageHandlers();
    // What init paints: bg_mc itself, or a fill at the bottom of a designed container; null
    // when the designed bg_mc is neither.
    const std::shared_ptr<platform::Shape>& backgroundShape() const { return backgroundFill_; }
    // Clears a shape and fills one rectangle from the origin.
    static void paintRect(platform::Shape& shape, std::uint32_t rgb, double alpha, double width,
                          double height);

    bool _verticalScroll = true;
    bool _horizontalScroll = false;
    bool _scrollingAlways = false;
    bool _scrollingTurnedOff = false;
    bool _useBlitMask = true;
    Align _alignX = Align::Start;
    Align _alignY = Align::Start;
    int scrollGap = 0;
    bool _scrolling = false;
    bool wasScrolled = false;
    bool wasSwiped = false;
    double wasScrolledCountX = 0;
    double wasScrolledCountY = 0;
    double curX = 0;
    double curY = 0;
    double mX = 0;
    double mY = 0;
    bool _showed = false;
    bool inited = false;
    std::unique_ptr<ScrollBlitMask> blitMask;

private:
    struct VelocitySample {
        double x = 0;
        double y = 0;
        double timeMs = 0;
    };

    AxisBounds axisBounds(double start, double size, double contentSize, Align align) const;
    bool attachStageHandlers(bool withMove);
    void attachFrameUpdate();
    void detachFrameUpdate();
    void updateIndicator();
    double nowMs() const { return platform::FrameLoop::instance().nowMs(); }

    VelocitySample olderSample_;
    VelocitySample newerSample_;
    std::map<std::string, std::any> extraData_;
    std::shared_ptr<platform::Shape> backgroundFill_;
    std::shared_ptr<platform::DisplayObject> thumb_;
    double thumbDesignY_ = 0;
    double thumbDesignHeight_ = 0;
    platform::FrameListenerId frameListener_ = 0;
    std::weak_ptr<platform::EventDispatcher> stage_;
    platform::ListenerId stageMoveListener_ = 0;
    platform::ListenerId stageUpListener_ = 0;
};
