/*
 * Serves single catalogue records by the id in the path. A handler parses the id, looks the record
 * up and answers 404 when either step fails; otherwise the writer shapes the JSON. Where the
 * record has per-user fields, the account is fetched as well and passed as a pointer that is null
 * when there is none. The one handler that writes is artworkByImage, which may add a find to the
 * user's art hunt before it builds its answer.
 */
#include "demo/src/RecordRoutes.h"

#include <algorithm>

#include "demo/src/Numbers.h"

namespace demo {

namespace {

Answer exhibit(DemoServices& services, RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    const Show* show = id ? services.catalogue->exhibition(*id) : nullptr;
    if (!show) return Answer::notFound("No such exhibit.");
    // The account stays in this local because showRecord receives a pointer into it; the pointer
    // is null when no account was found.
    auto account = services.users.account(request.user());
    return Answer::record(services.writer.showRecord(*show, account ? &*account : nullptr));
}

Answer event(DemoServices& services, RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    // Events have a lookup of their own, so an exhibition's id is not answered here unless an
    // event has it too. The writer then tells the two kinds apart by the show's kind.
    const Show* show = id ? services.catalogue->event(*id) : nullptr;
    if (!show) return Answer::notFound("No such event.");
    auto account = services.users.account(request.user());
    return Answer::record(services.writer.showRecord(*show, account ? &*account : nullptr));
}

Answer gallery(DemoServices& services, RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    const Gallery* gallery = id ? services.catalogue->gallery(*id) : nullptr;
    if (!gallery) return Answer::notFound("No such gallery.");
    auto account = services.users.account(request.user());
    return Answer::record(services.writer.galleryRecord(*gallery, account ? &*account : nullptr));
}

Answer artist(DemoServices& services, RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    const Artist* artist = id ? services.catalogue->artist(*id) : nullptr;
    if (!artist) return Answer::notFound("No such artist.");
    // An artist's record has no per-user fields, so no account is read.
    return Answer::record(services.writer.artistRecord(*artist));
}

Answer artwork(DemoServices& services, RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    const Artwork* work = id ? services.catalogue->artwork(*id) : nullptr;
    if (!work) return Answer::notFound("No such artwork.");
    auto account = services.users.account(request.user());
    return Answer::record(services.writer.artworkRecord(*work, account ? &*account : nullptr));
}

// The artwork a photo was recognised as: by our id, or by the search service's own id. A
// signed-in user who finds a work of the art hunt this way has hunted it.
Answer artworkByImage(DemoServices& services, RequestContext& request) {
    const std::string& key = request.capture(0);
    auto id = Numbers::parseInt(key);
    const Artwork* work =
        id ? services.catalogue->artwork(*id) : services.catalogue->artworkByUuid(key);
    if (!work) return Answer::notFound("No artwork for this picture.");
    const auto& hunt = services.catalogue->artHunt().artworks;
    if (!request.isGuest() && std::find(hunt.begin(), hunt.end(), work->id) != hunt.end()) {
        services.users.edit([&](UserTable& table) {
            auto& found = table.accounts.at(request.user()).huntedArtworks;
            // The work is added once however often it is photographed. A repeat would raise the
            // hunted count, since artworkRecord counts list entries.
            if (std::find(found.begin(), found.end(), work->id) == found.end())
                found.push_back(work->id);
            // The value returned from the edit is not used here.
            return 0;
        });
    }
    // Read after the edit, so that "artworks_hunted" in this answer already includes the work just
    // found.
    auto account = services.users.account(request.user());
    return Answer::record(services.writer.artworkRecord(*work, account ? &*account : nullptr));
}

Answer tour(DemoServices& services, RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    const auto& tours = services.catalogue->tours();
    const Tour* tour = nullptr;
    // The id -1 stands for the first tour in the catalogue's order, which lets a client open the
    // pager without knowing an id. With no tours it goes through the ordinary lookup instead.
    if (id && *id == -1 && !tours.empty())
        tour = &tours.front();
    else if (id)
        tour = services.catalogue->tour(*id);
    if (!tour) return Answer::notFound("No such tour.");
    // Sent with Answer::json because tourAnswer already builds the outer object with "code" and
    // "data".
    return Answer::json(services.writer.tourAnswer(*tour));
}

}  // namespace

void RecordRoutes::add(Router& router, DemoServices& services) {
    router.add(
        Method::Get, "/exhibits/(\\d+)", "exhibits/point-src", bind(services, exhibit),
        {"home/points/point[0]", "profile/my-exhibits/point-src", "profile/my-tour/point-src"});
    router.add(Method::Get, "/events/(\\d+)", "events/point-src", bind(services, event));
    router.add(Method::Get, "/galleries/(\\d+)", "gallery-info/search-point-src",
               bind(services, gallery),
               {"gallery-info/point-src", "home/points/point[1]", "galleries-list/point-src",
                "galleries-directory-list/point-src", "map/galleries/point-src",
                "profile/my-galleries/point-src"});
    router.add(Method::Get, "/artists/(\\d+)", "artists/point-src", bind(services, artist));
    router.add(Method::Get, "/artworks/(\\d+)", "works-list/point-src", bind(services, artwork),
               {"home/points/point[2]", "profile/my-works/point-src"});
    // The pattern accepts digits as well as letters, "_" and "-", so both kinds of key reach
    // artworkByImage. "by-image" is not a number, so the path does not fit the artwork route
    // above.
    router.add(Method::Get, "/artworks/by-image/([A-Za-z0-9_-]+)",
               "works-list/recognition-point-src", bind(services, artworkByImage));
    // The optional minus sign is needed for the id -1.
    router.add(Method::Get, "/tours/(-?\\d+)", "tours/launch", bind(services, tour),
               {"tours/src", "tours/point-src"});
}

}  // namespace demo
