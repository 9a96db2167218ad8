#pragma once

#include "platform/pixels/PixelRect.h"

namespace platform {

class Stage;

// Where a repaint may end at the side. Cairo clips an antialiased outline (a curve, a slanted
// edge, a stroke, a clip path) at the edge of the area drawn, and the cut changes how it samples
// every pixel of the rows the cut ends in, by more than a rounding. Boxes at axis-aligned
// placements, pictures and glyphs come out the same however they are cut.
//
// The area grown sideways until neither side cuts through such an outline; the whole rows when
// it cannot tell (overlays) or the area would grow past most of the width.
PixelRect safelyCutArea(const Stage& stage, PixelRect area, double pixelScale, int frameWidth);

}  // namespace platform
