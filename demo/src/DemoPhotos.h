#pragma once

#include <memory>
#include <string>
#include <vector>

#include "demo/src/Catalogue.h"
#include "platform/pixels/PixelData.h"

namespace demo {

// Makes the sample photos that the tests send to the image search: an artwork's picture as a
// phone would take it on the gallery wall (a slight turn, perspective, light falling off to the
// corners, noise, saved again as JPEG), and one photo of something that is no artwork.
class DemoPhotos {
public:
    static const std::vector<int>& artworks();
    static constexpr const char* kNotAnArtwork = "not-an-artwork.jpg";

    static std::string fileName(int artwork);
    static std::shared_ptr<platform::PixelData> photoOf(const Artwork& work,
                                                        const Catalogue& catalogue);
    static std::shared_ptr<platform::PixelData> photoOfNoArtwork();
    // Writes every photo into directory; false with a reason when one cannot be written.
    static bool write(const Catalogue& catalogue, const std::string& directory, std::string& error);
};

}  // namespace demo
