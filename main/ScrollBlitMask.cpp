/*
 * Swaps the content's cached bitmap as the content moves. Each refresh maps the fixed box through
 * the inverse of the content's matrix and compares the result with the cached area, so most of the
 * cost falls on the refreshes that leave it. The content is held weakly, and once it is gone the
 * methods do nothing or return an empty box.
 */
#include "main/ScrollBlitMask.h"

#include <cmath>

using platform::Rect;

namespace {

bool covers(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

}  // namespace

ScrollBlitMask::ScrollBlitMask(std::shared_ptr<platform::DisplayObject> content, const Rect& box)
    : content_(content), box_(box) {
    // The first band is set here, so that it exists before the next frame.
    refresh();
    frameListener_ = platform::FrameLoop::instance().addEnterFrame([this] { refresh(); });
}

ScrollBlitMask::~ScrollBlitMask() {
    dispose();
}

Rect ScrollBlitMask::visibleBox() const {
    auto content = content_.lock();
    if (!content) return {};
    // The box mapped from the parent space into the content's own space.
    platform::Matrix toLocal = content->matrix().inverted();
    return toLocal.applyToRect(box_);
}

void ScrollBlitMask::refresh() {
    auto content = content_.lock();
    if (!content || disposed_) return;
    Rect visible = visibleBox();
    if (visible.isEmpty()) return;
    const auto& current = content->bitmapCache();
    if (current && covers(*current, visible)) return;
    // Half a box of margin on every side: a drag or a throw moves within it for a while.
    double marginX = std::ceil(visible.width / 2);
    // A visible y of 100 and height of 401 give a margin of 201 and a band from -101, 803 high.
    double marginY = std::ceil(visible.height / 2);
    Rect band{std::floor(visible.x - marginX), std::floor(visible.y - marginY),
              std::ceil(visible.width + 2 * marginX), std::ceil(visible.height + 2 * marginY)};
    content->setBitmapCache(band);
}

void ScrollBlitMask::dispose() {
    if (disposed_) return;
    // Set before the cleanup, so a second call, such as the destructor's, returns at once.
    disposed_ = true;
    platform::FrameLoop::instance().removeEnterFrame(frameListener_);
    if (auto content = content_.lock()) content->setBitmapCache(std::nullopt);
}

Rect ScrollBlitMask::band() const {
    auto content = content_.lock();
    if (!content || disposed_ || !content->bitmapCache()) return {};
    return *content->bitmapCache();
}
