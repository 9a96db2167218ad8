/*
 * Shows a ring of slides that the user drags sideways, with page dots and a skip button.
 * onDesignBuilt takes the slides out of the design and stacks the layers, and init lays them out
 * and starts accepting presses. A press either arms the skip button or puts the current slide and
 * its two neighbours on the strip; moves shift the strip, and the release picks a slide and glides
 * to it. _scroll holds the current slide's index throughout.
 */
#include "main/lx/OnBoarding.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

using platform::PointerEvent;
using platform::Tween;
using platform::TweenProperty;

namespace {

constexpr double FIRST_SHRINK = 0.7;
constexpr double LAST_SHRINK = 0.6;
constexpr double SKIP_LIFT = 1.3;

// Edges that merely touch count as overlapping, so the skip button is also lifted when it sits
// exactly against the dots.
bool overlaps(const platform::Rect& a, const platform::Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

}  // namespace

OnBoarding::OnBoarding() {
    setVisible(false);
    strip_ = std::make_shared<platform::Container>();
    strip_->setName("strip_mc");
}

OnBoarding::~OnBoarding() {
    // The stage's move listener captures this object and the glide drives the strip, so both must
    // end before the object goes.
    stopFollowing();
    Tween::killTweensOf(strip_.get());
}

void OnBoarding::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    back_mc = platform::findChild(*this, "back_mc");
    dots_mc = platform::child<platform::Clip>(*this, "dots_mc");
    skip_mc = platform::child<platform::Clip>(*this, "skip_mc");
    // Slides are numbered from cont0_mc without gaps; the search ends at the first missing number.
    for (int n = 0;; ++n) {
        auto slide = platform::findChild(*this, "cont" + std::to_string(n) + "_mc");
        if (!slide) break;
        if (slide->parent() == this) removeChild(*slide);
        slides_.push_back(slide);
    }
    // Kept as a share of the design's height so init can place the part on a screen of another
    // height: a share of 0.9 on 600 units gives y 540.
    if (dots_mc) dotsShare_ = dots_mc->y() / ORIGINAL_HEIGHT;
    if (skip_mc) skipShare_ = skip_mc->y() / ORIGINAL_HEIGHT;

    // Content, bottom to top: the background, the strip, the dots and the skip button.
    for (const auto& part : {back_mc, std::shared_ptr<platform::DisplayObject>(strip_),
                             std::shared_ptr<platform::DisplayObject>(dots_mc),
                             std::shared_ptr<platform::DisplayObject>(skip_mc)}) {
        if (!part) continue;
        // Parts move into points_mc so that its scale applies to them and their positions stay in
        // design units.
        if (auto* holder = part->parent()) holder->removeChild(*part);
        points_mc->addChild(part);
    }
    // Only the first slide is shown at the start; startDrag brings in the neighbours when they are
    // needed.
    if (!slides_.empty()) strip_->addChild(slides_.front());
    if (dots_mc) {
        dots_mc->gotoAndStop(1);
        dots_mc->setTouchable(false);
        dots_mc->setChildrenTouchable(false);
    }
    if (skip_mc) skip_mc->gotoAndStop(1);
    _useBlitMask = false;
    turnOffScroll();
}

void OnBoarding::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    // Later steps divide by the scale, so zero or a negative value is replaced by 1.
    scale_ = scale > 0 ? scale : 1;
    points_mc->setScaleX(scale_);
    points_mc->setScaleY(scale_);

    const double designHeight = height / scale_;
    if (back_mc) {
        back_mc->setScaleX(1);
        back_mc->setScaleY(1);
        const double backHeight = back_mc->height();
        // The background is measured at scale 1 and enlarged only if it is too short. At scale 2,
        // 500 units cover 1000 of a 1200 screen, so it is stretched by 600 / 500 = 1.2, equally in
        // both directions.
        if (backHeight > 0 && backHeight * scale_ < height) {
            const double stretch = designHeight / backHeight;
            back_mc->setScaleX(stretch);
            back_mc->setScaleY(stretch);
        }
        back_mc->setX(0);
        back_mc->setY(0);
    }
    if (dots_mc) dots_mc->setY(dotsShare_ * designHeight);
    if (skip_mc) {
        skip_mc->setY(skipShare_ * designHeight);
        if (dots_mc && overlaps(skip_mc->getBounds(*points_mc), dots_mc->getBounds(*points_mc)))
            skip_mc->setY(dots_mc->y() - SKIP_LIFT * skip_mc->height());
    }
    // Slides may use the height above the skip button, or the full height without one. The value
    // is in screen units, unlike the design units used above.
    const double room = (skip_mc ? skip_mc->y() : designHeight) * scale_;
    for (const auto& slide : slides_)
        layoutSlide(*slide, room, width, height);
    // An invisible area over the whole screen; endDrag also uses its width to judge how far a drag
    // went.
    paintRect(*hit_mc, 0x000000, 0, width, height);
    listening_ = true;
}

void OnBoarding::layoutSlide(platform::DisplayObject& slide, double room, double width,
                             double height) {
    auto upper = platform::findChild(slide, "mc0_mc");
    auto lower = platform::findChild(slide, "mc1_mc");
    if (upper && lower) {
        upper->setScaleX(1);
        upper->setScaleY(1);
        lower->setScaleX(1);
        lower->setScaleY(1);
        const double upperHeight = upper->height();
        const double lowerHeight = lower->height();
        // Splits the free height into three equal gaps: above, between and below the blocks. With
        // room 1000, scale 2 and blocks of 200 and 150, it is (1000 - 400 - 300) / 3 / 2 = 50
        // design units.
        auto gapAt = [&](double upperScale, double lowerScale) {
            return (room - upperHeight * upperScale * scale_ - lowerHeight * lowerScale * scale_) /
                   3 / scale_;
        };
        double gap = gapAt(1, 1);
        if (gap < 0) {
            // The trial shrinks only the upper block, then the chosen factor is applied to both.
            // With room 1000, scale 2 and blocks of 300 and 250, the trial leaves 1000 - 420 - 500
            // = 80, so 0.7 is used.
            const double shrink = gapAt(FIRST_SHRINK, 1) < 0 ? LAST_SHRINK : FIRST_SHRINK;
            for (const auto& block : {upper, lower}) {
                const double designWidth = block->width();
                // Moves the block right by half the width it loses, so it stays centred: 200 wide
                // at 0.7 moves by 30.
                block->setX(block->x() + designWidth * (1 - shrink) / 2);
                block->setScaleX(shrink);
                block->setScaleY(shrink);
            }
            gap = gapAt(shrink, shrink);
        }
        upper->setY(gap);
        lower->setY(upper->y() + upper->height() + gap);
    }
    if (auto* holder = dynamic_cast<platform::Container*>(&slide)) {
        std::shared_ptr<platform::Shape> area;
        if (auto found = holder->childByName("area_mc"))
            area = std::dynamic_pointer_cast<platform::Shape>(found);
        if (!area) {
            // An invisible backing at the bottom of the slide, as large as the screen in design
            // units. It is found by name and repainted if init runs again.
            area = std::make_shared<platform::Shape>();
            area->setName("area_mc");
            holder->addChildAt(area, 0);
        }
        paintRect(*area, 0x000000, 0, width / scale_, height / scale_);
    }
}

bool OnBoarding::gliding() const {
    return Tween::isTweening(strip_.get());
}

double OnBoarding::slideWidth(const platform::DisplayObject& slide) const {
    return slide.width();
}

void OnBoarding::mDown(PointerEvent& event) {
    ScrollableMovie::mDown(event);
    if (!listening_) return;
    // The skip button is tested first, so a press on it doesn't also start a drag.
    if (skip_mc &&
        skip_mc->hitTestPoint(event.stageX(), event.stageY(), platform::HitTest::Shape)) {
        skipPressed_ = true;
        skip_mc->gotoAndStop(2);
        return;
    }
    startDrag(event);
}

void OnBoarding::startDrag(const PointerEvent& event) {
    const int count = static_cast<int>(slides_.size());
    // Left, centre and right must be three different objects, so fewer than three slides can't be
    // dragged. A press during a glide is ignored too, as the strip is still moving.
    if (count < 3 || gliding() || !visible() || !stage()) return;
    // Adding count before the remainder keeps the index from going negative: with 4 slides and
    // _scroll 0, the left neighbour is 3 and the right one is 1.
    leftSlide_ = slides_[(_scroll + count - 1) % count];
    centerSlide_ = slides_[_scroll];
    rightSlide_ = slides_[(_scroll + 1) % count];
    strip_->removeChildren();
    double x = 0;
    for (const auto& slide : {leftSlide_, centerSlide_, rightSlide_}) {
        slide->setX(x);
        strip_->addChild(slide);
        x += slideWidth(*slide);
    }
    // Puts the centre slide at the left edge of the screen. With slides 320 wide they stand at 0,
    // 320 and 640, and the strip starts at -320.
    strip_->setX(-leftSlide_->x() - slideWidth(*leftSlide_));
    stripStartX_ = strip_->x();
    pressX_ = event.stageX();
    dragging_ = true;

    // Held weakly, so stopFollowing can remove the listener later without keeping the stage alive.
    stage_ = stage()->weak_from_this();
    if (auto held = stage_.lock()) {
        moveListener_ = held->addEventListener(PointerEvent::MOVE, [this](platform::Event& moved) {
            dragMove(static_cast<PointerEvent&>(moved));
        });
    }
}

void OnBoarding::dragMove(const PointerEvent& event) {
    if (!dragging_) return;
    // The strip can move one slide either way: three slides of 320 allow -640 to 0. The min with 0
    // keeps the bounds in order, which std::clamp requires.
    const double lowest = -(strip_->width() - slideWidth(*rightSlide_));
    // Pointer travel is in screen units and the strip is in design units, hence the division.
    const double x = stripStartX_ + (event.stageX() - pressX_) / scale_;
    strip_->setX(std::clamp(x, std::min(lowest, 0.0), 0.0));
}

void OnBoarding::mUp(PointerEvent* event) {
    ScrollableMovie::mUp(event);
    if (dragging_) endDrag(event);
    if (skipPressed_) {
        skipPressed_ = false;
        if (skip_mc) {
            skip_mc->gotoAndStop(1);
            // Skipping needs both the press and the release on the button; a release without an
            // event only resets its look.
            const bool over = event && skip_mc->hitTestPoint(event->stageX(), event->stageY(),
                                                             platform::HitTest::Shape);
            if (over) skip();
        }
    }
}

void OnBoarding::endDrag(const PointerEvent* event) {
    stopFollowing();
    dragging_ = false;
    const int count = static_cast<int>(slides_.size());
    // Without an event the travel counts as 0, so the strip glides back to the centre slide.
    const double nowX = event ? event->stageX() : pressX_;
    const double travel = pressX_ - nowX;
    const double areaWidth = hit_mc->width();
    const double share = areaWidth > 0 ? std::abs(travel) / areaWidth : 0;
    std::shared_ptr<platform::DisplayObject> target = centerSlide_;
    // A drag to the left has positive travel and goes to the next slide. On a width of 640, a
    // press at 500 released at 300 has a share of 0.3125. A share below the limit keeps _scroll
    // and returns to the centre.
    if (share >= PERCENT_TO_SCROLL) {
        if (travel > 0) {
            _scroll = (_scroll + 1) % count;
            target = rightSlide_;
        } else {
            _scroll = (_scroll + count - 1) % count;
            target = leftSlide_;
        }
    }
    // Clip frames count from 1, while _scroll counts from 0.
    if (dots_mc) dots_mc->gotoAndStop(_scroll + 1);
    platform::TweenOptions options;
    options.ease = platform::Easing::easeOutCubic;
    Tween::to(*strip_, GLIDE_SECONDS, {{TweenProperty::X, -target->x()}}, options);
}

void OnBoarding::stopFollowing() {
    // Does nothing if the stage is gone or no listener is set, so it can be called more than once.
    if (auto held = stage_.lock(); held && moveListener_)
        held->removeEventListener(PointerEvent::MOVE, moveListener_);
    moveListener_ = 0;
}

void OnBoarding::destroy() {
    stopFollowing();
    dragging_ = false;
    skipPressed_ = false;
    // Presses are ignored from here until init runs again.
    listening_ = false;
    Tween::killTweensOf(strip_.get());
    strip_->removeChildren();
}

// Leaving is reported as a POINTS_SELECT event with empty parameters.
void OnBoarding::skip() {
    BMEvent done(BMEvent::POINTS_SELECT, BMParams());
    dispatchEvent(done);
}
