/*
 * Draws a row of equal circles and marks one with a colour transform over its fill, so changing
 * the step redraws nothing.
 */
#include "main/lx/Dots.h"

#include "platform/display/Tint.h"

void Dots::build(unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        auto dot = std::make_shared<platform::Shape>();
        dot->beginFill(DOT_COLOR, 1);
        dot->drawCircle(RADIUS / 2, RADIUS / 2, RADIUS / 2);
        dot->endFill();
        // Counts the dots already there, so a second build continues the row: 0, 24, 48.
        dot->setX(static_cast<double>(dots_.size()) * (RADIUS + DX));
        addChild(dot);
        dots_.push_back(dot);
    }
    setStep(0);
}

void Dots::setStep(int step) {
    step_ = step;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        bool current = static_cast<int>(i) == step;
        dots_[i]->setColorTransform(current ? platform::tint(CURRENT_COLOR, 1)
                                            : platform::ColorTransform{});
    }
}
