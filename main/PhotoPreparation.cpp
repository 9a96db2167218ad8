#include "main/PhotoPreparation.h"

#include <algorithm>
#include <cmath>

#include "main/Gallery.h"

std::shared_ptr<platform::PixelData> PhotoPreparation::prepare(const platform::PixelData& photo,
                                                               unsigned shorterSide) {
    if (photo.isEmpty() || shorterSide == 0) return nullptr;
    const double scale = static_cast<double>(shorterSide) / std::min(photo.width(), photo.height());
    const int width = std::max(1, static_cast<int>(std::lround(photo.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(photo.height() * scale)));
    auto scaled =
        platform::PixelData::create(width, height, platform::Transparency::Opaque, 0xFFFFFFFF);
    if (!scaled || scaled->isEmpty()) return nullptr;
    platform::PixelData::DrawOptions options;
    cairo_matrix_init_scale(&options.matrix, scale, scale);
    options.smoothing = platform::Smoothing::On;
    scaled->draw(photo, options);
    return Gallery::rotateBitmapData(*scaled, 90);
}
