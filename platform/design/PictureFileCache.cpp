/*
 * Reads and decodes a picture file on the first request for its path, then answers from the map
 * until clear.
 */
#include "platform/design/PictureFileCache.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/pixels/ImageDecoder.h"

namespace platform {

std::shared_ptr<PixelData> PictureFileCache::load(const std::string& file) {
    auto found = loaded_.find(file);
    if (found != loaded_.end()) return found->second;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    auto pixels = ImageDecoder::decode(bytes);
    // Whatever the decoder answered is kept, so a later change to the file goes unseen until
    // clear.
    loaded_.emplace(file, pixels);
    return pixels;
}

}  // namespace platform
