#include "platform/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "platform/display/Stage.h"
#include "platform/render/FrameSurface.h"
#include "platform/render/SafeCuts.h"
#include "platform/render/TreePainter.h"

namespace platform {

namespace {

// Antialiased edges reach into the pixel beside a shape's bounds.
constexpr double kEdgeReach = 1;

// The region's rectangles; the region is destroyed.
std::vector<PixelRect> regionAreas(cairo_region_t* region) {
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

// Disjoint rectangles covering the areas; one area is its own.
std::vector<PixelRect> mergedAreas(const std::vector<PixelRect>& areas) {
    if (areas.size() <= 1) return areas;
    cairo_region_t* region = cairo_region_create();
    for (const PixelRect& area : areas) {
        cairo_rectangle_int_t pixels{area.x, area.y, area.width, area.height};
        cairo_region_union_rectangle(region, &pixels);
    }
    return regionAreas(region);
}

std::int64_t pixelCount(const PixelRect& area) {
    return static_cast<std::int64_t>(area.width) * area.height;
}

// Overlapping areas become their extent when it is at most twice what they cover together (an
// object's old and new place, as a spinner turns): one pass over the tree costs more than the
// pixels it adds, and the bands a union would make need a pass each.
void joinOverlapping(std::vector<PixelRect>& areas) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < areas.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < areas.size() && !joined; ++j) {
                const PixelRect& a = areas[i];
                const PixelRect& b = areas[j];
                const PixelRect overlap = a.intersection(b);
                if (overlap.isEmpty()) continue;
                const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
                const PixelRect extent{left, top, std::max(a.right(), b.right()) - left,
                                       std::max(a.bottom(), b.bottom()) - top};
                const std::int64_t covered = pixelCount(a) + pixelCount(b) - pixelCount(overlap);
                if (pixelCount(extent) > 2 * covered) continue;
                areas[i] = extent;
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
        }
    }
}

// The damaged stage areas and device areas in whole frame pixels, merged into disjoint
// rectangles.
std::vector<PixelRect> framePixels(const std::vector<Rect>& areas, double pixelScale,
                                   const std::vector<Rect>& deviceAreas, int width, int height) {
    std::vector<PixelRect> pixels;
    auto add = [&](const Rect& area, double scale) {
        if (area.isEmpty()) return;
        double left = std::floor(area.x * scale - kEdgeReach);
        double top = std::floor(area.y * scale - kEdgeReach);
        double right = std::ceil(area.right() * scale + kEdgeReach);
        double bottom = std::ceil(area.bottom() * scale + kEdgeReach);
        left = std::max(left, 0.0), top = std::max(top, 0.0);
        right = std::min(right, static_cast<double>(width));
        bottom = std::min(bottom, static_cast<double>(height));
        if (!(right > left && bottom > top)) return;
        pixels.push_back({static_cast<int>(left), static_cast<int>(top),
                          static_cast<int>(right - left), static_cast<int>(bottom - top)});
    };
    for (const Rect& area : areas)
        add(area, pixelScale);
    for (const Rect& area : deviceAreas)
        add(area, 1);
    joinOverlapping(pixels);
    return mergedAreas(pixels);
}

}  // namespace

bool Renderer::renderStage(Stage& stage, FrameSurface& frame, double pixelScale) {
    bool frameChanged = frame.serial() != frameSerial_ || pixelScale != frameScale_ ||
                        backgroundArgb_ != frameBackground_;
    if (!stage.needsRender() && !frameChanged && snapped_.empty()) return false;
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
    std::vector<PixelRect> areas;
    if (!whole)
        areas = framePixels(damage.areas, pixelScale, snapped_, frame.width(), frame.height());
    // Frames are counted for every renderer together: a bitmap keeps the frame it was last
    // placed in, whichever renderer drew it.
    static std::atomic<std::uint64_t> frames{0};
    TreePainter::MotionSnap motion{++frames, {}};

    if (whole) {
        paintArea(stage, frame.surface(), nullptr, pixelScale, motion);
        repainted_ = {{0, 0, frame.width(), frame.height()}};
    } else {
        // Each damaged area is drawn grown sideways where its sides would cut an antialiased
        // outline (see SafeCuts), so the frame comes out as a whole repaint would draw it. A
        // cut at the top or bottom runs along a pixel row and changes nothing. Each pixel is
        // painted once, and what is painted is what is reported.
        for (PixelRect& area : areas)
            area = safelyCutArea(stage, area, pixelScale, frame.width());
        repainted_ = mergedAreas(areas);
        for (const PixelRect& area : repainted_)
            paintArea(stage, frame.surface(), &area, pixelScale, motion);
    }
    snapped_ = std::move(motion.snapped);
    cairo_surface_flush(frame.surface());
    stage.frameRendered();
    ++framesDrawn_;
}

void Renderer::paintArea(Stage& stage, cairo_surface_t* target, const PixelRect* area,
                         double pixelScale, TreePainter::MotionSnap& motion) {
    cairo_t* cairo = cairo_create(target);
    if (area != nullptr) {
        cairo_rectangle(cairo, area->x, area->y, area->width, area->height);
        cairo_clip(cairo);
    }
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cairo, ((backgroundArgb_ >> 16) & 0xFF) / 255.0,
                          ((backgroundArgb_ >> 8) & 0xFF) / 255.0, (backgroundArgb_ & 0xFF) / 255.0,
                          ((backgroundArgb_ >> 24) & 0xFF) / 255.0);
    cairo_paint(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    cairo_save(cairo);
    TreePainter(cairo, Smoothing::Off, &motion)
        .paintContents(stage, Matrix::scaling(pixelScale, pixelScale), ColorTransform{});
    cairo_restore(cairo);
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
