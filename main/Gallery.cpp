#include "main/Gallery.h"

#include <cmath>

#include "ui/BMUtils.h"

using platform::Bitmap;
using platform::PixelData;

std::shared_ptr<Bitmap> Gallery::cloneBitmap(const Bitmap& bitmap,
                                             const std::optional<platform::BlurFilter>& filter) {
    return BMUtils::cloneBitmap(bitmap, filter);
}

std::shared_ptr<Bitmap> Gallery::cutBitmap(const Bitmap& bitmap, double width, double height,
                                           const platform::Rect& rect,
                                           const platform::Point& dest) {
    return BMUtils::cutBitmap(bitmap, width, height, rect, dest);
}

std::shared_ptr<Bitmap> Gallery::resizeImage(platform::Container* loader, double width,
                                             Bitmap* bitmap) {
    if (loader) return BMUtils::resizeImage(*loader, width);
    if (bitmap) return BMUtils::resizeImage(*bitmap, width);
    return nullptr;
}

std::shared_ptr<PixelData> Gallery::rotateBitmapData(const PixelData& pixels, int degrees) {
    // Whole quarter turns clockwise, 0 to 3.
    int quarters = ((static_cast<int>(std::lround(degrees / 90.0)) % 4) + 4) % 4;
    bool swapped = quarters % 2 == 1;
    int width = swapped ? pixels.height() : pixels.width();
    int height = swapped ? pixels.width() : pixels.height();
    std::shared_ptr<PixelData> turned =
        PixelData::create(width, height, pixels.transparency(), 0xFFFFFFFF);

    // Turned about the origin (y points down, so positive turns are clockwise), then shifted
    // back into the picture. Exact quarter-turn values keep the nearest-pixel sampling exact.
    PixelData::DrawOptions options;
    switch (quarters) {
        case 1:
            cairo_matrix_init(&options.matrix, 0, 1, -1, 0, width, 0);
            break;
        case 2:
            cairo_matrix_init(&options.matrix, -1, 0, 0, -1, width, height);
            break;
        case 3:
            cairo_matrix_init(&options.matrix, 0, -1, 1, 0, 0, height);
            break;
        default:
            cairo_matrix_init_identity(&options.matrix);
            break;
    }
    options.smoothing = platform::Smoothing::Off;
    turned->draw(pixels, options);
    return turned;
}
