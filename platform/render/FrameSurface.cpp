/*
 * Owns the cairo image surface a frame is drawn into, from construction to destruction. The
 * surface is flushed before its memory is read or written out as PNG, so pending drawing is
 * included.
 */
#include "platform/render/FrameSurface.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

// Sizes below 1 are raised to 1. The serial comes from a shared atomic counter, so a new frame
// differs from an earlier one even at the same address.
FrameSurface::FrameSurface(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      serial_(nextSerial++) {}

FrameSurface::~FrameSurface() {
    cairo_surface_destroy(surface_);
}

const std::uint8_t* FrameSurface::data() const {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int FrameSurface::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

std::uint32_t FrameSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* row = data() + static_cast<std::ptrdiff_t>(y) * stride();
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

bool FrameSurface::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform
