#include "platform/display/OverlayStack.h"

#include <algorithm>

namespace platform {

OverlayId OverlayStack::add(Overlay overlay) {
    OverlayId id = nextId_++;
    entries_.push_back({id, std::move(overlay)});
    dirty_ = true;
    return id;
}

void OverlayStack::remove(OverlayId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const Entry& entry) { return entry.id == id; });
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void OverlayStack::paint(cairo_t* cairo) const {
    auto snapshot = entries_;
    for (const Entry& entry : snapshot) {
        if (!entry.overlay.paint) continue;
        cairo_save(cairo);
        entry.overlay.paint(cairo);
        cairo_restore(cairo);
    }
}

bool OverlayStack::offerPointer(const PointerEvent& event) const {
    auto snapshot = entries_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (it->overlay.pointer && it->overlay.pointer(event)) return true;
    return false;
}

bool OverlayStack::offerKey(const KeyEvent& event) const {
    auto snapshot = entries_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (it->overlay.key && it->overlay.key(event)) return true;
    return false;
}

}  // namespace platform
