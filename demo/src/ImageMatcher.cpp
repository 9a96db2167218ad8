#include "demo/src/ImageMatcher.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "demo/src/PerceptualHash.h"
#include "demo/src/PictureIndex.h"
#include "demo/src/PictureMaker.h"

namespace demo {

ImageMatcher::ImageMatcher(const Catalogue& catalogue) : catalogue_(catalogue) {}

const std::vector<std::pair<int, std::uint64_t>>& ImageMatcher::references() {
    std::call_once(prepared_, [this] {
        // Drawn side by side: 120 paintings take long enough in a sanitizer build that a
        // search arriving first would time out while they are drawn one after another.
        const auto& works = catalogue_.artworks();
        std::vector<std::optional<std::uint64_t>> hashes(works.size());
        std::atomic<std::size_t> next{0};
        auto drawSome = [&] {
            for (std::size_t i = next++; i < works.size(); i = next++) {
                PictureSpec picture = PictureIndex::comparedArtworkSpec(works[i], catalogue_);
                if (auto pixels = PictureMaker::draw(picture))
                    hashes[i] = PerceptualHash::compute(*pixels);
            }
        };
        const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1;
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < helpers; ++t)
            threads.emplace_back(drawSome);
        drawSome();
        for (auto& thread : threads)
            thread.join();
        for (std::size_t i = 0; i < works.size(); ++i)
            if (hashes[i]) references_.emplace_back(works[i].id, *hashes[i]);
    });
    return references_;
}

namespace {

// The photo a quarter turn counter-clockwise: the app sends every photo turned a quarter
// clockwise, as a phone's sensor would hand it over.
std::shared_ptr<platform::PixelData> turnedBack(const platform::PixelData& photo) {
    auto turned = platform::PixelData::create(photo.height(), photo.width(),
                                              platform::Transparency::Opaque, 0xFF000000);
    if (!turned || turned->isEmpty()) return nullptr;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            turned->setPixel(y, photo.width() - 1 - x, photo.getPixel(x, y));
    return turned;
}

}  // namespace

std::optional<ImageMatcher::Match> ImageMatcher::match(const platform::PixelData& photo) {
    if (photo.isEmpty()) return std::nullopt;
    std::vector<std::uint64_t> hashes{PerceptualHash::compute(photo)};
    if (auto turned = turnedBack(photo)) hashes.push_back(PerceptualHash::compute(*turned));
    std::optional<Match> best;
    for (const auto& [artwork, reference] : references()) {
        for (std::uint64_t hash : hashes) {
            int distance = PerceptualHash::distance(hash, reference);
            if (distance <= kThreshold && (!best || distance < best->distance))
                best = Match{artwork, distance};
        }
    }
    return best;
}

}  // namespace demo
