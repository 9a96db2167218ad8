#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "demo/src/Catalogue.h"
#include "platform/pixels/PixelData.h"

namespace demo {

// The image-search stand-in's memory: a perceptual hash of every artwork's picture, made the
// first time a photo comes in, and the nearest one to a photo within a Hamming distance.
class ImageMatcher {
public:
    static constexpr int kThreshold = 15;

    struct Match {
        int artwork = 0;
        int distance = 0;
    };

    explicit ImageMatcher(const Catalogue& catalogue);

    std::optional<Match> match(const platform::PixelData& photo);
    const std::vector<std::pair<int, std::uint64_t>>& references();

private:
    const Catalogue& catalogue_;
    std::once_flag prepared_;
    std::vector<std::pair<int, std::uint64_t>> references_;
};

}  // namespace demo
