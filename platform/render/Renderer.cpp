#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Stage.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/TreePainter.h"

namespace platform {

namespace {

// Antialiased edges reach into the pixel beside a shape's bounds.
constexpr double kEdgeReach = 1;

// The damaged stage areas in whole frame pixels, merged into disjoint rectangles.
std::vector<PixelRect> framePixels(const std::vector<Rect>& areas, double pixelScale, int width,
                                   int height) {
    cairo_region_t* region = cairo_region_create();
    for (const Rect& area : areas) {
        if (area.isEmpty()) continue;
        double left = std::floor(area.x * pixelScale - kEdgeReach);
        double top = std::floor(area.y * pixelScale - kEdgeReach);
        double right = std::ceil(area.right() * pixelScale + kEdgeReach);
        double bottom = std::ceil(area.bottom() * pixelScale + kEdgeReach);
        left = std::max(left, 0.0), top = std::max(top, 0.0);
        right = std::min(right, static_cast<double>(width));
        bottom = std::min(bottom, static_cast<double>(height));
        if (!(right > left && bottom > top)) continue;
        cairo_rectangle_int_t pixels{static_cast<int>(left), static_cast<int>(top),
                                     static_cast<int>(right - left),
                                     static_cast<int>(bottom - top)};
        cairo_region_union_rectangle(region, &pixels);
    }
    std::vector<PixelRect> result;
    int count = cairo_region_num_rectangles(region);
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t pixels;
        cairo_region_get_rectangle(region, i, &pixels);
        result.push_back({pixels.x, pixels.y, pixels.width, pixels.height});
    }
    cairo_region_destroy(region);
    return result;
}

}  // namespace

bool Renderer::renderStage(Stage& stage, FrameSurface& frame, double pixelScale) {
    bool frameChanged = frame.serial() != frameSerial_ || pixelScale != frameScale_ ||
                        backgroundArgb_ != frameBackground_;
    if (!stage.needsRender() && !frameChanged) return false;
    paint(stage, frame, pixelScale, false);
    return true;
}

void Renderer::renderStageAlways(Stage& stage, FrameSurface& frame, double pixelScale) {
    stage.revalidate();
    paint(stage, frame, pixelScale, true);
}

void Renderer::paint(Stage& stage, FrameSurface& frame, double pixelScale, bool whole) {
    Stage::Damage damage = stage.takeDamage();
    whole = whole || damage.whole || frame.serial() != frameSerial_ || pixelScale != frameScale_ ||
            backgroundArgb_ != frameBackground_;
    frameSerial_ = frame.serial();
    frameScale_ = pixelScale;
    frameBackground_ = backgroundArgb_;
    if (whole)
        repainted_ = {{0, 0, frame.width(), frame.height()}};
    else
        repainted_ = framePixels(damage.areas, pixelScale, frame.width(), frame.height());

    if (whole) {
        paintArea(stage, frame.surface(), nullptr, pixelScale);
    } else {
        // Each damaged area is drawn in the frame across its whole width. Where an antialiased
        // outline is cut by the edge of the area drawn, cairo samples every pixel of the rows
        // the cut ends in differently, so a cut may only fall where the whole frame has one: at
        // its left and right edges. A cut at the top or bottom runs along a pixel row and
        // changes nothing. The rest of the rows comes out as it was.
        for (const PixelRect& area : repainted_) {
            const PixelRect rows{0, area.y, frame.width(), area.height};
            paintArea(stage, frame.surface(), &rows, pixelScale);
        }
    }
    cairo_surface_flush(frame.surface());
    stage.frameRendered();
    ++framesDrawn_;
}

void Renderer::paintArea(Stage& stage, cairo_surface_t* target, const PixelRect* rows,
                         double pixelScale) {
    cairo_t* cairo = cairo_create(target);
    if (rows != nullptr) {
        cairo_rectangle(cairo, rows->x, rows->y, rows->width, rows->height);
        cairo_clip(cairo);
    }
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
}

PixelRect Renderer::repaintedExtent() const {
    if (repainted_.empty()) return {};
    int left = repainted_.front().x, top = repainted_.front().y;
    int right = repainted_.front().right(), bottom = repainted_.front().bottom();
    for (const PixelRect& area : repainted_) {
        left = std::min(left, area.x);
        top = std::min(top, area.y);
        right = std::max(right, area.right());
        bottom = std::max(bottom, area.bottom());
    }
    return {left, top, right - left, bottom - top};
}

std::uint64_t Renderer::repaintedPixels() const {
    std::uint64_t total = 0;
    for (const PixelRect& area : repainted_)
        total += static_cast<std::uint64_t>(area.width) * static_cast<std::uint64_t>(area.height);
    return total;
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
