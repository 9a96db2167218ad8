#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Shape.h"

// A row of page-indicator dots, one per page, the current page's dot in the accent colour.
class Dots : public platform::Container {
public:
    // Gap between two dots, and a dot's diameter, in pixels.
    static constexpr double DX = 12;
    static constexpr double RADIUS = 12;
    static constexpr std::uint32_t DOT_COLOR = 0xADAEAD;
    static constexpr std::uint32_t CURRENT_COLOR = 0xF15B29;

    // Adds n dots after the ones already there and selects step 0.
    void build(unsigned n);
    int step() const { return step_; }
    // Tints that dot; every other one shows its grey. A step outside the dots tints none.
    void setStep(int step);
    const std::vector<std::shared_ptr<platform::Shape>>& dots() const { return dots_; }

private:
    std::vector<std::shared_ptr<platform::Shape>> dots_;
    int step_ = 0;
};
