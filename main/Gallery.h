#pragma once

#include <memory>
#include <optional>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Geometry.h"
#include "platform/pixels/BlurFilter.h"
#include "platform/pixels/PixelData.h"

// The gallery list's static picture operations, which screens call directly. The first three
// are the toolkit's own; the quarter turn serves the camera pictures of the photo search.
class Gallery {
public:
    static std::shared_ptr<platform::Bitmap> cloneBitmap(
        const platform::Bitmap& bitmap, const std::optional<platform::BlurFilter>& filter = {});
    static std::shared_ptr<platform::Bitmap> cutBitmap(const platform::Bitmap& bitmap, double width,
                                                       double height, const platform::Rect& rect,
                                                       const platform::Point& dest = {});
    // The loader's picture resampled to the width when a loader is given, else the bitmap's;
    // null when there is neither.
    static std::shared_ptr<platform::Bitmap> resizeImage(platform::Container* loader, double width,
                                                         platform::Bitmap* bitmap = nullptr);
    // A copy turned clockwise by degrees, with width and height swapped for a quarter turn; it
    // keeps the source's transparency and starts opaque white. Negative turns count
    // anticlockwise, and a turn between quarters goes to the nearest quarter.
    static std::shared_ptr<platform::PixelData> rotateBitmapData(const platform::PixelData& pixels,
                                                                 int degrees);
};
