#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/pixels/PixelData.h"

namespace platform {

// A picture over shared pixel data, its top-left at the local origin. Several bitmaps may show
// the same pixels; changes made through PixelData::markDirty() are picked up at the next frame.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<PixelData> pixels = nullptr,
                    Smoothing smoothing = Smoothing::Off);

    const std::shared_ptr<PixelData>& pixelData() const { return pixels_; }
    void setPixelData(std::shared_ptr<PixelData> pixels);
    Smoothing smoothing() const { return smoothing_; }
    void setSmoothing(Smoothing smoothing);

    Rect contentBounds() const override;

protected:
    bool hitContent(const Point& local) const override;
    bool pollContentChange() override;

private:
    std::shared_ptr<PixelData> pixels_;
    Smoothing smoothing_;
    std::uint64_t seenChangeCount_ = 0;
};

}  // namespace platform
