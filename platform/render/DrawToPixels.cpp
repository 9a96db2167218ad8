#include "platform/render/DrawToPixels.h"

#include <cairo.h>

#include "platform/render/Renderer.h"

namespace platform {

void drawToPixels(PixelData& pixels, const DisplayObject& object, const Matrix& matrix,
                  const ColorTransform* colorTransform, const Rect* clip, Smoothing smoothing) {
    if (pixels.isEmpty()) return;
    cairo_t* cairo = cairo_create(pixels.surface());
    Renderer::renderObject(cairo, object, matrix, colorTransform, clip, smoothing);
    cairo_destroy(cairo);
    cairo_surface_flush(pixels.surface());
    pixels.markDirty();
}

}  // namespace platform
