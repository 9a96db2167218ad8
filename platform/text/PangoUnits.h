#pragma once

#include <pango/pango.h>

#include <climits>
#include <cmath>

namespace platform::text {

// Measuring and painting share one resolution at which a point is a pixel, so pango's units
// (1024ths of a point) are 1024ths of a design unit.
struct PangoUnits {
    static constexpr double RESOLUTION_DPI = 72;
    static constexpr double MAX_PIXELS = INT_MAX / PANGO_SCALE - 1;

    // Out-of-range values are clamped and NaN is 0, so no setting can overflow pango's ints.
    static int fromPixels(double pixels) {
        if (std::isnan(pixels)) return 0;
        const double clamped = std::fmax(-MAX_PIXELS, std::fmin(MAX_PIXELS, pixels));
        return static_cast<int>(std::lround(clamped * PANGO_SCALE));
    }
    static double toPixels(int units) { return static_cast<double>(units) / PANGO_SCALE; }
};

}  // namespace platform::text
