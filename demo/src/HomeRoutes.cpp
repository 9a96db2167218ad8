/*
 * Answers the home tabs, the featured show, the per-user picks, the art hunt, the about record,
 * artwork details and two static pages. HomeRoutes::add ties each path to a handler, and the data
 * handlers read the catalogue through DemoServices and shape records with the writer. The tab
 * handlers share one pattern: parse the page number, build the whole list, let Paging answer. Only
 * the picks look at the user's account.
 */
#include "demo/src/HomeRoutes.h"

#include <algorithm>

#include "demo/src/Numbers.h"
#include "demo/src/Paging.h"

namespace demo {

namespace {

// Drops the shows that isOver reports and, unlike selectedForYou, tests neither isOpen nor locked.
// Filtering comes before paging, so page numbers count only the listed shows.
std::vector<Json> currentShows(const DemoServices& services) {
    std::vector<Json> items;
    for (const Show& show : services.catalogue->exhibitions())
        if (!services.catalogue->isOver(show)) items.push_back(services.writer.showElement(show));
    return items;
}

// Serves both /home/exhibits and /home. A bad page number is refused before any list is built.
Answer showsTab(DemoServices& services, RequestContext& request) {
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    return Paging::list(currentShows(services), *page);
}

Answer galleriesTab(DemoServices& services, RequestContext& request) {
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    std::vector<Json> items;
    for (const Gallery& gallery : services.catalogue->galleries())
        items.push_back(services.writer.galleryElement(gallery));
    return Paging::list(items, *page);
}

Answer artworksTab(DemoServices& services, RequestContext& request) {
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    std::vector<Json> items;
    for (const Artwork& work : services.catalogue->artworks())
        items.push_back(services.writer.artworkElement(work));
    return Paging::list(items, *page);
}

// The first featured show in catalogue order wins and later ones are ignored. With none featured,
// data is null rather than missing, so the key is there either way.
Answer featured(DemoServices& services, RequestContext&) {
    for (const Show& show : services.catalogue->exhibitions()) {
        if (!show.featured) continue;
        return Answer::json(
            Json{{"data", Json{{"id", show.id},
                               {"title", show.title},
                               {"image", services.writer.picture(RecordWriter::pictureName(
                                             "ex", show.id, "-tall.jpg"))}}}});
    }
    return Answer::json(Json{{"data", nullptr}});
}

// A few open shows and works the user has not liked yet, a different few for each user.
Answer selectedForYou(DemoServices& services, RequestContext& request) {
    // May be empty, and then nothing counts as liked and no show or work is left out for that
    // reason.
    auto account = services.users.account(request.user());
    const Catalogue& catalogue = *services.catalogue;
    auto liked = [](const std::vector<int>& list, int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    std::vector<const Show*> shows;
    for (const Show& show : catalogue.exhibitions())
        if (catalogue.isOpen(show) && !show.locked &&
            !(account && liked(account->likedExhibits, show.id)))
            shows.push_back(&show);
    std::vector<const Artwork*> works;
    for (const Artwork& work : catalogue.artworks())
        if (!(account && liked(account->likedArtworks, work.id))) works.push_back(&work);

    auto item = [&](int id, const std::string& title, const std::string& picture) {
        return Json{{"id", id}, {"title", title}, {"image", services.writer.picture(picture)}};
    };
    // The user id sets the starting point, so the same user gets the same picks while the filtered
    // lists stay the same.
    std::size_t offset = static_cast<std::size_t>(request.user());
    Json exhibits = Json::array(), artworks = Json::array();
    for (std::size_t i = 0; i < std::min<std::size_t>(2, shows.size()); ++i) {
        // With 12 shows, user 3 gets indexes 3 and 8, and user 7 gets 7 and, after wrapping, 0. An
        // empty list skips the loop, so the remainder never divides by zero.
        const Show& show = *shows[(offset + i * 5) % shows.size()];
        exhibits.push_back(item(show.id, show.title, RecordWriter::pictureName(show)));
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(3, works.size()); ++i) {
        // With 120 works, user 3 starts at 21 and gets indexes 21, 32 and 43.
        const Artwork& work = *works[(offset * 7 + i * 11) % works.size()];
        artworks.push_back(item(work.id, work.title, RecordWriter::pictureName("a", work.id)));
    }
    return Answer::json(Json{{"exhibits", exhibits}, {"artworks", artworks}});
}

Answer artHunt(DemoServices& services, RequestContext&) {
    const Catalogue& catalogue = *services.catalogue;
    const ArtHunt& hunt = catalogue.artHunt();
    Json galleries = Json::array(), exhibitions = Json::array();
    // Ids the catalogue does not know are skipped without an error, so the answer can hold fewer
    // galleries than the hunt names.
    for (int id : hunt.galleries)
        if (const Gallery* gallery = catalogue.gallery(id))
            galleries.push_back(services.writer.galleryElement(*gallery));
    for (int id : hunt.exhibitions)
        if (const Show* show = catalogue.exhibition(id))
            exhibitions.push_back(services.writer.showElement(*show));
    return Answer::json(Json{{"data", Json{{"title", hunt.title},
                                           {"subtitle", hunt.subtitle},
                                           {"opening_date", hunt.openingDate},
                                           {"closing_date", hunt.closingDate},
                                           {"prize_description", hunt.prizeDescription},
                                           {"galleries", galleries},
                                           {"exhibitions", exhibitions}}}});
}

Answer about(DemoServices& services, RequestContext&) {
    const Json& about = services.catalogue->about();
    Json data{{"image", services.writer.picture(about.at("image").get<std::string>())}};
    // at throws when a key is missing, so the about record must hold image and all six of these.
    for (const char* key : {"title", "subtitle", "description", "instagram", "facebook", "twitter"})
        data[key] = about.at(key);
    return Answer::record(data);
}

Answer searchInfo(DemoServices& services, RequestContext& request) {
    // The route lets through digits only, but parseInt can still yield no value; that and an
    // unknown id both end in the not-found answer.
    auto id = Numbers::parseInt(request.capture(0));
    const Artwork* work = id ? services.catalogue->artwork(*id) : nullptr;
    if (!work) return Answer::notFound("No such artwork.");
    const Artist* artist = services.catalogue->artist(work->artist);
    // The record is an array with one element, and a work whose artist is unknown gets empty
    // credits.
    return Answer::record(Json::array(
        {Json{{"title", work->title},
              {"credits", artist ? artist->name : ""},
              {"description", work->description},
              {"image", services.writer.pictureUrl(RecordWriter::pictureName("a", work->id))}}}));
}

// Title and text go into the markup as they are, so callers must pass text that is valid HTML.
Answer page(const std::string& title, const std::string& text) {
    return Answer::bytes("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                             "</title></head><body><h1>" + title + "</h1><p>" + text +
                             "</p></body></html>",
                         "text/html; charset=utf-8");
}

}  // namespace

// Paths are patterns, which is why the dots in the page names are escaped. The three tabs carry a
// second key, such as home/tabs-gps/tab[0], for the same path. Bound handlers keep a pointer to
// services, so it must outlive the router.
void HomeRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Get, "/home/exhibits", "home/tabs/tab[0]", bind(services, showsTab),
               {"home/tabs-gps/tab[0]"});
    router.add(Method::Get, "/home/galleries", "home/tabs/tab[1]", bind(services, galleriesTab),
               {"home/tabs-gps/tab[1]"});
    router.add(Method::Get, "/home/artworks", "home/tabs/tab[2]", bind(services, artworksTab),
               {"home/tabs-gps/tab[2]"});
    router.add(Method::Get, "/home", "home/src-gps", bind(services, showsTab));
    router.add(Method::Get, "/v2/featured-exhibit", "home/featured-exhibit",
               bind(services, featured));
    router.add(Method::Get, "/v2/home/popup", "selected-for-you/src",
               bind(services, selectedForYou));
    router.add(Method::Get, "/arthunt", "arthunt-data/info-src", bind(services, artHunt));
    router.add(Method::Post, "/about", "about/src", bind(services, about));
    router.add(Method::Get, "/search-info/(\\d+)", "search-info/point-src",
               bind(services, searchInfo));
    router.add(Method::Get, "/pages/privacy\\.html", "privacy-link", [](RequestContext&) {
        return page("Privacy",
                    "The demo server keeps what you send in memory only, until it "
                    "restarts.");
    });
    router.add(Method::Get, "/pages/bot\\.html", "bot-link", [](RequestContext&) {
        return page("Curator bot", "The curator's assistant is not on duty in the demo.");
    });
}

}  // namespace demo
