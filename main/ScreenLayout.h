#pragma once

// Every screen is drawn for a portrait design DESIGN_WIDTH units wide; one scale fits it to the
// screen's width in pixels.
struct ScreenLayout {
    static constexpr double DESIGN_WIDTH = 640;

    // Pixels per design unit; 0 for a window not sized yet (width 0).
    static double scaleFor(double width) { return width > 0 ? width / DESIGN_WIDTH : 0; }
    // A length in pixels in design units at that scale; 0 while the scale is 0.
    static double toUnits(double pixels, double scale) { return scale > 0 ? pixels / scale : 0; }
};
