/*
 * Answers GET requests for lists of catalogue records. A paged handler checks the page number
 * first, then picks matching records in catalogue order, sorts them where the list asks for it,
 * turns them into JSON and cuts out the page last, so that filters and totals cover the whole list
 * and not one page. The near list has no pages and stops at ten rows. The handlers only read the
 * catalogue, and ListRoutes::add ties them to their paths.
 */
#include "demo/src/ListRoutes.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "demo/src/Numbers.h"
#include "demo/src/Paging.h"

namespace demo {

namespace {

// Takes the place of Paging::kPerPage for the calendar, so page 2 starts at row index 20 instead
// of 10.
constexpr int kCalendarPerPage = 20;

// Shared body of the two gallery lists, which differ only in byTitle. The area filter runs before
// paging, so the total in meta counts the galleries of the chosen area.
Answer galleries(DemoServices& services, RequestContext& request, bool byTitle) {
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    // Holds pointers into the catalogue's own list, so that sorting moves pointers and not whole
    // galleries. They must not outlive that list.
    std::vector<const Gallery*> chosen;
    for (const Gallery& gallery : services.catalogue->galleries())
        if (Paging::inArea(request, gallery.area)) chosen.push_back(&gallery);
    // The stable sort leaves galleries with equal titles in catalogue order, so a gallery does not
    // jump between pages from one request to the next.
    if (byTitle)
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const Gallery* a, const Gallery* b) { return a->title < b->title; });
    std::vector<Json> items;
    for (const Gallery* gallery : chosen)
        items.push_back(services.writer.galleryElement(*gallery));
    return Paging::list(items, *page, ListRoutes::areas(*services.catalogue));
}

Answer galleriesList(DemoServices& services, RequestContext& request) {
    return galleries(services, request, false);
}

Answer galleriesDirectory(DemoServices& services, RequestContext& request) {
    return galleries(services, request, true);
}

// Gives at most ten galleries, nearest first. The distance is used only when both lat and lng are
// numbers; one of them alone counts as no position.
Answer galleriesNear(DemoServices& services, RequestContext& request) {
    auto latitude = Numbers::parseDouble(request.variableOr("lat", ""));
    auto longitude = Numbers::parseDouble(request.variableOr("lng", ""));
    struct Near {
        const Gallery* gallery;
        double distance;
    };
    std::vector<Near> near;
    for (const Gallery& gallery : services.catalogue->galleries()) {
        // A gallery without coordinates cannot be ranked, and the distance below reads them
        // without another check.
        if (!gallery.coordinates) continue;
        // Without a position every distance is 0, so the stable sort changes nothing and the
        // answer is the first ten placed galleries in catalogue order.
        double distance =
            latitude && longitude
                ? Numbers::distanceKm(*latitude, *longitude, gallery.coordinates->latitude,
                                      gallery.coordinates->longitude)
                : 0;
        near.push_back({&gallery, distance});
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const Near& a, const Near& b) { return a.distance < b.distance; });
    Json data = Json::array();
    for (std::size_t i = 0; i < near.size() && i < 10; ++i) {
        Json row{{"id", near[i].gallery->id},
                 {"title", near[i].gallery->title},
                 {"address", near[i].gallery->address}};
        // Rounds to one decimal: 2.347 becomes 23.47, then 23, then 2.3. The sort has already used
        // the exact value. Without a position the key is left out, so the placeholder 0 is never
        // shown as a real distance.
        if (latitude && longitude) row["distance"] = std::round(near[i].distance * 10) / 10;
        data.push_back(row);
    }
    return Answer::json(Json{{"data", data}});
}

// Lists the exhibitions that are not over, in catalogue order, with the area tabs in meta.
Answer exhibits(DemoServices& services, RequestContext& request) {
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    const Catalogue& catalogue = *services.catalogue;
    std::vector<Json> items;
    for (const Show& show : catalogue.exhibitions()) {
        const Gallery* gallery = catalogue.gallery(show.gallery);
        // The area belongs to the gallery, not the show, so a show whose gallery is not found is
        // dropped. The null test must stay ahead of gallery->area.
        if (catalogue.isOver(show) || !gallery || !Paging::inArea(request, gallery->area)) continue;
        items.push_back(services.writer.showElement(show));
    }
    return Paging::list(items, *page, ListRoutes::areas(catalogue));
}

// "gallery_id", else "artist_id", else "exhibit_id", as the app sends them; none = no filter.
struct ListFilter {
    std::string name;
    std::optional<int> id;  // none: the filter's text is not an id, nothing matches
};

// The first name with non-empty text wins: gallery_id=3 with artist_id=7 filters by gallery 3
// alone. Text such as "abc" still gives a filter, but one without an id, which callers must tell
// apart from no filter.
std::optional<ListFilter> filterOf(const RequestContext& request) {
    for (const char* name : {"gallery_id", "artist_id", "exhibit_id"})
        if (auto value = request.variable(name); value && !value->empty())
            return ListFilter{name, Numbers::parseInt(*value)};
    return std::nullopt;
}

// Lists artists, narrowed by gallery or exhibit. The ids are collected first and the artists
// walked afterwards, which keeps catalogue order and lists an artist once however many shows or
// works led to them.
Answer artists(DemoServices& services, RequestContext& request) {
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    const Catalogue& catalogue = *services.catalogue;
    auto filter = filterOf(request);
    std::set<int> wanted;
    // An artist_id filter does not narrow this list; it reads as if no filter were given.
    bool filtered = filter && filter->name != "artist_id";
    // When the id is not a number, wanted stays empty while filtered stays true, so the answer is
    // an empty page and not the full list.
    if (filtered && filter->id) {
        for (const Show& show : catalogue.exhibitions())
            if ((filter->name == "gallery_id" && show.gallery == *filter->id) ||
                (filter->name == "exhibit_id" && show.id == *filter->id))
                wanted.insert(show.artists.begin(), show.artists.end());
        // A gallery also brings in artists through its artworks, even when none of its shows names
        // them. An exhibit filter goes by the show's own artists only.
        for (const Artwork& work : catalogue.artworks())
            if (filter->name == "gallery_id" && work.gallery == *filter->id)
                wanted.insert(work.artist);
    }
    std::vector<Json> items;
    for (const Artist& artist : catalogue.artists())
        if (!filtered || wanted.count(artist.id))
            items.push_back(services.writer.artistElement(artist));
    return Paging::list(items, *page);
}

Answer artworks(DemoServices& services, RequestContext& request) {
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    auto filter = filterOf(request);
    std::vector<Json> items;
    for (const Artwork& work : services.catalogue->artworks()) {
        if (filter) {
            // Picks the field to compare by the filter's name; the last branch stands for
            // exhibit_id, the only name left.
            int value = filter->name == "gallery_id"  ? work.gallery
                        : filter->name == "artist_id" ? work.artist
                                                      : work.exhibition;
            if (!filter->id || value != *filter->id) continue;
        }
        items.push_back(services.writer.artworkElement(work));
    }
    return Paging::list(items, *page);
}

// Builds the calendar for one gallery, or for all when gallery is none. Callers check that the
// gallery exists, since an unknown id would simply give an empty calendar here.
Answer calendar(DemoServices& services, RequestContext& request, std::optional<int> gallery) {
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    const Catalogue& catalogue = *services.catalogue;
    std::string mode = request.variableOr("date_filter", "");
    std::vector<const Show*> rows;
    auto consider = [&](const Show& show) {
        if (gallery && show.gallery != *gallery) return;
        // "now" and "closing" keep the same shows and differ only in their order below. "opening"
        // includes shows that open today. Missing or unknown text falls to the last branch, which
        // keeps whatever is not over.
        bool keep = mode == "now"       ? catalogue.isOpen(show)
                    : mode == "opening" ? show.opens >= catalogue.today()
                    : mode == "closing" ? catalogue.isOpen(show)
                                        : !catalogue.isOver(show);
        if (keep) rows.push_back(&show);
    };
    for (const Show& show : catalogue.exhibitions())
        consider(show);
    for (const Show& show : catalogue.events())
        consider(show);
    // Dates are compared as text, which is chronological only while they are written year first
    // with fixed widths. Equal dates fall back to the id, so the order does not depend on
    // exhibitions being gathered before events.
    std::stable_sort(rows.begin(), rows.end(), [&](const Show* a, const Show* b) {
        const std::string& left = mode == "closing" ? a->closingDate : a->openingDate;
        const std::string& right = mode == "closing" ? b->closingDate : b->openingDate;
        return left != right ? left < right : a->id < b->id;
    });
    std::vector<Json> items;
    for (const Show* show : rows)
        items.push_back(Json{{"id", show->id},
                             {"title", show->title},
                             {"opening_date", show->openingDate},
                             {"closing_date", show->closingDate}});
    // The page is cut before the split by kind, so exhibitions and events share its 20 rows, for
    // example 14 and 6.
    Json pageRows = Paging::slice(items, *page, kCalendarPerPage);
    Json shows = Json::array(), events = Json::array();
    for (const Json& row : pageRows) {
        // The kind is found again by looking the id up among the exhibitions, so an event must not
        // share an id with an exhibition.
        const Show* show = catalogue.exhibition(row["id"].get<int>());
        (show ? shows : events).push_back(row);
    }
    return Answer::json(Json{{"data", pageRows},
                             {"exhibitions", Json{{"data", shows}}},
                             {"events", Json{{"data", events}}}});
}

// Missing or empty gallery_id means the whole city, while text that is no id, or an unknown
// gallery, is answered as not found.
Answer cityCalendar(DemoServices& services, RequestContext& request) {
    std::optional<int> gallery;
    if (auto text = request.variable("gallery_id"); text && !text->empty()) {
        gallery = Numbers::parseInt(*text);
        if (!gallery || !services.catalogue->gallery(*gallery))
            return Answer::notFound("No such gallery.");
    }
    return calendar(services, request, gallery);
}

Answer galleryCalendar(DemoServices& services, RequestContext& request) {
    // The route admits digits only, yet a run too long for an int still parses to nothing, so the
    // result needs its check.
    auto gallery = Numbers::parseInt(request.capture(0));
    if (!gallery || !services.catalogue->gallery(*gallery))
        return Answer::notFound("No such gallery.");
    return calendar(services, request, gallery);
}

}  // namespace

// Keeps the catalogue's order of areas. MapRoutes uses it too, so a change here reaches the map
// answers.
Json ListRoutes::areas(const Catalogue& catalogue) {
    Json out = Json::array();
    for (const Area& area : catalogue.areas())
        out.push_back(Json{{"id", area.id}, {"title", area.title}});
    return out;
}

// The parentheses in a path are what the handler reads with capture(0); changing the groups means
// changing the handler.
void ListRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Get, "/galleries", "galleries-list/src", bind(services, galleriesList));
    router.add(Method::Get, "/galleries/directory", "galleries-directory-list/src",
               bind(services, galleriesDirectory));
    router.add(Method::Get, "/galleries/near", "galleries-near/src", bind(services, galleriesNear));
    router.add(Method::Get, "/exhibits", "exhibits/src", bind(services, exhibits));
    router.add(Method::Get, "/artists", "artists/src", bind(services, artists));
    router.add(Method::Get, "/artworks", "works-list/src", bind(services, artworks));
    router.add(Method::Get, "/calendar", "calendar/src", bind(services, cityCalendar));
    router.add(Method::Get, "/galleries/(\\d+)/calendar", "calendar/gallery-src",
               bind(services, galleryCalendar));
}

}  // namespace demo
