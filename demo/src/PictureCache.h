#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace demo {

// Encoded pictures by name and size: each is drawn once, then served from memory.
class PictureCache {
public:
    static constexpr std::size_t kCapacity = 2000;

    std::string get(const std::string& key, const std::function<std::string()>& make);

private:
    std::mutex mutex_;
    std::map<std::string, std::string> pictures_;
};

}  // namespace demo
