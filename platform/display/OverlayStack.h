#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/InputEvents.h"

namespace platform {

using OverlayId = std::uint64_t;

// Something drawn above the display tree by a host: a native-style dialog, a text input, a map
// view. Any part may be empty. paint draws in stage coordinates after the tree; the input hooks
// see pointer and key events before the tree and answer true to take them. area, when given,
// answers the stage rectangle paint keeps to, so that a change repaints only there; without it
// every change of the overlay repaints the whole frame.
struct Overlay {
    std::function<void(cairo_t*)> paint;
    std::function<bool(const PointerEvent&)> pointer;
    std::function<bool(const KeyEvent&)> key;
    std::function<Rect()> area;
};

// The overlays of one stage, painted in the order added (the last on top) and offered input top
// first. An overlay whose look changed calls invalidate() so the host draws a new frame.
class OverlayStack {
public:
    OverlayId add(Overlay overlay);
    void remove(OverlayId id);
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // Something drawn by the overlays changed somewhere: the whole frame repaints.
    void invalidate() { dirty_ = whole_ = true; }
    // One overlay's look changed: where it was and where it is now repaint.
    void invalidate(OverlayId id);
    bool isDirty() const { return dirty_; }
    void clearDirty() { dirty_ = false; }
    // Adds the stage areas changed since the last call; whole is set for a whole-frame change.
    void takeDamage(std::vector<Rect>& areas, bool& whole);

    void paint(cairo_t* cairo) const;
    // Adds where each overlay paints, in stage coordinates; false when one does not say.
    bool paintAreas(std::vector<Rect>& areas) const;
    // True when an overlay took the event. Runs over a snapshot: a hook may add or remove
    // overlays.
    bool offerPointer(const PointerEvent& event) const;
    bool offerKey(const KeyEvent& event) const;

private:
    struct Entry {
        OverlayId id;
        Overlay overlay;
        Rect shownArea;  // where it was when damage was last taken
        bool changed = true;
    };
    // Marks an entry's change: its own areas when it has them, the whole frame otherwise.
    void damage(Entry& entry);

    std::vector<Entry> entries_;
    std::vector<Rect> removedAreas_;
    OverlayId nextId_ = 1;
    bool dirty_ = false;
    bool whole_ = false;
};

}  // namespace platform
