/*
 * Declares a carousel built on ScrollableMovie that keeps its slides in slides_, beside a strip_
 * container and the index _scroll. Pointer input comes in through mDown and mUp, and the private
 * drag methods share pressX_, stripStartX_ and the three slides of the current drag. The listener
 * id and the stage it belongs to are kept as members so that following the pointer can be ended
 * later.
 */
#pragma once

#include <memory>
#include <vector>

#include "main/ScrollableMovie.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/InputEvents.h"

// The first-launch carousel: full-screen slides swiped sideways in a circle, a page indicator and
// a skip button. The skip reports "point-select" {}; the controller then destroys it for the run.
class OnBoarding : public ScrollableMovie {
public:
    // A fraction, not a whole percentage: 0.15 of a 640-wide slide is 96.
    static constexpr double PERCENT_TO_SCROLL = 0.15;
    static constexpr double ORIGINAL_HEIGHT = 1136;
    // About 0.167. The 1.0 matters, since the integer division 1 / 6 would give 0.
    static constexpr double GLIDE_SECONDS = 1.0 / 6;

    OnBoarding();
    ~OnBoarding() override;
    void onDesignBuilt() override;

    void init(double width, double height, double visibleHeight, double scale) override;
    void destroy();
    // What a tap on the skip button reports.
    void skip();

    int current() const { return _scroll; }
    const std::vector<std::shared_ptr<platform::DisplayObject>>& slides() const { return slides_; }
    const std::shared_ptr<platform::Container>& strip() const { return strip_; }
    std::shared_ptr<platform::Clip> dots() const { return dots_mc; }
    std::shared_ptr<platform::Clip> skipButton() const { return skip_mc; }
    bool dragging() const { return dragging_; }
    bool gliding() const;

protected:
    void mDown(platform::PointerEvent& event) override;
    // Takes a pointer, unlike mDown, so a release can be passed on without an event.
    void mUp(platform::PointerEvent* event) override;

private:
    void layoutSlide(platform::DisplayObject& slide, double room, double width, double height);
    void startDrag(const platform::PointerEvent& event);
    void dragMove(const platform::PointerEvent& event);
    void endDrag(const platform::PointerEvent* event);
    void stopFollowing();
    double slideWidth(const platform::DisplayObject& slide) const;

    std::vector<std::shared_ptr<platform::DisplayObject>> slides_;
    std::shared_ptr<platform::Container> strip_;
    std::shared_ptr<platform::DisplayObject> back_mc;
    std::shared_ptr<platform::Clip> dots_mc;
    std::shared_ptr<platform::Clip> skip_mc;
    // The slides of the current drag: previous, current, next.
    std::shared_ptr<platform::DisplayObject> leftSlide_;
    std::shared_ptr<platform::DisplayObject> centerSlide_;
    std::shared_ptr<platform::DisplayObject> rightSlide_;
    int _scroll = 0;
    double dotsShare_ = 0;
    double skipShare_ = 0;
    double scale_ = 1;
    double pressX_ = 0;
    double stripStartX_ = 0;
    bool dragging_ = false;
    bool skipPressed_ = false;
    bool listening_ = false;
    // Held weakly, so this page does not keep the stage alive; it has to be locked before use.
    std::weak_ptr<platform::EventDispatcher> stage_;
    platform::ListenerId moveListener_ = 0;
};
