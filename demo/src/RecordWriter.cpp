/*
 * Turns catalogue records into JSON in three sizes: short elements for lists, full records for
 * detail pages and points for the map. Links between records are stored as ids and resolved
 * through the catalogue; a link that cannot be resolved is left out and does not fail the whole
 * record. Picture names are derived from a kind prefix and the record's id, then put behind the
 * base URL. Per-user values are computed on each call from the account passed in, and the writer
 * itself keeps no user state.
 */
#include "demo/src/RecordWriter.h"

#include <algorithm>

namespace demo {

namespace {

bool holds(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// The catalogue is held by reference and must outlive the writer.
RecordWriter::RecordWriter(const Catalogue& catalogue, std::string baseUrl)
    : catalogue_(catalogue), baseUrl_(std::move(baseUrl)) {}

std::string RecordWriter::pictureUrl(const std::string& name) const {
    // The base URL should come without a trailing slash, since "/img/" brings its own.
    return baseUrl_ + "/img/" + name;
}

Json RecordWriter::picture(const std::string& name) const {
    return Json{{"src", pictureUrl(name)}};
}

std::string RecordWriter::pictureName(const Show& show) {
    // The prefix keeps an event and an exhibition with the same number apart: 12 gives "ev12.jpg"
    // or "ex12.jpg".
    return pictureName(show.kind == ShowKind::Event ? "ev" : "ex", show.id);
}

std::string RecordWriter::pictureName(std::string_view kind, int id, std::string_view ending) {
    std::string name(kind);
    name += std::to_string(id);
    name += ending;
    return name;
}

std::string RecordWriter::showAddress(const Show& show) const {
    const Gallery* gallery = catalogue_.gallery(show.gallery);
    // An unknown gallery gives an empty address, which showPoint passes on as it is.
    if (!gallery) return "";
    return gallery->address.empty() ? gallery->title : gallery->title + ", " + gallery->address;
}

Json RecordWriter::showElement(const Show& show) const {
    Json element{{"id", show.id},
                 {"title", show.title},
                 {"excerpt", show.excerpt},
                 {"image", picture(pictureName(show))},
                 {"locked", show.locked ? 1 : 0},
                 {"opening_date", show.openingDate},
                 {"closing_date", show.closingDate}};
    // The "gallery" key is absent, not null, when the show's gallery is not in the catalogue.
    if (const Gallery* gallery = catalogue_.gallery(show.gallery))
        element["gallery"] = Json{{"id", gallery->id}, {"title", gallery->title}};
    return element;
}

Json RecordWriter::galleryElement(const Gallery& gallery) const {
    return Json{{"id", gallery.id},
                {"title", gallery.title},
                {"address", gallery.address},
                {"excerpt", gallery.excerpt},
                {"image", picture(pictureName("g", gallery.id))},
                {"locked", 0}};
}

Json RecordWriter::artworkElement(const Artwork& work) const {
    Json element{{"id", work.id}, {"title", work.title}};
    // The excerpt is made of the artist's name and the year, as in "Name, 1998". Without a known
    // artist both "excerpt" and "artist" are missing from the element.
    if (const Artist* artist = catalogue_.artist(work.artist)) {
        element["excerpt"] = artist->name + ", " + std::to_string(work.year);
        element["artist"] = Json{{"id", artist->id}, {"name", artist->name}};
    }
    element["image"] = picture(pictureName("a", work.id));
    element["locked"] = 0;
    return element;
}

Json RecordWriter::artistElement(const Artist& artist) const {
    return Json{{"id", artist.id},
                {"name", artist.name},
                {"excerpt", artist.excerpt},
                {"image", picture(pictureName("ar", artist.id))},
                {"locked", 0}};
}

Json RecordWriter::tourElement(const Tour& tour) const {
    return Json{{"id", tour.id},
                {"title", tour.title},
                {"excerpt", tour.length},
                {"image", picture(pictureName("t", tour.id))},
                {"locked", 0}};
}

Json RecordWriter::showRecord(const Show& show, const Account* account) const {
    Json artists = Json::array();
    for (int id : show.artists)
        if (const Artist* artist = catalogue_.artist(id))
            artists.push_back(Json{{"id", artist->id}, {"name", artist->name}});
    // Counts the maps that hold the show, so "on_map" can exceed 1: a show on two of three maps
    // gives 2. Being listed twice within one map still counts once.
    int onMap = 0;
    if (account)
        for (const UserMap& map : account->maps)
            onMap += holds(map.exhibits, show.id) ? 1 : 0;
    Json record{{"id", show.id},
                {"title", show.title},
                {"image", picture(pictureName(show))},
                {"opening_date", show.openingDate},
                {"closing_date", show.closingDate},
                {"description", show.description},
                {"artists", artists}};
    if (const Gallery* gallery = catalogue_.gallery(show.gallery))
        record["gallery"] = Json{{"id", gallery->id}, {"title", gallery->title}};
    // Likes and maps are compared by bare id. An event therefore gets 0 for them, as it could
    // otherwise take over the values of an exhibition with the same number.
    bool exhibition = show.kind == ShowKind::Exhibition;
    record["liked"] = exhibition && account && holds(account->likedExhibits, show.id) ? 1 : 0;
    record["on_map"] = exhibition ? onMap : 0;
    record["artworks_count"] =
        exhibition ? static_cast<int>(catalogue_.artworksOfExhibition(show.id).size()) : 0;
    return record;
}

Json RecordWriter::galleryRecord(const Gallery& gallery, const Account* account) const {
    Json record{{"id", gallery.id},
                {"title", gallery.title},
                {"image", picture(pictureName("g", gallery.id))},
                {"logo", gallery.paid ? picture(pictureName("g", gallery.id, "-logo.png"))
                                      : Json{{"src", ""}}},
                {"description", gallery.description},
                {"address", gallery.address},
                {"phone", gallery.phone},
                {"email", gallery.email},
                {"website", gallery.website},
                {"opening_hours", gallery.openingHours},
                {"visited", account && holds(account->visitedGalleries, gallery.id) ? 1 : 0},
                {"paid", gallery.paid ? 1 : 0}};
    if (const Area* area = catalogue_.area(gallery.area))
        record["area"] = Json{{"id", area->id}, {"title", area->title}};
    // The helper serves only as a test here, because this record names its fields "lat" and "lng"
    // while the helper's object uses "latitude" and "longitude".
    if (!coordinates(gallery).is_null())
        record["coords"] =
            Json{{"lat", gallery.coordinates->latitude}, {"lng", gallery.coordinates->longitude}};
    // With no presented show the "exhibition" key is left out. The artists listed here carry a
    // picture, unlike those in showRecord.
    if (const Show* show = catalogue_.presentedShow(gallery.id)) {
        Json artists = Json::array();
        for (int artistId : show->artists)
            if (const Artist* artist = catalogue_.artist(artistId))
                artists.push_back(Json{{"id", artist->id},
                                       {"name", artist->name},
                                       {"image", picture(pictureName("ar", artist->id))}});
        record["exhibition"] = Json{{"id", show->id},
                                    {"title", show->title},
                                    {"image", picture(pictureName(*show))},
                                    {"opening_date", show->openingDate},
                                    {"closing_date", show->closingDate},
                                    {"artists", artists}};
    }
    return record;
}

Json RecordWriter::artworkRecord(const Artwork& work, const Account* account) const {
    Json record{{"id", work.id},
                {"title", work.title},
                {"image", Json{{"src", pictureUrl(pictureName("a", work.id))},
                               {"original", pictureUrl(pictureName("a", work.id, "-full.jpg"))}}}};
    if (const Artist* artist = catalogue_.artist(work.artist))
        record["artist"] = Json{{"id", artist->id}, {"name", artist->name}};
    if (const Gallery* gallery = catalogue_.gallery(work.gallery))
        record["gallery"] = Json{{"id", gallery->id}, {"title", gallery->title}};
    // A bool is assigned here, where showRecord gives 1 or 0.
    record["liked"] = account && holds(account->likedArtworks, work.id);
    record["description"] = work.description;
    const ArtHunt& hunt = catalogue_.artHunt();
    // "arthunt" is present only for works that belong to the hunt, for guests too, who see 0
    // hunted.
    if (holds(hunt.artworks, work.id)) {
        int hunted = 0;
        if (account)
            for (int found : account->huntedArtworks)
                hunted += holds(hunt.artworks, found) ? 1 : 0;
        record["arthunt"] = Json{{"title", hunt.title},
                                 {"artworks_hunted", hunted},
                                 {"artworks_count", static_cast<int>(hunt.artworks.size())}};
    }
    return record;
}

Json RecordWriter::artistRecord(const Artist& artist) const {
    return Json{{"id", artist.id},
                {"image", picture(pictureName("ar", artist.id))},
                {"name", artist.name},
                {"birthday", artist.birthday},
                {"deathday", artist.deathday},
                {"bio", artist.bio}};
}

Json RecordWriter::tourAnswer(const Tour& tour) const {
    const auto& tours = catalogue_.tours();
    // The tour must be one of catalogue_.tours(): the neighbours are taken from its position
    // there, which is not compared with end().
    auto position = std::find_if(tours.begin(), tours.end(),
                                 [&](const Tour& other) { return other.id == tour.id; });
    // The ends of the list give null and the pager does not wrap around. With tours 4, 7, 9, tour
    // 7 has 4 and 9 as neighbours, and tour 4 has null and 7.
    Json previous = position == tours.begin() ? Json(nullptr) : Json(std::prev(position)->id);
    Json next = std::next(position) == tours.end() ? Json(nullptr) : Json(std::next(position)->id);
    CalendarDate today = catalogue_.today();
    Json data{
        {"id", tour.id}, {"title", tour.title}, {"image", picture(pictureName("t", tour.id))}};
    if (!tour.address.empty()) data["address"] = tour.address;
    data["price"] = tour.price;
    data["length"] = tour.length;
    data["description"] = tour.description;
    data["previous"] = previous;
    data["next"] = next;
    // The range starts tomorrow and spans 90 days, both ends included: on 1 March it runs from 2
    // March to 30 May.
    data["date_range"] = today.plusDays(1).text() + " - " + today.plusDays(90).text();
    data["time_range"] = tour.timeRange;
    // Counts the ids the tour lists, including any that the loop below skips because the catalogue
    // lacks them.
    data["total_exhibits"] = static_cast<int>(tour.exhibitions.size());

    Json exhibits = Json::array();
    for (int id : tour.exhibitions)
        if (const Show* show = catalogue_.exhibition(id))
            exhibits.push_back(Json{{"id", show->id},
                                    {"name", show->title},
                                    {"image", pictureUrl(pictureName(*show))}});
    Json galleries = Json::array();
    for (int id : tour.galleries) {
        if (const Gallery* gallery = catalogue_.gallery(id)) {
            Json entry{{"id", gallery->id},
                       {"title", gallery->title},
                       {"image", picture(pictureName("g", gallery->id))}};
            if (gallery->coordinates)
                entry["coords"] = Json{{"lat", gallery->coordinates->latitude},
                                       {"lng", gallery->coordinates->longitude}};
            galleries.push_back(entry);
        }
    }
    // The tour page reads both lists from the record itself.
    data["exhibits"] = exhibits;
    data["galleries"] = galleries;
    return Json{{"code", 200}, {"data", data}};
}

// Null stands for an unknown position. The map point methods test for it beforehand and then omit
// "coordinates", so a null does not end up in a point.
Json RecordWriter::coordinates(const Gallery& gallery) const {
    if (!gallery.coordinates) return nullptr;
    return Json{{"latitude", gallery.coordinates->latitude},
                {"longitude", gallery.coordinates->longitude}};
}

Json RecordWriter::showPoint(const Show& show) const {
    Json point{{"id", show.id}, {"title", show.title}, {"address", showAddress(show)}};
    // A show has no position of its own and takes that of its gallery.
    if (const Gallery* gallery = catalogue_.gallery(show.gallery); gallery && gallery->coordinates)
        point["coordinates"] = coordinates(*gallery);
    return point;
}

Json RecordWriter::galleryPoint(const Gallery& gallery) const {
    // The address is the street alone, whereas showPoint puts the gallery's name in front of it.
    Json point{{"id", gallery.id}, {"title", gallery.title}, {"address", gallery.address}};
    if (gallery.coordinates) point["coordinates"] = coordinates(gallery);
    return point;
}

}  // namespace demo
