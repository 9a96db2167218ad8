#include "platform/render/Renderer.h"

#include "platform/display/Stage.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/TreePainter.h"

namespace platform {

bool Renderer::renderStage(Stage& stage, FrameSurface& frame, double pixelScale) {
    if (!stage.needsRender()) return false;
    renderStageAlways(stage, frame, pixelScale);
    return true;
}

void Renderer::renderStageAlways(Stage& stage, FrameSurface& frame, double pixelScale) {
    cairo_t* cairo = cairo_create(frame.surface());
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cairo, ((backgroundArgb_ >> 16) & 0xFF) / 255.0,
                          ((backgroundArgb_ >> 8) & 0xFF) / 255.0, (backgroundArgb_ & 0xFF) / 255.0,
                          ((backgroundArgb_ >> 24) & 0xFF) / 255.0);
    cairo_paint(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    renderObject(cairo, stage, Matrix::scaling(pixelScale, pixelScale));
    cairo_scale(cairo, pixelScale, pixelScale);
    stage.overlays().paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(frame.surface());
    stage.frameRendered();
    ++framesDrawn_;
}

void Renderer::renderObject(cairo_t* cairo, const DisplayObject& object, const Matrix& matrix,
                            const ColorTransform* colorTransform, const Rect* clip,
                            Smoothing smoothing) {
    cairo_save(cairo);
    cairo_matrix_t current;
    cairo_get_matrix(cairo, &current);
    Matrix base =
        matrix.concat({current.xx, current.yx, current.xy, current.yy, current.x0, current.y0});
    if (clip) {
        cairo_rectangle(cairo, clip->x, clip->y, clip->width, clip->height);
        cairo_clip(cairo);
    }
    TreePainter(cairo, smoothing)
        .paintContents(object, base, colorTransform ? *colorTransform : ColorTransform{});
    cairo_restore(cairo);
}

}  // namespace platform
