#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/display/Geometry.h"
#include "platform/pixels/ColorTransform.h"

namespace platform {

// The renderer's resources kept on one display object: the drawn subtree of a bitmap cache and
// a tinted copy of a bitmap's pixels. Each is redrawn when its key no longer matches.
class RenderCache {
public:
    RenderCache() = default;
    ~RenderCache();
    RenderCache(const RenderCache&) = delete;
    RenderCache& operator=(const RenderCache&) = delete;

    struct SubtreeKey {
        std::uint64_t version = 0;
        Matrix matrix;  // local space to cache pixels
        ColorTransform color;
        Rect clip;
        int width = 0;
        int height = 0;
        bool operator==(const SubtreeKey&) const = default;
    };
    cairo_surface_t* subtree = nullptr;
    SubtreeKey subtreeKey;

    struct TintKey {
        const void* pixels = nullptr;
        std::uint64_t changeCount = 0;
        ColorTransform color;
        bool operator==(const TintKey&) const = default;
    };
    cairo_surface_t* tinted = nullptr;
    TintKey tintKey;

    // Where the frame that last drew this bitmap placed it, and whether it had moved since the
    // frame before: a moving bitmap is drawn at whole pixels (see TreePainter::MotionSnap).
    std::uint64_t placedFrame = 0;
    Matrix placedMatrix;
    bool moving = false;

    void dropSubtree();
    void dropTinted();
};

}  // namespace platform
