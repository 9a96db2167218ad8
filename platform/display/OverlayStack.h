#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display/InputEvents.h"

namespace platform {

using OverlayId = std::uint64_t;

// Something drawn above the display tree by a host: a native-style dialog, a text input, a map
// view. Any part may be empty. paint draws in stage coordinates after the tree; the input hooks
// see pointer and key events before the tree and answer true to take them.
struct Overlay {
    std::function<void(cairo_t*)> paint;
    std::function<bool(const PointerEvent&)> pointer;
    std::function<bool(const KeyEvent&)> key;
};

// The overlays of one stage, painted in the order added (the last on top) and offered input top
// first. An overlay whose look changed calls invalidate() so the host draws a new frame.
class OverlayStack {
public:
    OverlayId add(Overlay overlay);
    void remove(OverlayId id);
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    void invalidate() { dirty_ = true; }
    bool isDirty() const { return dirty_; }
    void clearDirty() { dirty_ = false; }

    void paint(cairo_t* cairo) const;
    // True when an overlay took the event. Runs over a snapshot: a hook may add or remove
    // overlays.
    bool offerPointer(const PointerEvent& event) const;
    bool offerKey(const KeyEvent& event) const;

private:
    struct Entry {
        OverlayId id;
        Overlay overlay;
    };
    std::vector<Entry> entries_;
    OverlayId nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace platform
