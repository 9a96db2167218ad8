/*
 * Translates a picture's file name into a full description of what to draw. The name is split into
 * kind, number, variant and extension; the kind chooses which catalogue or user record to look up,
 * and that record supplies title, style, size and works. Seeds are hashed from names, so the same
 * name gives the same seed on each request. Nothing is drawn here, and a name without a matching
 * record yields no description.
 */
#include "demo/src/PictureIndex.h"

#include <algorithm>
#include <regex>

#include "demo/src/RecordWriter.h"

namespace demo {

namespace {

std::uint32_t seedOf(const std::string& text) {
    // Unsigned arithmetic wraps at 32 bits, which the hash relies on. Unlike std::hash, the result
    // does not depend on the standard library, so seeds stay the same across builds.
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

PictureSpec make(std::string title, int width, int height, PictureStyle style,
                 const std::string& seedText) {
    PictureSpec picture;
    picture.title = std::move(title);
    picture.width = width;
    picture.height = height;
    picture.style = style;
    picture.seed = seedOf(seedText);
    return picture;
}

// Each kind of picture at least as big as the largest frame a screen of the 640-wide design
// shows it in, so no screen stretches one: covers and tiles up to 640 x 402, the featured window
// 520 x 643, the artwork page 640 x 816, portraits 640 wide, taste questions 640 x 360.
struct Size {
    int width, height;
};
constexpr Size kCover{720, 450};
constexpr Size kFeatured{560, 700};
constexpr Size kArtwork{840, 840};
constexpr Size kPortrait{660, 880};
constexpr Size kQuestion{640, 640};

ArtSubject subjectOf(const Artwork& work) {
    // The seed comes from the artwork's own picture name, so a work gets the same seed on its own
    // page, on a gallery wall and in a portrait.
    return ArtSubject{work.artist, work.type, seedOf(RecordWriter::pictureName("a", work.id, ""))};
}

// The works an installation view hangs: the show's own, else works of its artists.
std::vector<ArtSubject> hungWorks(const Show& show, const Catalogue& catalogue, std::size_t count) {
    // Filled in order of preference: an exhibition's own works, then works by the show's artists,
    // then made-up ones. An event skips the first step. The made-up works have artist 0, which
    // leaves the manner to the seed.
    std::vector<ArtSubject> works;
    if (show.kind == ShowKind::Exhibition)
        for (const Artwork* work : catalogue.artworksOfExhibition(show.id))
            if (works.size() < count) works.push_back(subjectOf(*work));
    for (const Artwork& work : catalogue.artworks())
        if (works.size() < count &&
            std::find(show.artists.begin(), show.artists.end(), work.artist) != show.artists.end())
            works.push_back(subjectOf(work));
    // Works of the same kind elsewhere, by their seed, where a show has too few.
    for (std::uint32_t i = 0; works.size() < std::max<std::size_t>(count, 2) && i < 5; ++i)
        works.push_back(ArtSubject{0, 1, seedOf("show" + std::to_string(show.id * 10 + int(i)))});
    // Holds at least two works, since the last loop can add up to five and stops once the count is
    // reached.
    return works;
}

PictureSpec showSpec(const Show& show, const Catalogue& catalogue, bool tall,
                     const std::string& key) {
    Size size = tall ? kFeatured : kCover;
    PictureSpec picture =
        make(show.title, size.width, size.height, PictureStyle::Installation, key);
    // The tall window hangs two works; the wide cover hangs two or three, by whether the seed is
    // even or odd.
    std::size_t count = tall ? 2 : 2 + picture.seed % 2;
    picture.works = hungWorks(show, catalogue, count);
    // An event draws a group of 4 to 6 visitors, an exhibition a single one.
    picture.people = show.kind == ShowKind::Event ? 4 + int(picture.seed % 3) : 1;
    return picture;
}

}  // namespace

PictureIndex::PictureIndex(const Catalogue& catalogue, const UserStore& users)
    : catalogue_(catalogue), users_(users) {}

PictureSpec PictureIndex::artworkSpec(const Artwork& work) {
    // The seed text is the picture name without a variant, the same text subjectOf uses, so the
    // picture and its subject share one seed.
    PictureSpec picture = make(work.title, kArtwork.width, kArtwork.height, PictureStyle::Artwork,
                               RecordWriter::pictureName("a", work.id, ""));
    picture.works = {subjectOf(work)};
    return picture;
}

PictureSpec PictureIndex::comparedArtworkSpec(const Artwork& work, const Catalogue& catalogue) {
    PictureSpec picture = artworkSpec(work);
    // Only the size changes; the seed and subject stay those of the usual picture, so the drawn
    // work remains comparable with the served one.
    picture.width = picture.height = 600;
    const Artist* artist = catalogue.artist(work.artist);
    // An artwork whose artist is not in the catalogue gets an empty caption, and its label then
    // shows the title alone.
    picture.caption = artist ? artist->name : "";
    picture.label = true;
    return picture;
}

std::optional<PictureSpec> PictureIndex::find(const std::string& name) const {
    // Built once and shared by later calls. "g3-logo.png" splits into "g", "3", "-logo" and "png";
    // the digits may be absent, as in "curator.jpg". The whole name has to match, so a path or
    // extra text is refused.
    static const std::regex kPattern(R"(([a-z]+)(\d*)(-tall|-full|-logo)?\.(jpg|png))");
    std::smatch match;
    if (!std::regex_match(name, match, kPattern)) return std::nullopt;
    std::string kind = match[1], variant = match[3], extension = match[4];
    int id = 0;
    if (match[2].length() > 0) {
        // Nine digits give at most 999999999, which fits an int, so stoi below cannot throw for
        // range.
        if (match[2].length() > 9) return std::nullopt;
        id = std::stoi(match[2]);
    }
    // Variant and extension stay out of the key: "ex101.jpg" and "ex101-tall.jpg" both seed from
    // "ex101" and so share their random choices.
    std::string key = kind + match[2].str();
    PictureFormat format = extension == "png" ? PictureFormat::Png : PictureFormat::Jpeg;
    std::optional<PictureSpec> picture;

    if (kind == "ex" && (variant.empty() || variant == "-tall")) {
        if (const Show* show = catalogue_.exhibition(id))
            picture = showSpec(*show, catalogue_, variant == "-tall", key);
    } else if (kind == "ev" && variant.empty()) {
        if (const Show* show = catalogue_.event(id))
            picture = showSpec(*show, catalogue_, false, key);
    } else if (kind == "g" && variant.empty()) {
        if (const Gallery* gallery = catalogue_.gallery(id)) {
            // Half the galleries show their front with the name on the sign, half their room.
            picture = make(gallery->title, kCover.width, kCover.height,
                           id % 2 ? PictureStyle::Facade : PictureStyle::Room, key);
        }
    } else if (kind == "g" && variant == "-logo") {
        // Only a paid gallery has a logo; for the others the name counts as not found.
        if (const Gallery* gallery = catalogue_.gallery(id); gallery && gallery->paid) {
            picture = make(gallery->title, 400, 200, PictureStyle::Logo, key);
        }
    } else if (kind == "a" && (variant.empty() || variant == "-full")) {
        if (const Artwork* work = catalogue_.artwork(id)) {
            picture = artworkSpec(*work);
            if (variant == "-full") {
                // The zoom picture keeps the work's seed and subject and changes only the canvas,
                // from 840 x 840 to 2048 x 1536.
                picture->width = 2048;
                picture->height = 1536;
            }
        }
    } else if (kind == "ar" && variant.empty()) {
        if (const Artist* artist = catalogue_.artist(id)) {
            picture =
                make(artist->name, kPortrait.width, kPortrait.height, PictureStyle::Portrait, key);
            // Takes the artist's first work in catalogue order, so the portrait shows something of
            // theirs. Without one, the next step invents a subject in the artist's manner from the
            // picture's seed.
            for (const Artwork& work : catalogue_.artworks())
                if (work.artist == id && picture->works.empty())
                    picture->works.push_back(subjectOf(work));
            if (picture->works.empty()) picture->works.push_back({id, 1, picture->seed});
        }
    } else if (kind == "t" && variant.empty()) {
        if (const Tour* tour = catalogue_.tour(id))
            picture = make(tour->title, kCover.width, kCover.height, PictureStyle::Street, key);
    } else if (kind == "u" && variant.empty()) {
        // The account is looked up on each request, so the initials follow the name the store
        // gives at that moment.
        if (auto account = users_.account(id)) {
            picture = make(account->name, 256, 256, PictureStyle::Initials, key);
        }
    } else if (kind == "q" && variant.empty()) {
        for (const Json& question : catalogue_.quizzes().at("questions"))
            for (const Json& answer : question.at("answers"))
                if (answer.at("id").get<int>() == id) {
                    // A taste question's picture is the work of that title where there is one.
                    std::string title = answer.at("title").get<std::string>();
                    picture =
                        make(title, kQuestion.width, kQuestion.height, PictureStyle::Artwork, key);
                    // With no work of that title the list stays empty, and the drawing code falls
                    // back on a subject made from the seed.
                    for (const Artwork& work : catalogue_.artworks())
                        if (work.title == title && picture->works.empty())
                            picture->works.push_back(subjectOf(work));
                }
    } else if (kind == "c" && variant.empty()) {
        for (const MapCategory& category : catalogue_.mapCategories())
            for (const MapPoint& point : category.points)
                if (point.id == id)
                    picture = make(point.title, 320, 240, PictureStyle::Street, key);
    } else if (key == "curator" && variant.empty()) {
        // Compared by key rather than kind, so "curator.jpg" matches but "curator1.jpg" does not.
        // The title falls back to "Curator" when the about data has none.
        picture = make(catalogue_.about().value("title", "Curator"), kPortrait.width,
                       kPortrait.height, PictureStyle::Guide, key);
        if (!catalogue_.artworks().empty())
            picture->works.push_back(subjectOf(catalogue_.artworks().front()));
    } else if (key == "slow" && variant.empty()) {
        picture = make("Slow picture", 320, 240, PictureStyle::Field, key);
    }
    // Set in one place for all kinds, so each branch above can ignore the extension.
    if (picture) picture->format = format;
    return picture;
}

void PictureIndex::resize(PictureSpec& picture, std::optional<int> width,
                          std::optional<int> height) {
    // Each side is handled alone, and a side not given keeps its usual value: asking a 720 x 450
    // cover for width 320 gives 320 x 450, not a scaled copy. A width of 5 becomes 16, and 5000
    // becomes 2048.
    if (width) picture.width = std::clamp(*width, 16, 2048);
    if (height) picture.height = std::clamp(*height, 16, 2048);
}

}  // namespace demo
