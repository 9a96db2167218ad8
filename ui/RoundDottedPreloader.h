#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/design/DesignBound.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Timer.h"

// A loading spinner: twelve dots on a ring lit one after another, each fading back over 0.8 s,
// with a percentage label that counts up at random. The number shows that something is going
// on; it follows no real progress.
class RoundDottedPreloader : public platform::Container, public platform::DesignBound {
public:
    static constexpr unsigned POINTS_NUM = 12;
    static constexpr unsigned RADIUS = 62;
    static constexpr unsigned POINT_RADIUS = 6;
    static constexpr std::uint32_t NORMAL_COLOR = 0x100603;
    static constexpr std::uint32_t HIGHLIGHT_COLOR = 0xF15B29;
    static constexpr double COLORING_TIME = 0.8;
    static constexpr double TIMER_DELAY = 0.1;

    RoundDottedPreloader();
    ~RoundDottedPreloader() override;
    void onDesignBuilt() override;

    // Stopped, showing 0 %; the lit dots fade on.
    void reset();
    // Starts after delay seconds; a launch still pending is replaced.
    void launch(double delay = 0);
    // Stops after delay seconds; a dismiss still pending is replaced.
    void dismiss(double delay = 0);

    int percentage() const { return percentage_; }
    int litDot() const { return litDot_; }
    bool running() const { return timer_->running(); }
    const std::array<std::shared_ptr<platform::Shape>, POINTS_NUM>& dots() const { return dots_; }

    std::shared_ptr<platform::DisplayObject> label_mc;

private:
    void tick();
    void showPercentage();
    void later(platform::TaskId& task, double delay, std::function<void()> step);

    std::array<std::shared_ptr<platform::Shape>, POINTS_NUM> dots_;
    std::shared_ptr<platform::Clip> labelClip_;
    std::shared_ptr<platform::TextField> labelText_;
    std::shared_ptr<platform::Timer> timer_;
    platform::ListenerId tickListener_ = 0;
    platform::TaskId launchTask_ = 0;
    platform::TaskId dismissTask_ = 0;
    int percentage_ = 0;
    int litDot_ = -1;
};
