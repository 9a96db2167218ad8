/*
 * Serves encoded pictures from memory and makes the ones it lacks. A list in order of use owns the
 * entries and a map points into it, so a hit, a move to the front and an eviction need no search
 * through the list; one mutex guards both and the byte total.
 */
#include "demo/src/PictureCache.h"

namespace demo {

PictureCache::PictureCache(std::size_t capacityBytes) : capacity_(capacityBytes) {}

std::string PictureCache::get(const std::string& key, const std::function<std::string()>& make) {
    {
        std::lock_guard lock(mutex_);
        auto found = byKey_.find(key);
        if (found != byKey_.end()) {
            // Splicing relinks the node without copying it, so the iterator kept in the map stays
            // valid.
            recent_.splice(recent_.begin(), recent_, found->second);
            return found->second->second;
        }
    }
    std::string bytes = make();
    if (!bytes.empty()) insert(key, bytes);
    return bytes;
}

void PictureCache::insert(const std::string& key, std::string bytes) {
    std::size_t size = key.size() + bytes.size();
    // An entry larger than the whole cache would evict everything and still not fit; the caller
    // gets its bytes all the same.
    if (size > capacity_) return;
    std::lock_guard lock(mutex_);
    if (byKey_.count(key)) return;  // another request drew it meanwhile
    while (bytes_ + size > capacity_ && !recent_.empty()) {
        const Entry& oldest = recent_.back();
        bytes_ -= oldest.first.size() + oldest.second.size();
        // The key is read from the list node, so the map entry has to go before the node does.
        byKey_.erase(oldest.first);
        recent_.pop_back();
    }
    recent_.emplace_front(key, std::move(bytes));
    byKey_[key] = recent_.begin();
    bytes_ += size;
}

std::size_t PictureCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::size_t PictureCache::count() const {
    std::lock_guard lock(mutex_);
    return recent_.size();
}

}  // namespace demo
