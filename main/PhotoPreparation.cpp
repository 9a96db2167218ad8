#include "main/PhotoPreparation.h"

#include "main/Gallery.h"

PhotoPreparation::Size PhotoPreparation::scaledSize(int width, int height, unsigned shorterSide) {
    if (width <= 0 || height <= 0 || shorterSide == 0) return {};
    const long long side = shorterSide;
    // Whole numbers, so that 4000 x 3000 gives 333 and not a rounding of 333.33.
    if (width >= height) return {static_cast<int>(width * side / height), static_cast<int>(side)};
    return {static_cast<int>(side), static_cast<int>(height * side / width)};
}

std::shared_ptr<platform::PixelData> PhotoPreparation::scale(const platform::PixelData& photo,
                                                             unsigned shorterSide) {
    if (photo.isEmpty()) return nullptr;
    const Size size = scaledSize(photo.width(), photo.height(), shorterSide);
    if (size.width <= 0 || size.height <= 0) return nullptr;
    auto scaled = platform::PixelData::create(size.width, size.height,
                                              platform::Transparency::Opaque, 0xFFFFFFFF);
    if (!scaled || scaled->isEmpty()) return nullptr;
    const double factor = photo.width() >= photo.height()
                              ? static_cast<double>(shorterSide) / photo.height()
                              : static_cast<double>(shorterSide) / photo.width();
    platform::PixelData::DrawOptions options;
    cairo_matrix_init_scale(&options.matrix, factor, factor);
    options.smoothing = platform::Smoothing::On;
    scaled->draw(photo, options);
    return scaled;
}

std::shared_ptr<platform::PixelData> PhotoPreparation::prepare(const platform::PixelData& photo,
                                                               unsigned shorterSide) {
    const std::shared_ptr<platform::PixelData> scaled = scale(photo, shorterSide);
    if (!scaled) return nullptr;
    return Gallery::rotateBitmapData(*scaled, 90);
}
