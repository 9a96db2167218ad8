#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace platform {

// The frame both hosts draw into: one ARGB32 cairo image surface of the stage's pixel size.
class FrameSurface {
public:
    FrameSurface(int width, int height);
    ~FrameSurface();
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_; }
    // Tells frames apart, so a renderer never trusts pixels it did not draw.
    std::uint64_t serial() const { return serial_; }
    // Premultiplied native-endian 0xAARRGGBB words; stride in bytes.
    const std::uint8_t* data() const;
    int stride() const;
    std::uint32_t pixel(int x, int y) const;

    // Writes the frame as PNG; false on failure.
    bool writePng(const std::string& path) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    std::uint64_t serial_;
};

}  // namespace platform
