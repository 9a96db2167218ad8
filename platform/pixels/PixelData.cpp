/*
 * Holds a picture as a cairo ARGB32 surface with premultiplied alpha and provides pixel access,
 * fills, copies, drawing, blurring and rotation. Clones share one counted Buffer until one of them
 * is written to: each writing path goes through detach, which gives the writer its own copy first.
 * If that copy cannot be allocated the picture becomes empty, so writers test for emptiness again
 * after detaching. Writes end in markDirty, which tells cairo about the new pixels, raises the
 * change count and notifies the watchers. Colours enter and leave as plain ARGB and are converted
 * at the edge.
 */
#include "platform/pixels/PixelData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/pixels/PixelFilters.h"
#include "platform/pixels/PixelFormat.h"

namespace platform {

// One cairo surface and the pictures holding it. The count is ours, not cairo's: cairo's also
// counts patterns that paint from the surface, and a writer must see the other holders' reads
// finished (acquire) before it writes in place.
struct PixelData::Buffer {
    explicit Buffer(cairo_surface_t* held) : surface(held) {}
    ~Buffer() { cairo_surface_destroy(surface); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // Relaxed is enough because a new holder is made from a picture that already holds the buffer,
    // so the count cannot reach zero meanwhile.
    void hold() { holders.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        // The release half publishes this holder's accesses and the acquire half lets the last
        // holder see all of them before it destroys the surface.
        if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    bool shared() const { return holders.load(std::memory_order_acquire) > 1; }

    cairo_surface_t* surface;
    // Starts at 1 for the picture that creates the buffer, so only the sharing constructor calls
    // hold().
    std::atomic<int> holders{1};
};

namespace {

std::uint32_t* rowOf(PixelData& pixels, int y) {
    return reinterpret_cast<std::uint32_t*>(pixels.data() +
                                            static_cast<std::ptrdiff_t>(y) * pixels.stride());
}

const std::uint32_t* rowOf(const PixelData& pixels, int y) {
    return reinterpret_cast<const std::uint32_t*>(pixels.data() +
                                                  static_cast<std::ptrdiff_t>(y) * pixels.stride());
}

}  // namespace

// Does not return null: a size of zero or less, or a failed allocation, gives an empty picture, so
// callers test isEmpty().
std::shared_ptr<PixelData> PixelData::create(int width, int height, Transparency transparency,
                                             std::uint32_t fillArgb) {
    cairo_surface_t* surface = nullptr;
    if (width > 0 && height > 0) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
    }
    std::shared_ptr<PixelData> pixels(new PixelData(surface, transparency));
    // A new surface is already transparent black.
    const bool clear = premultiply(pixels->transparent() ? fillArgb : fillArgb | 0xFF000000u) == 0;
    // A transparent picture filled with 0x00FFFFFF premultiplies to 0 and needs no fill. An opaque
    // one filled with 0 becomes 0xFF000000, so it does.
    if (!pixels->isEmpty() && !clear) pixels->fillRect(pixels->rect(), fillArgb);
    return pixels;
}

// Takes over the caller's reference in every case: a surface that is refused is destroyed here, so
// the caller must not destroy it again.
std::shared_ptr<PixelData> PixelData::adopt(cairo_surface_t* surface, Transparency transparency) {
    if (surface == nullptr) return nullptr;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::shared_ptr<PixelData>(new PixelData(surface, transparency));
}

PixelData::PixelData(cairo_surface_t* surface, Transparency transparency)
    : buffer_(surface != nullptr ? new Buffer(surface) : nullptr),
      surface_(surface),
      transparency_(transparency) {
    if (surface_ != nullptr) {
        width_ = cairo_image_surface_get_width(surface_);
        height_ = cairo_image_surface_get_height(surface_);
    }
}

// Makes a further holder of an existing buffer, which must not be null. Watchers and the change
// count are not passed on.
PixelData::PixelData(Buffer* shared, Transparency transparency)
    : buffer_(shared), surface_(shared->surface), transparency_(transparency) {
    buffer_->hold();
    width_ = cairo_image_surface_get_width(surface_);
    height_ = cairo_image_surface_get_height(surface_);
}

PixelData::~PixelData() {
    dispose();
}

// Makes the pixels private before a write. Nothing is copied when this picture is the only holder.
// Afterwards surface_ may be a different surface or null, so row pointers must be fetched after
// this call, not before.
void PixelData::detach() {
    if (buffer_ == nullptr || !buffer_->shared()) return;
    cairo_surface_t* own = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(own) != CAIRO_STATUS_SUCCESS) {
        // Out of memory: writing on shared pixels would change the clones, so this one empties.
        cairo_surface_destroy(own);
        // This releases the shared buffer, leaves the clones untouched and notifies the watchers.
        dispose();
        return;
    }
    // The cast selects the const data(); the other overload calls detach() and would recurse
    // without end.
    const std::uint8_t* from = static_cast<const PixelData&>(*this).data();
    const int fromStride = stride();
    std::uint8_t* to = cairo_image_surface_get_data(own);
    const int toStride = cairo_image_surface_get_stride(own);
    const auto rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
    for (int y = 0; y < height_; ++y)
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * toStride,
                    from + static_cast<std::ptrdiff_t>(y) * fromStride, rowBytes);
    cairo_surface_mark_dirty(own);
    // Released only after the copy, since the other holders may have gone in the meantime and this
    // may then free the old surface.
    buffer_->release();
    buffer_ = new Buffer(own);
    surface_ = own;
}

// Gives a surface that may be drawn on. The pointer is good for writing only until the next
// clone(): from then on the buffer is shared, and writing through the old pointer would change the
// clone too. Callers report their drawing with markDirty().
cairo_surface_t* PixelData::surface() {
    detach();
    return surface_;
}

std::uint8_t* PixelData::data() {
    detach();
    if (surface_ == nullptr) return nullptr;
    // Finishes any drawing cairo still has pending, so that direct access sees it. Whoever writes
    // through the pointer has to call markDirty() afterwards.
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

// Does not detach, so reading a clone leaves the pixels shared.
const std::uint8_t* PixelData::data() const {
    if (surface_ == nullptr) return nullptr;
    return cairo_image_surface_get_data(surface_);
}

bool PixelData::sharesPixels() const {
    return buffer_ != nullptr && buffer_->shared();
}

int PixelData::stride() const {
    return surface_ == nullptr ? 0 : cairo_image_surface_get_stride(surface_);
}

void PixelData::markDirty() {
    if (surface_ == nullptr) return;
    cairo_surface_mark_dirty(surface_);
    changed();
}

void PixelData::changed() {
    ++changeCount_;
    // By index: telling one may add another (a bitmap made in a listener).
    for (std::size_t i = 0; i < watchers_.size(); ++i)
        watchers_[i]->pixelsChanged();
}

// The pointer is not owned. A watcher added twice is told twice, and removeWatcher takes out one
// entry per call.
void PixelData::addWatcher(Watcher* watcher) {
    watchers_.push_back(watcher);
}

void PixelData::removeWatcher(Watcher* watcher) {
    auto found = std::find(watchers_.begin(), watchers_.end(), watcher);
    if (found != watchers_.end()) watchers_.erase(found);
}

// Copies no pixels; the first of the two pictures to be written to pays for the copy in detach().
std::shared_ptr<PixelData> PixelData::clone() const {
    if (buffer_ == nullptr) return create(0, 0, transparency_);
    return std::shared_ptr<PixelData>(new PixelData(buffer_, transparency_));
}

// Can be called repeatedly, as the second call finds no buffer. It also runs from the destructor,
// so watchers still registered are told then.
void PixelData::dispose() {
    if (buffer_ == nullptr) return;
    buffer_->release();
    buffer_ = nullptr;
    surface_ = nullptr;
    width_ = 0;
    height_ = 0;
    // Comes last so that watchers already see an empty picture.
    changed();
}

std::uint32_t PixelData::getPixel(int x, int y) const {
    if (!rect().contains(x, y)) return 0;
    // Premultiplied storage rounds colours at low alpha, so the value read may differ slightly
    // from the one that was set.
    return unpremultiply(rowOf(*this, y)[x]);
}

// Each call notifies the watchers, so fillRect is the cheaper way to set many pixels.
void PixelData::setPixel(int x, int y, std::uint32_t argb) {
    if (!rect().contains(x, y)) return;
    // An opaque picture keeps alpha at 255 in each pixel, whatever the caller passes.
    if (!transparent()) argb |= 0xFF000000u;
    detach();
    if (isEmpty()) return;
    rowOf(*this, y)[x] = premultiply(argb);
    markDirty();
}

void PixelData::fillRect(const PixelRect& area, std::uint32_t argb) {
    PixelRect target = area.intersection(rect());
    // Returns before detach(), so a fill that misses the picture neither copies shared pixels nor
    // notifies anyone.
    if (target.isEmpty()) return;
    if (!transparent()) argb |= 0xFF000000u;
    std::uint32_t value = premultiply(argb);
    detach();
    if (isEmpty()) return;
    // One row filled, the others copied from it: the copy runs many times faster.
    const std::uint32_t* first = rowOf(*this, target.y) + target.x;
    std::fill(rowOf(*this, target.y) + target.x, rowOf(*this, target.y) + target.right(), value);
    const auto bytes = static_cast<std::size_t>(target.width) * sizeof(std::uint32_t);
    for (int y = target.y + 1; y < target.bottom(); ++y)
        std::memcpy(rowOf(*this, y) + target.x, first, bytes);
    markDirty();
}

void PixelData::copyPixels(const PixelData& source, const PixelRect& sourceRect, int destX,
                           int destY) {
    if (isEmpty() || source.isEmpty()) return;
    // Clip to the source, then move to the destination and clip there.
    PixelRect from = sourceRect.intersection(source.rect());
    if (from.isEmpty()) return;
    // The offset comes from the unclipped rectangle, so clipping does not shift the image. A
    // sourceRect at x = -5, 20 wide, copied to destX 0 gives dx = 5: source columns 0 to 14 land
    // on 5 to 19. If the destination is 12 wide, to shrinks to 5 to 11 and from to 0 to 6.
    int dx = destX - sourceRect.x;
    int dy = destY - sourceRect.y;
    PixelRect to =
        PixelRect{from.x + dx, from.y + dy, from.width, from.height}.intersection(rect());
    if (to.isEmpty()) return;
    from = {to.x - dx, to.y - dy, to.width, to.height};
    // Both row pointers are fetched in the loop, after this, because detaching may replace the
    // surface, which is also the source's when a picture is copied onto itself.
    detach();
    if (isEmpty()) return;

    // Stored colours are scaled by alpha, so they are divided back before alpha is set to 255:
    // half-transparent red, stored as 0x80800000, becomes 0xFFFF0000 and not a dark red. A picture
    // copied onto itself does not take this path, as both sides have the same transparency.
    bool dropAlpha = !transparent() && source.transparent();
    // Rows in an order that never overwrites a row still to be read when both are this picture.
    bool upward = &source == this && to.y > from.y;
    for (int i = 0; i < to.height; ++i) {
        int row = upward ? to.height - 1 - i : i;
        const std::uint32_t* in = rowOf(source, from.y + row) + from.x;
        std::uint32_t* out = rowOf(*this, to.y + row) + to.x;
        if (dropAlpha) {
            for (int x = 0; x < to.width; ++x)
                out[x] = unpremultiply(in[x]) | 0xFF000000u;
        } else {
            // memmove rather than memcpy, because a sideways copy within one picture overlaps
            // inside the row.
            std::memmove(out, in, static_cast<std::size_t>(to.width) * sizeof(std::uint32_t));
        }
    }
    markDirty();
}

void PixelData::draw(const PixelData& source, const DrawOptions& options) {
    if (isEmpty() || source.isEmpty()) return;
    // Painting a surface onto itself is undefined in cairo, and a tint needs its own copy.
    std::shared_ptr<PixelData> temporary;
    const PixelData* from = &source;
    if (&source == this || (options.colorTransform && !options.colorTransform->isIdentity())) {
        // The clone must be made before surface() is called below. When a picture is drawn onto
        // itself, the clone's hold on the buffer makes that call detach, so cairo reads the old
        // surface and paints on a new one.
        temporary = source.clone();
        if (options.colorTransform) applyColorTransform(*temporary, *options.colorTransform);
        from = temporary.get();
    }

    cairo_surface_t* target = surface();
    if (target == nullptr) return;
    cairo_t* cr = cairo_create(target);
    // Clipped before the matrix is set, so the clip is in destination pixels and is not moved or
    // scaled with the source.
    if (options.clip) {
        cairo_rectangle(cr, options.clip->x, options.clip->y, options.clip->width,
                        options.clip->height);
        cairo_clip(cr);
    }
    cairo_set_matrix(cr, &options.matrix);
    cairo_set_source_surface(cr, from->readSurface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), options.smoothing == Smoothing::On
                                                       ? CAIRO_FILTER_GOOD
                                                       : CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Painting over opaque pixels keeps them opaque, so no alpha fix-up is needed here.
    markDirty();
}

void PixelData::applyFilter(const PixelData& source, const PixelRect& sourceRect, int destX,
                            int destY, const BlurFilter& filter) {
    if (isEmpty() || source.isEmpty()) return;
    PixelRect from = sourceRect.intersection(source.rect());
    if (from.isEmpty()) return;
    // Works on a separate copy, so source may be this picture, and pixels outside the rectangle do
    // not bleed into the blur.
    auto blurred = create(from.width, from.height, Transparency::Transparent);
    if (blurred->isEmpty()) return;
    blurred->copyPixels(source, from, 0, 0);
    blurPixels(*blurred, filter);
    // What was clipped off the left and top is added back: a sourceRect at x = -5 is clipped to 0,
    // so the result goes to destX + 5.
    copyPixels(*blurred, blurred->rect(), destX + (from.x - sourceRect.x),
               destY + (from.y - sourceRect.y));
}

// Turns clockwise by the nearest quarter turn, with halves rounded away from zero: 100 gives 1
// turn, 450 gives 5 % 4 = 1, and -90 gives -1, which becomes 3.
std::shared_ptr<PixelData> PixelData::rotated(int degrees, Mirror mirror) const {
    int turns = static_cast<int>(std::lround(degrees / 90.0)) % 4;
    if (turns < 0) turns += 4;
    bool sideways = turns % 2 == 1;
    auto result = create(sideways ? height_ : width_, sideways ? width_ : height_, transparency_);
    if (result->isEmpty()) return result;
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* in = rowOf(*this, y);
        for (int x = 0; x < width_; ++x) {
            // The mirror acts on the source column, so it takes effect before the rotation.
            int sx = mirror == Mirror::Horizontal ? width_ - 1 - x : x;
            int nx = 0;
            int ny = 0;
            // For a picture 4 wide and 3 high, one turn gives a result 3 wide and 4 high: pixel
            // (0, 0) goes to (2, 0) and (3, 2) to (0, 3). Three turns send (0, 0) to (0, 3).
            switch (turns) {
                case 0:
                    nx = x;
                    ny = y;
                    break;
                case 1:
                    nx = height_ - 1 - y;
                    ny = x;
                    break;
                case 2:
                    nx = width_ - 1 - x;
                    ny = height_ - 1 - y;
                    break;
                default:
                    nx = y;
                    ny = width_ - 1 - x;
                    break;
            }
            // Source and result have the same transparency, so the premultiplied word is copied as
            // it is, without rounding.
            rowOf(*result, ny)[nx] = in[sx];
        }
    }
    result->markDirty();
    return result;
}

}  // namespace platform
