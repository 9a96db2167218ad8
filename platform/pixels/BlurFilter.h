#pragma once

namespace platform {

// A separable blur. Box: `passes` box blurs of width blurX by blurY pixels (three passes come
// close to a Gaussian). Gaussian: a true Gaussian kernel with sigma blurX / 2 and blurY / 2.
// A size of 1 or less on an axis leaves that axis alone.
struct BlurFilter {
    enum class Kind { Box, Gaussian };

    double blurX = 4;
    double blurY = 4;
    int passes = 1;
    Kind kind = Kind::Box;

    static BlurFilter box(double x, double y, int passes = 1) { return {x, y, passes, Kind::Box}; }
    static BlurFilter gaussian(double x, double y) { return {x, y, 1, Kind::Gaussian}; }
};

}  // namespace platform
