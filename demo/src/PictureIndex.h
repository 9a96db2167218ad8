#pragma once

#include <optional>
#include <string>

#include "demo/src/Catalogue.h"
#include "demo/src/PictureSpec.h"
#include "demo/src/UserStore.h"

namespace demo {

// Which picture a name under /img/ stands for: "ex101.jpg" is exhibition 101's picture,
// "a501-full.jpg" the zoom picture of artwork 501, "g3-logo.png" gallery 3's logo, and so on.
class PictureIndex {
public:
    PictureIndex(const Catalogue& catalogue, const UserStore& users);

    // None for a name that shows nothing.
    std::optional<PictureSpec> find(const std::string& name) const;
    // The size a screen asks for replaces the usual one; each side within 16..2048.
    static void resize(PictureSpec& picture, std::optional<int> width, std::optional<int> height);
    // The usual picture of an artwork.
    static PictureSpec artworkSpec(const Artwork& work);
    // The work as a visitor photographs it whole, its museum label in the corner, which the image
    // search compares photos with: works of one manner share their large masses, and the label
    // tells them apart. Smaller than served: 120 of them are drawn at the first search.
    static PictureSpec comparedArtworkSpec(const Artwork& work, const Catalogue& catalogue);

private:
    const Catalogue& catalogue_;
    const UserStore& users_;
};

}  // namespace demo
