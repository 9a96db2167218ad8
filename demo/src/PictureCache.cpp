#include "demo/src/PictureCache.h"

namespace demo {

std::string PictureCache::get(const std::string& key, const std::function<std::string()>& make) {
    {
        std::lock_guard lock(mutex_);
        auto found = pictures_.find(key);
        if (found != pictures_.end()) return found->second;
    }
    std::string bytes = make();
    std::lock_guard lock(mutex_);
    if (pictures_.size() >= kCapacity) pictures_.clear();  // sizes asked for are few in practice
    if (!bytes.empty()) pictures_[key] = bytes;
    return bytes;
}

}  // namespace demo
