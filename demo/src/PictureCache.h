#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace demo {

// Encoded pictures by name and size: each is drawn once, then served from memory. The cache
// holds at most a number of bytes and forgets the picture used longest ago first, so that a
// client asking for many sizes cannot fill the memory.
class PictureCache {
public:
    static constexpr std::size_t kDefaultCapacityBytes = 64u << 20;

    explicit PictureCache(std::size_t capacityBytes = kDefaultCapacityBytes);

    // make runs outside the cache's lock, so other requests are served while one is drawn.
    std::string get(const std::string& key, const std::function<std::string()>& make);
    std::size_t bytes() const;
    std::size_t count() const;

private:
    using Entry = std::pair<std::string, std::string>;  // key, bytes

    void insert(const std::string& key, std::string bytes);

    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::list<Entry> recent_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
    std::size_t bytes_ = 0;
};

}  // namespace demo
