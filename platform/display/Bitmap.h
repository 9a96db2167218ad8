#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/pixels/PixelData.h"

namespace platform {

// A picture over shared pixel data, its top-left at the local origin. Several bitmaps may show
// the same pixels; changes made through PixelData::markDirty() mark the bitmap for the next frame.
class Bitmap : public DisplayObject, private PixelData::Watcher {
public:
    // Makes the pixels when they are first asked for; may give null.
    using PixelSource = std::function<std::shared_ptr<PixelData>()>;

    explicit Bitmap(std::shared_ptr<PixelData> pixels = nullptr,
                    Smoothing smoothing = Smoothing::Off);
    ~Bitmap() override;

    // The pixels; pixels of a source are made here, at the first call (the first paint).
    const std::shared_ptr<PixelData>& pixelData() const;
    void setPixelData(std::shared_ptr<PixelData> pixels);
    // Pixels of width x height made only when first needed: a picture that never shows (an icon
    // of a page not yet opened) costs nothing. Until then the bounds are of that size.
    void setPixelSource(int width, int height, PixelSource source);
    // Whether a source's pixels are still to be made.
    bool pixelsPending() const { return static_cast<bool>(source_); }
    Smoothing smoothing() const { return smoothing_; }
    void setSmoothing(Smoothing smoothing);

    Rect contentBounds() const override;

protected:
    bool hitContent(const Point& local) const override;
    bool pollContentChange() override;

private:
    void pixelsChanged() override;
    void watch(const std::shared_ptr<PixelData>& pixels);
    void unwatch();

    mutable std::shared_ptr<PixelData> pixels_;
    mutable PixelSource source_;
    int pendingWidth_ = 0;
    int pendingHeight_ = 0;
    Smoothing smoothing_;
    mutable std::uint64_t seenChangeCount_ = 0;
};

}  // namespace platform
