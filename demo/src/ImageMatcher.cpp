#include "demo/src/ImageMatcher.h"

#include "demo/src/PerceptualHash.h"
#include "demo/src/PictureIndex.h"
#include "demo/src/PictureMaker.h"

namespace demo {

ImageMatcher::ImageMatcher(const Catalogue& catalogue) : catalogue_(catalogue) {}

const std::vector<std::pair<int, std::uint64_t>>& ImageMatcher::references() {
    std::call_once(prepared_, [this] {
        for (const Artwork& work : catalogue_.artworks()) {
            // At the size it is served in: type laid out smaller could wrap differently.
            PictureSpec picture = PictureIndex::artworkSpec(work, catalogue_);
            auto pixels = PictureMaker::draw(picture);
            if (pixels) references_.emplace_back(work.id, PerceptualHash::compute(*pixels));
        }
    });
    return references_;
}

std::optional<ImageMatcher::Match> ImageMatcher::match(const platform::PixelData& photo) {
    if (photo.isEmpty()) return std::nullopt;
    std::uint64_t hash = PerceptualHash::compute(photo);
    std::optional<Match> best;
    for (const auto& [artwork, reference] : references()) {
        int distance = PerceptualHash::distance(hash, reference);
        if (distance <= kThreshold && (!best || distance < best->distance))
            best = Match{artwork, distance};
    }
    return best;
}

}  // namespace demo
