#pragma once

#include <string>
#include <vector>

#include "demo/src/Catalogue.h"

namespace demo {

// Makes the sample photos that the tests send to the image search: an artwork's picture as a
// phone would take it (scaled down, brighter and noisy, saved again as JPEG), and one photo of
// something that is no artwork.
class DemoPhotos {
public:
    static const std::vector<int>& artworks();
    static constexpr const char* kNotAnArtwork = "not-an-artwork.jpg";

    static std::string fileName(int artwork);
    // Writes every photo into directory; false with a reason when one cannot be written.
    static bool write(const Catalogue& catalogue, const std::string& directory, std::string& error);
};

}  // namespace demo
