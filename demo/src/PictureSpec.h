#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

enum class PictureFormat { Jpeg, Png };

enum class PictureStyle {
    Field,         // a calm coloured field
    Artwork,       // a work in its artist's manner
    Installation,  // a gallery wall and floor with works hung on it
    Room,          // a gallery's white room, empty
    Facade,        // a gallery's front with its name on the sign
    Logo,          // a typographic mark on a transparent ground
    Portrait,      // an artist in the studio, in their palette
    Initials,      // a user's initials in a circle
    Street,        // a street with a group walking: tours, public art
    Guide,         // the curator in front of a work
};

// One work as a picture shows it: whose manner, what medium, and its own seed.
struct ArtSubject {
    int artist = 0;  // 0 picks a manner from the seed
    int medium = 1;  // the artwork type: 1 painting, 2 sculpture, 3 photography, ...
    std::uint32_t seed = 0;
};

// What one served picture shows and how big it is.
struct PictureSpec {
    std::string title;    // what it shows; facades, logos and initials print it
    std::string caption;  // the museum label's second line
    int width = 640;
    int height = 400;
    PictureFormat format = PictureFormat::Jpeg;
    PictureStyle style = PictureStyle::Field;
    std::uint32_t seed = 0;  // picks the colours and shapes
    // The museum label with the title and caption: only on a work as a visitor photographs it
    // whole. Screens crop pictures to cover their frames, where a label would be cut.
    bool label = false;
    int people = 0;  // visitors standing in a room
    // The work itself, the works hung in an installation, or the artist of a portrait.
    std::vector<ArtSubject> works;
};

}  // namespace demo
