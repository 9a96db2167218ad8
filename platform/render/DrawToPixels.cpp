/*
 * Draws a display object into pixel data through a temporary cairo context on its surface, and
 * does nothing when the pixels are empty or have no surface.
 */
#include "platform/render/DrawToPixels.h"

#include <cairo.h>

#include "platform/render/Renderer.h"

namespace platform {

void drawToPixels(PixelData& pixels, const DisplayObject& object, const Matrix& matrix,
                  const ColorTransform* colorTransform, const Rect* clip, Smoothing smoothing) {
    if (pixels.isEmpty()) return;
    cairo_surface_t* target = pixels.surface();
    if (target == nullptr) return;
    cairo_t* cairo = cairo_create(target);
    Renderer::renderObject(cairo, object, matrix, colorTransform, clip, smoothing);
    cairo_destroy(cairo);
    cairo_surface_flush(target);
    pixels.markDirty();
}

}  // namespace platform
