/*
 * Shows pixels that are either given directly or made by a source on the first pixelData() call;
 * while source_ is set, pixels_ is null and the bounds come from the pending size. Replacing
 * pixels moves the watcher registration from the old data to the new. seenChangeCount_ records the
 * last change handled, so polling does not report again what pixelsChanged() already has.
 */
#include "platform/display/Bitmap.h"

namespace platform {

Bitmap::Bitmap(std::shared_ptr<PixelData> pixels, Smoothing smoothing) : smoothing_(smoothing) {
    // Watching comes before the move, which leaves the argument null.
    watch(pixels);
    pixels_ = std::move(pixels);
}

Bitmap::~Bitmap() {
    // The pixels may outlive this bitmap and were given a raw pointer to it.
    unwatch();
}

void Bitmap::watch(const std::shared_ptr<PixelData>& pixels) {
    if (!pixels) return;
    seenChangeCount_ = pixels->changeCount();
    pixels->addWatcher(this);
}

void Bitmap::unwatch() {
    if (pixels_) pixels_->removeWatcher(this);
}

const std::shared_ptr<PixelData>& Bitmap::pixelData() const {
    if (source_) {
        // Made once; the bounds were already of this size, so nothing else changes.
        PixelSource source = std::move(source_);
        // Cleared before the call, so a source that asks for pixelData() itself gets null instead
        // of running again. A source that gives null is not asked twice.
        source_ = nullptr;
        auto made = source();
        auto* self = const_cast<Bitmap*>(this);
        self->watch(made);
        pixels_ = std::move(made);
    }
    return pixels_;
}

void Bitmap::setPixelData(std::shared_ptr<PixelData> pixels) {
    bool wasPending = static_cast<bool>(source_);
    source_ = nullptr;
    if (pixels_ == pixels) {
        // Giving null while a source is pending matches the null pixels_, yet the bounds shrink
        // from the pending size to nothing.
        if (wasPending) invalidate(Invalidation::Content);
        return;
    }
    // unwatch() works on pixels_, so it has to run before the new pixels replace them.
    unwatch();
    watch(pixels);
    pixels_ = std::move(pixels);
    invalidate(Invalidation::Content);
}

void Bitmap::setPixelSource(int width, int height, PixelSource source) {
    unwatch();
    pixels_.reset();
    source_ = std::move(source);
    pendingWidth_ = width;
    pendingHeight_ = height;
    invalidate(Invalidation::Content);
}

void Bitmap::setSmoothing(Smoothing smoothing) {
    change(smoothing_, smoothing, Invalidation::Content);
}

Rect Bitmap::contentBounds() const {
    if (source_) {
        if (pendingWidth_ <= 0 || pendingHeight_ <= 0) return {};
        return {0, 0, static_cast<double>(pendingWidth_), static_cast<double>(pendingHeight_)};
    }
    if (!pixels_ || pixels_->isEmpty()) return {};
    return {0, 0, static_cast<double>(pixels_->width()), static_cast<double>(pixels_->height())};
}

bool Bitmap::hitContent(const Point& local) const {
    return contentBounds().contains(local);
}

void Bitmap::pixelsChanged() {
    seenChangeCount_ = pixels_ ? pixels_->changeCount() : 0;
    invalidate(Invalidation::Content);
}

bool Bitmap::pollContentChange() {
    // Catches a count that moved without a pixelsChanged() call; recording it makes the next poll
    // answer false.
    if (source_ || !pixels_ || pixels_->changeCount() == seenChangeCount_) return false;
    seenChangeCount_ = pixels_->changeCount();
    return true;
}

}  // namespace platform
