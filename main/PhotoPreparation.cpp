#include "main/PhotoPreparation.h"

#include <algorithm>
#include <cmath>

#include "main/Gallery.h"
#include "platform/pixels/Resample.h"

PhotoPreparation::Size PhotoPreparation::scaledSize(int width, int height, unsigned shorterSide) {
    if (width <= 0 || height <= 0 || shorterSide == 0) return {};
    const long long side = shorterSide;
    // Whole numbers, so that 4000 x 3000 gives 333 and not a rounding of 333.33.
    if (width >= height) return {static_cast<int>(width * side / height), static_cast<int>(side)};
    return {static_cast<int>(side), static_cast<int>(height * side / width)};
}

std::shared_ptr<platform::PixelData> PhotoPreparation::scale(const platform::PixelData& photo,
                                                             unsigned shorterSide, Size original) {
    if (photo.isEmpty()) return nullptr;
    const bool reduced = original.width > 0 && original.height > 0 &&
                         (original.width != photo.width() || original.height != photo.height());
    if (!reduced) original = {photo.width(), photo.height()};
    const Size size = scaledSize(original.width, original.height, shorterSide);
    if (size.width <= 0 || size.height <= 0) return nullptr;
    platform::PixelRect from = photo.rect();
    if (!reduced) {
        // One factor for both sides: the fraction the longer side drops is cut from the photo.
        const double factor = photo.width() >= photo.height()
                                  ? static_cast<double>(shorterSide) / photo.height()
                                  : static_cast<double>(shorterSide) / photo.width();
        from.width = std::min(photo.width(), static_cast<int>(std::lround(size.width / factor)));
        from.height = std::min(photo.height(), static_cast<int>(std::lround(size.height / factor)));
    }
    // A reduced photo is stretched over the whole size: the decoder's scale rounds each side up.
    auto scaled = platform::resample(photo, from, size.width, size.height);
    if (!scaled || scaled->isEmpty()) return nullptr;
    if (!photo.transparent()) return scaled;
    // The encoder takes no transparency: see-through parts go over white.
    auto opaque = platform::PixelData::create(size.width, size.height,
                                              platform::Transparency::Opaque, 0xFFFFFFFF);
    if (!opaque || opaque->isEmpty()) return nullptr;
    opaque->draw(*scaled);
    return opaque;
}

std::shared_ptr<platform::PixelData> PhotoPreparation::prepare(const platform::PixelData& photo,
                                                               unsigned shorterSide,
                                                               Size original) {
    const std::shared_ptr<platform::PixelData> scaled = scale(photo, shorterSide, original);
    if (!scaled) return nullptr;
    return Gallery::rotateBitmapData(*scaled, 90);
}
