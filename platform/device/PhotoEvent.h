#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/pixels/PixelData.h"

namespace platform {

// The outcome of a photo source: the picked file with its bytes and its picture decoded
// upright (at a reduced size when the taker said it needs less), or the reason it failed.
class PhotoEvent : public Event {
public:
    explicit PhotoEvent(std::string type) : Event(std::move(type)) {}

    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<PixelData> pixels;
    // The picture's own upright size, whatever size pixels were decoded at.
    int width = 0;
    int height = 0;
    std::string message;  // why it failed
};

}  // namespace platform
