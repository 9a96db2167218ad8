#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/time/FrameLoop.h"

// The bitmap-cached mask of a scrolling page: while it lives, the content layer is drawn from
// one cached bitmap of a band around the touch area's box; nothing outside the band is drawn.
// The band is half a box larger on every side, so whole-pixel drags and throws reuse the bitmap;
// the mask checks the content's position after every move and on every frame (a throw moves it
// between drags) and moves the band only once the box has left it. Disposing it (or destroying
// it) gives the content back its ordinary drawing.
class ScrollBlitMask {
public:
    // box: the touch area's box in the content's parent space.
    ScrollBlitMask(std::shared_ptr<platform::DisplayObject> content, const platform::Rect& box);
    ~ScrollBlitMask();
    ScrollBlitMask(const ScrollBlitMask&) = delete;
    ScrollBlitMask& operator=(const ScrollBlitMask&) = delete;

    // Follows the content's current position; also run on every frame.
    void refresh();
    void dispose();
    // The cached band in the content's own space; empty once disposed.
    platform::Rect band() const;

private:
    // The touch box in the content's own space.
    platform::Rect visibleBox() const;

    std::weak_ptr<platform::DisplayObject> content_;
    platform::Rect box_;
    bool disposed_ = false;
    platform::FrameListenerId frameListener_ = 0;
};
