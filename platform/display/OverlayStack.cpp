/*
 * Keeps overlays in paint order and gathers the stage areas their changes touch. Adding, removing
 * and invalidating record damage; takeDamage hands it over and resets it, while the dirty flag
 * stays set until clearDirty. Painting walks the list forwards and input walks it backwards,
 * stopping at the first hook that answers true.
 */
#include "platform/display/OverlayStack.h"

#include <algorithm>

namespace platform {

OverlayId OverlayStack::add(Overlay overlay) {
    OverlayId id = nextId_++;
    entries_.push_back({id, std::move(overlay), {}, true});
    damage(entries_.back());
    return id;
}

void OverlayStack::invalidate(OverlayId id) {
    for (Entry& entry : entries_)
        if (entry.id == id) damage(entry);
}

void OverlayStack::damage(Entry& entry) {
    dirty_ = true;
    entry.changed = true;
    if (!entry.overlay.area) whole_ = true;
}

void OverlayStack::takeDamage(std::vector<Rect>& areas, bool& whole) {
    areas.insert(areas.end(), removedAreas_.begin(), removedAreas_.end());
    removedAreas_.clear();
    if (whole_) whole = true;
    whole_ = false;
    for (Entry& entry : entries_) {
        // Overlays without an area are covered by whole_, so their changed flag stays set here.
        if (!entry.changed || !entry.overlay.area) continue;
        entry.changed = false;
        // The old area goes out before it is overwritten: an overlay that moved must be repainted
        // where it was as well. A new overlay's old area is empty.
        areas.push_back(entry.shownArea);
        // This loop walks the live list, so an area function must not add or remove overlays.
        entry.shownArea = entry.overlay.area();
        areas.push_back(entry.shownArea);
    }
}

void OverlayStack::remove(OverlayId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const Entry& entry) { return entry.id == id; });
    if (it == entries_.end()) return;
    // Removal happens as an overlay goes away: its last known area, never a call into it.
    if (it->overlay.area)
        removedAreas_.push_back(it->shownArea);
    else
        whole_ = true;
    entries_.erase(it);
    dirty_ = true;
}

void OverlayStack::paint(cairo_t* cairo) const {
    // The copy keeps the loop valid if a hook edits entries_; an overlay removed meanwhile is
    // still called in this pass.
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

bool OverlayStack::paintAreas(std::vector<Rect>& areas) const {
    for (const Entry& entry : entries_) {
        if (!entry.overlay.paint) continue;
        // Areas added before this point stay in the list, so on false it is incomplete.
        if (!entry.overlay.area) return false;
        areas.push_back(entry.overlay.area());
    }
    return true;
}

}  // namespace platform
