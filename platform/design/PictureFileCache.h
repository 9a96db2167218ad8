#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/pixels/PixelData.h"

namespace platform {

// Picture files (PNG, JPEG) decoded once and shared by every bitmap that shows them.
class PictureFileCache {
public:
    std::shared_ptr<PixelData> load(const std::string& file);
    void clear() { loaded_.clear(); }

private:
    std::map<std::string, std::shared_ptr<PixelData>> loaded_;
};

}  // namespace platform
