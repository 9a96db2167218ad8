/*
 * Builds the page's layers, sizes them and answers the geometry that the drag code works with. The
 * constructor creates the layers, onDesignBuilt fits them around a design's own parts, and init
 * paints and places them for a given size. The painted size of hit_mc is the touch area, so the
 * bounds and the indicator are meaningful only after init. The bounds are worked out afresh from
 * the layers on each call, which lets content grow or shrink between calls. A frame listener
 * drives scrollEFr until scrolling is turned off or the page is destroyed.
 */
#include "main/ScrollableMovie.h"

#include <algorithm>
#include <cmath>

#include "main/ScrollBlitMask.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"

using platform::PointerEvent;
using platform::Tween;
using platform::TweenProperty;

namespace {

constexpr double INDICATOR_FADE_SECONDS = 1.0 / 8;
constexpr double INDICATOR_MARGIN = 3;

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

}  // namespace

ScrollableMovie::ScrollableMovie() {
    auto background = std::make_shared<platform::Shape>();
    background->setName("bg_mc");
    bg_mc = background;
    backgroundFill_ = background;
    addChild(background);

    points_mc = std::make_shared<platform::Container>();
    points_mc->setName("points_mc");
    addChild(points_mc);

    hit_mc = std::make_shared<platform::Shape>();
    hit_mc->setName("hit_mc");
    addChild(hit_mc);

    scroll_mc = platform::DesignLibrary::instance().build("scrollMovie");
    // Without the design symbol an empty container takes its place, so scroll_mc can be used
    // without null checks; thumb_ then stays null and updateIndicator returns early.
    if (!scroll_mc) scroll_mc = std::make_shared<platform::Container>();
    scroll_mc->setName("scroll_mc");
    // The indicator lies above hit_mc and would otherwise take presses meant for the page.
    scroll_mc->setTouchable(false);
    scroll_mc->setChildrenTouchable(false);
    addChild(scroll_mc);
    thumb_ = platform::findChild(*scroll_mc, "thumb_mc");
    if (thumb_) {
        // The thumb's designed place and height are kept as the full track, since updateIndicator
        // overwrites both on the thumb itself.
        thumbDesignY_ = thumb_->y();
        thumbDesignHeight_ = thumb_->height();
    }

    attachFrameUpdate();
    scroll_mc->setVisible(SCROLL_ENABLED);
    scroll_mc->setAlpha(0);
}

ScrollableMovie::~ScrollableMovie() {
    // The stage and the frame loop hold callbacks that capture this, so both are detached before
    // the members go.
    detachStageHandlers();
    detachFrameUpdate();
    blitMask.reset();
}

void ScrollableMovie::onDesignBuilt() {
    std::shared_ptr<platform::DisplayObject> designed;
    for (const auto& part : children()) {
        // The constructor's own background has the same name, so it is told apart by identity.
        if (part->name() == "bg_mc" && part != backgroundFill_) {
            designed = part;
            break;
        }
    }
    if (designed && bg_mc != designed) {
        if (bg_mc) removeChild(*bg_mc);
        bg_mc = designed;
        backgroundFill_ = std::dynamic_pointer_cast<platform::Shape>(designed);
        if (!backgroundFill_) {
            if (auto holder = std::dynamic_pointer_cast<platform::Container>(designed)) {
                // A designed container can't be painted itself, so it gets a fill at index 0,
                // below its own artwork.
                backgroundFill_ = std::make_shared<platform::Shape>();
                holder->addChildAt(backgroundFill_, 0);
            }
        }
    } else if (bg_mc) {
        addChild(bg_mc);
    }
    // Adding a child again moves it to the top, so the order of these calls sets the stacking;
    // hit_mc must come after points_mc to take the presses.
    addChild(points_mc);
    addChild(hit_mc);
    addChild(scroll_mc);
}

void ScrollableMovie::paintRect(platform::Shape& shape, std::uint32_t rgb, double alpha,
                                double width, double height) {
    shape.clear();
    shape.beginFill(rgb, alpha);
    shape.drawRect(0, 0, width, height);
    shape.endFill();
}

void ScrollableMovie::init(double width, double height, double visibleHeight, double scale) {
    if (backgroundFill_) paintRect(*backgroundFill_, 0xFFFFFF, 1, width, height);
    // The fill is fully transparent but gives hit_mc its size, which touchWidth and touchHeight
    // read; it has to be painted before the indicator is placed below.
    paintRect(*hit_mc, 0x000000, 0, width, visibleHeight);
    // init can run again with a new size, and a second listener would run mDown twice for one
    // press.
    if (!hit_mc->hasEventListener(PointerEvent::DOWN)) {
        hit_mc->addEventListener(PointerEvent::DOWN, [this](platform::Event& event) {
            mDown(static_cast<PointerEvent&>(event));
        });
    }

    // A part too small for a 3-pixel border keeps plain scaling.
    platform::Rect bounds = scroll_mc->localBounds();
    double border = INDICATOR_MARGIN;
    if (bounds.width > 2 * border && bounds.height > 2 * border)
        scroll_mc->setScale9Grid(platform::Rect{bounds.x + border, bounds.y + border,
                                                bounds.width - 2 * border,
                                                bounds.height - 2 * border});
    scroll_mc->setScaleX(scale);
    scroll_mc->setScaleY(scale);
    // With a touch area 640 wide at x 0 and an indicator 6 wide, x is 640 - 6 - 3 = 631. The scale
    // is set first because it changes the width read here.
    scroll_mc->setX(touchX() + touchWidth() - scroll_mc->width() - INDICATOR_MARGIN);
    scroll_mc->setY(INDICATOR_MARGIN);
    // Set after the vertical scale, so that this height wins: 900 visible gives 894, a margin of 3
    // at both ends.
    scroll_mc->setHeight(visibleHeight - 2 * INDICATOR_MARGIN);

    inited = true;
}

void ScrollableMovie::setParam(const std::string& key, std::any value) {
    extraData_[key] = std::move(value);
}

std::any ScrollableMovie::getParam(const std::string& key) const {
    auto found = extraData_.find(key);
    return found == extraData_.end() ? std::any() : found->second;
}

void ScrollableMovie::clear() {
    blitMask.reset();
}

void ScrollableMovie::turnOffScroll() {
    _scrollingTurnedOff = true;
    detachFrameUpdate();
}

void ScrollableMovie::turnOnScroll() {
    _scrollingTurnedOff = false;
    attachFrameUpdate();
}

void ScrollableMovie::showScroll(double delay) {
    Tween::killTweensOf(scroll_mc.get(), {TweenProperty::Alpha});
    platform::TweenOptions options;
    options.delay = delay;
    options.ease = platform::Easing::linear;
    Tween::to(*scroll_mc, INDICATOR_FADE_SECONDS, {{TweenProperty::Alpha, 1}}, options);
}

double ScrollableMovie::showMe(double delay) {
    _showed = true;
    setPageVisibleAfter(true, delay);
    return delay;
}

double ScrollableMovie::hideMe(double delay) {
    _showed = false;
    setPageVisibleAfter(false, delay);
    removeBlitMask();
    return delay;
}

void ScrollableMovie::scrollEFr() {
    // With SCROLL_ENABLED false the indicator is hidden, and the thumb is not recomputed on each
    // frame.
    if (scroll_mc->visible()) updateIndicator();
}

void ScrollableMovie::updateIndicator() {
    if (!thumb_) return;
    double touch = touchHeight();
    double content = contentHeight();
    double share = content > 0 ? std::min(1.0, touch / content) : 1.0;
    thumb_->setHeight(thumbDesignHeight_ * share);
    double farEnd = touchY() + touch - content + scrollGap;
    double nearEnd = touchY();
    // With touch 800 at y 0, content 1600 and no gap, the far end is -800. Content at -200 gives 1
    // - 600 / 800 = 0.25, and an 800-high thumb, shrunk to 400, moves down by 100. Equal ends
    // would divide by zero, so they count as position 0.
    double position = nearEnd != farEnd ? 1 - (points_mc->y() - farEnd) / (nearEnd - farEnd) : 0;
    // The rubber band can carry the content past either end, and the clamp keeps the thumb on its
    // track.
    position = std::clamp(finiteOrZero(position), 0.0, 1.0);
    thumb_->setY(thumbDesignY_ + (thumbDesignHeight_ - thumb_->height()) * position);
}

// Clears the option as well as the mask: a later mDown builds no mask, and mUp then throws along
// the axes that are switched on. clear() drops only the mask.
void ScrollableMovie::removeBlitMask() {
    _useBlitMask = false;
    blitMask.reset();
}

double ScrollableMovie::touchX() const {
    return hit_mc->x();
}
double ScrollableMovie::touchY() const {
    return hit_mc->y();
}
double ScrollableMovie::touchWidth() const {
    return hit_mc->width();
}
double ScrollableMovie::touchHeight() const {
    return hit_mc->height();
}
double ScrollableMovie::contentWidth() const {
    return points_mc->width();
}
double ScrollableMovie::contentHeight() const {
    return points_mc->height();
}

// Content of 1000 in a touch area of 800 at 0 may lie from 0 to -200, and a scrollGap of -20
// extends that to -220. Content of 600 has a single place, 0 or, when centred, 100. Alignment
// plays no part once the content is larger than the area.
ScrollableMovie::AxisBounds ScrollableMovie::axisBounds(double start, double size,
                                                        double contentSize, Align align) const {
    if (contentSize <= size) {
        double position = align == Align::Center ? start + (size - contentSize) / 2 : start;
        return {position, position};
    }
    return {start, start + size - contentSize + scrollGap};
}

ScrollableMovie::AxisBounds ScrollableMovie::verticalBounds(Centring centring) const {
    Align align = centring == Centring::Ignored ? Align::Start : _alignY;
    return axisBounds(touchY(), touchHeight(), contentHeight(), align);
}

ScrollableMovie::AxisBounds ScrollableMovie::horizontalBounds(Centring centring) const {
    Align align = centring == Centring::Ignored ? Align::Start : _alignX;
    return axisBounds(touchX(), touchWidth(), contentWidth(), align);
}

platform::Point ScrollableMovie::pointerInTouchArea() const {
    // Off the stage there is no pointer to read, so the last base is returned and
    // updateMousePosition leaves mX and mY as they were.
    if (!stage()) return {mX, mY};
    return hit_mc->globalToLocal({stage()->pointerX(), stage()->pointerY()});
}

void ScrollableMovie::attachFrameUpdate() {
    auto& loop = platform::FrameLoop::instance();
    // The loop is asked too, since an id alone doesn't prove that the listener is still
    // registered; repeated calls add no second one.
    if (frameListener_ && loop.hasEnterFrame(frameListener_)) return;
    frameListener_ = loop.addEnterFrame([this] { scrollEFr(); });
}

void ScrollableMovie::detachFrameUpdate() {
    if (frameListener_) platform::FrameLoop::instance().removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
