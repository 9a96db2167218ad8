/*
 * Answers the search requests by walking the whole catalogue and turning the matching records into
 * JSON through the record writer. Both searches check the page number first and cut every result
 * list with that one page. Keyword search tests each kind of record separately, while filter
 * search selects artworks and derives the artists and exhibitions from them.
 */
#include "demo/src/SearchRoutes.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "demo/src/Numbers.h"
#include "demo/src/Paging.h"

namespace demo {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Case-insensitive substring match over the given texts; an empty keyword matches nothing.
bool matches(const std::string& keyword, std::initializer_list<std::string> texts) {
    // Without this test an empty keyword would be found at position 0 of every text. The keyword
    // must arrive in lower case, since only the texts are lowered here: "art" finds "Modern Art",
    // but "Art" would not.
    if (keyword.empty()) return false;
    for (const std::string& text : texts)
        if (lowerCase(text).find(keyword) != std::string::npos) return true;
    return false;
}

Json group(const std::vector<Json>& items, int page) {
    return Json{{"data", Paging::slice(items, page, SearchRoutes::kPerGroup)}};
}

std::string artistNames(const Catalogue& catalogue, const std::vector<int>& ids) {
    std::string names;
    // Ids without an artist in the catalogue are skipped. The space keeps the end of one name from
    // running into the start of the next.
    for (int id : ids)
        if (const Artist* artist = catalogue.artist(id)) names += artist->name + " ";
    return names;
}

Answer filters(DemoServices& services, RequestContext&) {
    return Answer::json(services.catalogue->searchFilters());
}

Answer keywordSearch(DemoServices& services, RequestContext& request) {
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    const Catalogue& catalogue = *services.catalogue;
    const RecordWriter& writer = services.writer;
    std::string keyword = lowerCase(request.variableOr("keyword", ""));
    std::vector<Json> galleries, exhibitions, artists, tours, artworks, events;
    for (const Gallery& gallery : catalogue.galleries())
        if (matches(keyword, {gallery.title, gallery.address, gallery.excerpt}))
            galleries.push_back(writer.galleryElement(gallery));
    // Shows that are over are dropped before matching, which also spares building their artists'
    // names; events follow the same rule.
    for (const Show& show : catalogue.exhibitions())
        if (!catalogue.isOver(show) &&
            matches(keyword, {show.title, show.excerpt, artistNames(catalogue, show.artists)}))
            exhibitions.push_back(writer.showElement(show));
    for (const Artist& artist : catalogue.artists())
        if (matches(keyword, {artist.name, artist.excerpt}))
            artists.push_back(writer.artistElement(artist));
    for (const Tour& tour : catalogue.tours())
        if (matches(keyword, {tour.title, tour.description}))
            tours.push_back(writer.tourElement(tour));
    for (const Artwork& work : catalogue.artworks()) {
        const Artist* artist = catalogue.artist(work.artist);
        // A work whose artist is unknown can still be found by its title.
        if (matches(keyword, {work.title, artist ? artist->name : ""}))
            artworks.push_back(writer.artworkElement(work));
    }
    for (const Show& show : catalogue.events())
        if (!catalogue.isOver(show) && matches(keyword, {show.title, show.excerpt}))
            events.push_back(writer.showElement(show));
    return Answer::json(Json{{"galleries", group(galleries, *page)},
                             {"exhibitions", group(exhibitions, *page)},
                             {"artists", group(artists, *page)},
                             {"tours", group(tours, *page)},
                             {"artworks", group(artworks, *page)},
                             {"events", group(events, *page)}});
}

Answer filterSearch(DemoServices& services, RequestContext& request) {
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    const Catalogue& catalogue = *services.catalogue;
    std::string keyword = lowerCase(request.variableOr("keyword", ""));
    auto gender = request.variable("gender");
    auto type = request.variable("type");
    auto genre = request.variable("genre");
    // An absent or empty filter lets every work through, while one that is not a number lets none
    // through. A filter of "3" passes only the value 3.
    auto sameId = [](const std::optional<std::string>& wanted, int value) {
        if (!wanted || wanted->empty()) return true;
        auto id = Numbers::parseInt(*wanted);
        return id && *id == value;
    };

    std::vector<Json> artworks;
    std::set<int> artistIds, exhibitionIds;
    for (const Artwork& work : catalogue.artworks()) {
        const Artist* artist = catalogue.artist(work.artist);
        // The gender and keyword tests below read the artist, so a work without one is left out
        // here, unlike in the keyword search.
        if (!artist) continue;
        if (gender && !gender->empty() && artist->gender != *gender) continue;
        if (!sameId(type, work.type) || !sameId(genre, work.genre)) continue;
        // An empty keyword means no narrowing here, so it has to be tested before matches, which
        // would reject every work.
        if (!keyword.empty() && !matches(keyword, {work.title, artist->name})) continue;
        artworks.push_back(services.writer.artworkElement(work));
        artistIds.insert(work.artist);
        // An exhibition id of 0 is not collected.
        if (work.exhibition) exhibitionIds.insert(work.exhibition);
    }
    std::vector<Json> exhibitions, artists;
    // Walking the catalogue instead of the ids keeps its order, and the sets let a record appear
    // once however many works led to it.
    for (const Show& show : catalogue.exhibitions())
        if (exhibitionIds.count(show.id) && !catalogue.isOver(show))
            exhibitions.push_back(services.writer.showElement(show));
    for (const Artist& artist : catalogue.artists())
        if (artistIds.count(artist.id)) artists.push_back(services.writer.artistElement(artist));
    // Exhibitions sit directly under "data", while artists and artworks are each wrapped in an
    // object with their own "data".
    return Answer::json(Json{{"data", Paging::slice(exhibitions, *page, SearchRoutes::kPerGroup)},
                             {"artists", group(artists, *page)},
                             {"artworks", group(artworks, *page)}});
}

}  // namespace

void SearchRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Get, "/search/filters", "search-data/filters-src", bind(services, filters));
    router.add(Method::Post, "/search", "search-data/keyword-src", bind(services, keywordSearch));
    router.add(Method::Post, "/search/filter", "search-data/filter-src",
               bind(services, filterSearch));
}

}  // namespace demo
