#include "platform/display/Bitmap.h"

namespace platform {

Bitmap::Bitmap(std::shared_ptr<PixelData> pixels, Smoothing smoothing)
    : pixels_(std::move(pixels)), smoothing_(smoothing) {
    if (pixels_) seenChangeCount_ = pixels_->changeCount();
}

void Bitmap::setPixelData(std::shared_ptr<PixelData> pixels) {
    if (change(pixels_, std::move(pixels), Invalidation::Content) && pixels_)
        seenChangeCount_ = pixels_->changeCount();
}

void Bitmap::setSmoothing(Smoothing smoothing) {
    change(smoothing_, smoothing, Invalidation::Content);
}

Rect Bitmap::contentBounds() const {
    if (!pixels_ || pixels_->isEmpty()) return {};
    return {0, 0, static_cast<double>(pixels_->width()), static_cast<double>(pixels_->height())};
}

bool Bitmap::hitContent(const Point& local) const {
    return contentBounds().contains(local);
}

bool Bitmap::pollContentChange() {
    if (!pixels_ || pixels_->changeCount() == seenChangeCount_) return false;
    seenChangeCount_ = pixels_->changeCount();
    return true;
}

}  // namespace platform
