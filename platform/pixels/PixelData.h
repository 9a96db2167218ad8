#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/pixels/BlurFilter.h"
#include "platform/pixels/ColorTransform.h"
#include "platform/pixels/PixelRect.h"

namespace platform {

enum class Transparency { Opaque, Transparent };
enum class Smoothing { Off, On };

// An ARGB picture held in a cairo ARGB32 image surface (premultiplied inside). The API speaks
// unpremultiplied 0xAARRGGBB. Opaque pixel data keeps every alpha at 255: what is written into
// it loses its transparency. Drawing a display object into pixel data belongs to the renderer,
// which paints on surface() and calls markDirty() afterwards.
//
// A clone shares its pixels with the original until either writes: every write, surface() and
// the writable data() included, first gives the writer pixels of its own. Reading, from any
// thread, goes through readSurface() and the const data(). A picture is used by one thread at a
// time; its clones may live on other threads.
//
// Pixel data made with a size below 1 (or a failed decode, or a disposed one) is empty: width
// and height 0, a null surface, and every operation on it does nothing.
class PixelData {
public:
    // Told at every change of the pixels (markDirty, dispose): a bitmap showing the picture marks
    // itself for the next frame instead of every frame searching the tree. Watchers come and go
    // on the thread that shows the picture, which is also the one writing it.
    class Watcher {
    public:
        virtual void pixelsChanged() = 0;

    protected:
        ~Watcher() = default;
    };

    static std::shared_ptr<PixelData> create(int width, int height,
                                             Transparency transparency = Transparency::Transparent,
                                             std::uint32_t fillArgb = 0);
    // Takes over a cairo ARGB32 image surface (one reference). Null for anything else.
    static std::shared_ptr<PixelData> adopt(cairo_surface_t* surface,
                                            Transparency transparency = Transparency::Transparent);

    PixelData(const PixelData&) = delete;
    PixelData& operator=(const PixelData&) = delete;
    ~PixelData();

    int width() const { return width_; }
    int height() const { return height_; }
    PixelRect rect() const { return {0, 0, width_, height_}; }
    bool transparent() const { return transparency_ == Transparency::Transparent; }
    Transparency transparency() const { return transparency_; }
    bool isEmpty() const { return surface_ == nullptr; }
    // For painting on: the pixels become this picture's own first.
    cairo_surface_t* surface();
    // For painting from (the surface may be shared with clones: never paint on it).
    cairo_surface_t* readSurface() const { return surface_; }

    // Raw premultiplied rows, native-endian 32-bit words; stride in bytes. The writable rows are
    // this picture's own.
    std::uint8_t* data();
    const std::uint8_t* data() const;
    int stride() const;
    // Whether a clone still shares these pixels (tests and tools).
    bool sharesPixels() const;

    // Call after painting on surface() or writing data() directly. Bumps changeCount(), which a
    // bitmap compares to know when its cached drawing is stale.
    void markDirty();
    std::uint64_t changeCount() const { return changeCount_; }
    void addWatcher(Watcher* watcher);
    void removeWatcher(Watcher* watcher);

    // Cheap: the copy shares the pixels until one of the two writes.
    std::shared_ptr<PixelData> clone() const;
    // Lets go of the pixels at once (freed unless a clone still shares them); the object becomes
    // empty, its clones stay as they are.
    void dispose();

    // Outside the picture: getPixel gives 0 and setPixel does nothing.
    std::uint32_t getPixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);
    // Replaces (does not blend) the pixels of rect, clipped to the picture.
    void fillRect(const PixelRect& rect, std::uint32_t argb);
    // Copies source's rect so its top-left lands at (destX, destY), alpha included and without
    // blending; parts outside either picture are skipped. The source may be this object.
    void copyPixels(const PixelData& source, const PixelRect& sourceRect, int destX, int destY);

    struct DrawOptions {
        cairo_matrix_t matrix{1, 0, 0, 1, 0, 0};
        std::optional<ColorTransform> colorTransform;
        std::optional<PixelRect> clip;
        Smoothing smoothing = Smoothing::Off;
    };
    // Paints source over this picture through the options' matrix (source to this), tint and clip.
    void draw(const PixelData& source, const DrawOptions& options);
    void draw(const PixelData& source) { draw(source, DrawOptions{}); }

    // Blurs source's rect into this picture at (destX, destY). The source may be this object.
    void applyFilter(const PixelData& source, const PixelRect& sourceRect, int destX, int destY,
                     const BlurFilter& filter);
    void applyFilter(const BlurFilter& filter) { applyFilter(*this, rect(), 0, 0, filter); }

    // A copy turned clockwise by 0, 90, 180 or 270 degrees (other values are rounded to the
    // nearest quarter turn), with the mirror first when asked.
    enum class Mirror { None, Horizontal };
    std::shared_ptr<PixelData> rotated(int degrees, Mirror mirror = Mirror::None) const;

private:
    struct Buffer;

    PixelData(cairo_surface_t* surface, Transparency transparency);
    PixelData(Buffer* shared, Transparency transparency);
    // Before any write: copies the pixels when a clone shares them.
    void detach();
    void changed();

    Buffer* buffer_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Transparency transparency_ = Transparency::Transparent;
    std::uint64_t changeCount_ = 0;
    std::vector<Watcher*> watchers_;
};

}  // namespace platform
