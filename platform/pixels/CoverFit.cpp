/*
 * Scales a picture to cover a frame and cuts it, in a single cairo drawing onto a new opaque white
 * picture. The fitting code works out the output size and a matrix from source pixels to output
 * pixels, and a shared helper does the painting. The source is read through a temporary surface
 * made for that one call.
 */
#include "platform/pixels/CoverFit.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A cairo surface of its own over the source's rows: cairo keeps per-surface state while it
// paints from one, so threads sharing the pixels must not share the surface.
cairo_surface_t* readOnlyView(const PixelData& source) {
    // Only read from: cairo's API has no const rows.
    auto* rows = const_cast<std::uint8_t*>(source.data());
    // The view borrows the rows and does not own them, so `source` must outlive it; drawn() ends
    // the view before it returns.
    return cairo_image_surface_create_for_data(rows, CAIRO_FORMAT_ARGB32, source.width(),
                                               source.height(), source.stride());
}

std::shared_ptr<PixelData> drawn(const PixelData& source, int width, int height,
                                 const cairo_matrix_t& matrix) {
    auto result = PixelData::create(width, height, Transparency::Opaque, 0xFFFFFFFF);
    if (result->isEmpty() || source.isEmpty()) return result;
    cairo_surface_t* view = readOnlyView(source);
    cairo_t* cairo = cairo_create(result->surface());
    // The matrix has to be set before the source, because cairo ties a source to the
    // transformation in force when it is set.
    cairo_set_matrix(cairo, &matrix);
    cairo_set_source_surface(cairo, view, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_finish(view);
    cairo_surface_destroy(view);
    result->markDirty();
    return result;
}

}  // namespace

// A window fit needs no new picture when the width matches and the height suffices: 100 x 80 in a
// 100 x 60 frame is left as it is.
bool coverFitScales(int width, int height, const CoverFit& fit) {
    return fit.cut == CoverFit::Cut::Band || width != fit.frameWidth || height < fit.frameHeight;
}

std::shared_ptr<PixelData> coverFit(const PixelData& source, const CoverFit& fit) {
    const bool empty = source.isEmpty();
    // A side of 1 stands in for an empty source so the divisions below stay defined.
    const double width = empty ? 1 : source.width();
    const double height = empty ? 1 : source.height();
    const double frameWidth = fit.frameWidth;
    const double frameHeight = fit.frameHeight;

    if (fit.cut == CoverFit::Cut::Band) {
        // A 400 x 200 source in a 100 x 100 frame starts at scale 0.25, which is only 50 high, so
        // it takes 0.5 and gives a band of 200 x 100.
        double scale = frameWidth / width;
        if (height * scale < frameHeight) scale = frameHeight / height;
        const int scaledWidth = std::max(1, static_cast<int>(width * scale));
        const int scaledHeight = std::max(1, static_cast<int>(height * scale));
        const int band = std::max(1, std::min(static_cast<int>(frameHeight), scaledHeight));
        int top = 0;
        if (fit.align == CoverFit::Align::Bottom) top = scaledHeight - band;
        if (fit.align == CoverFit::Align::Middle) top = (scaledHeight - band) / 2;
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, scale, 0, 0, scale, 0, -top);
        if (empty) return PixelData::create(scaledWidth, band, Transparency::Opaque, 0xFFFFFFFF);
        return drawn(source, scaledWidth, band, matrix);
    }

    if (empty || !coverFitScales(source.width(), source.height(), fit)) return nullptr;
    // A 300 x 200 source in a 100 x 100 frame would be about 67 high at a third, so the scale
    // becomes 0.5. The 150 x 100 result then loses 25 pixels on each side.
    double scale = width != frameWidth ? frameWidth / width : 1;
    if (height * scale < frameHeight) scale = frameHeight / height;
    // Resampled at the new size and cut to the window in one drawing: the same pixels as
    // resizing first and cutting after, without the intermediate picture.
    const double resizedWidth = std::floor(width * scale + 1e-9);
    const double resizedHeight = std::floor(height * scale + 1e-9);
    const double sourceY = fit.align == CoverFit::Align::Bottom ? resizedHeight - frameHeight
                           : fit.align == CoverFit::Align::Top  ? 0
                                                                : (resizedHeight - frameHeight) / 2;
    const double sourceX = (resizedWidth - frameWidth) / 2;
    cairo_matrix_t matrix;
    // The factors come from the rounded-down sizes, so they can differ slightly between the axes.
    cairo_matrix_init(&matrix, resizedWidth / width, 0, 0, resizedHeight / height, -sourceX,
                      -sourceY);
    return drawn(source, static_cast<int>(std::ceil(frameWidth)),
                 static_cast<int>(std::ceil(frameHeight)), matrix);
}

}  // namespace platform
