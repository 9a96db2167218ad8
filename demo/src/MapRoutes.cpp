/*
 * Answers the map page's requests for markers and manages the maps that users keep. The marker
 * handlers pair each record with its distance from the caller's position, sort the pairs nearest
 * first and write them as JSON without paging. The handlers under /me/maps do their work inside a
 * callback given to withAccount, which hands them the account to read or change. A single map is
 * instead looked up across all accounts through services.users.read, so it needs no account of the
 * caller.
 */
#include "demo/src/MapRoutes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "demo/src/ListRoutes.h"
#include "demo/src/Numbers.h"
#include "demo/src/Paging.h"

namespace demo {

namespace {

// Exists only as a full pair; an unknown position is an empty optional, never a zero latitude or
// longitude.
struct Position {
    double latitude;
    double longitude;
};

// "null" (no fix yet) and anything else that is not a number leave the position unknown.
std::optional<Position> positionOf(const std::string& latitude, const std::string& longitude) {
    auto lat = Numbers::parseDouble(latitude);
    auto lng = Numbers::parseDouble(longitude);
    // One usable coordinate is not enough: "52.1" with "null" gives no position.
    if (!lat || !lng) return std::nullopt;
    return Position{*lat, *lng};
}

// Without a fix every point is as near as any other; a point without a place comes last.
double distanceTo(const std::optional<Position>& from, const std::optional<Coordinates>& to) {
    // This test comes first, so without a fix even points without a place get 0 and stay where the
    // catalogue has them.
    if (!from) return 0;
    // Infinity sorts after any real distance. It must not reach the JSON, which has no way to
    // write it.
    if (!to) return std::numeric_limits<double>::infinity();
    return Numbers::distanceKm(from->latitude, from->longitude, to->latitude, to->longitude);
}

// Compares the distances alone, never the items, which here are pointers with no useful order.
// Being stable, it keeps catalogue order for equal distances, and so for the whole list when there
// is no fix.
template <typename Item>
void nearestFirst(std::vector<std::pair<double, Item>>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Lists the points of one category, nearest first. Points without coordinates stay in the answer,
// at the end once the position is known.
Answer category(DemoServices& services, RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    // An id too large for an int ends up as a null category, the same as an unknown one.
    const MapCategory* category = id ? services.catalogue->mapCategory(*id) : nullptr;
    if (!category) return Answer::notFound("No such category.");
    auto position = positionOf(request.variableOr("lat", ""), request.variableOr("lng", ""));
    std::vector<std::pair<double, const MapPoint*>> points;
    for (const MapPoint& point : category->points)
        points.emplace_back(distanceTo(position, point.coordinates), &point);
    nearestFirst(points);
    Json data = Json::array();
    for (const auto& [distance, point] : points) {
        Json row{{"id", point->id}, {"title", point->title}};
        // A point without a place has no coords key at all, rather than a null or zero pair.
        if (point->coordinates)
            row["coords"] =
                Json{{"lat", point->coordinates->latitude}, {"lng", point->coordinates->longitude}};
        row["address"] = point->address;
        // Both tests are needed: without a position the distance is a meaningless 0, and without
        // coordinates it is infinite. One decimal is kept, so 0.86 becomes 0.9.
        if (position && point->coordinates) row["distance"] = std::round(distance * 10) / 10;
        row["image"] = services.writer.pictureUrl(RecordWriter::pictureName("c", point->id));
        data.push_back(row);
    }
    return Answer::json(Json{{"code", 200}, {"data", data}});
}

// Gives the exhibitions that are not over as markers, nearest first. A show has no place of its
// own here, so its gallery supplies both the area and the coordinates.
Answer exhibitPoints(DemoServices& services, RequestContext& request) {
    const Catalogue& catalogue = *services.catalogue;
    auto position = positionOf(request.capture(0), request.capture(1));
    std::vector<std::pair<double, const Show*>> shows;
    for (const Show& show : catalogue.exhibitions()) {
        const Gallery* gallery = catalogue.gallery(show.gallery);
        // The gallery must be known to be non-null before its area is read here and its
        // coordinates below.
        if (catalogue.isOver(show) || !gallery || !Paging::inArea(request, gallery->area)) continue;
        shows.emplace_back(distanceTo(position, gallery->coordinates), &show);
    }
    nearestFirst(shows);
    Json data = Json::array();
    for (const auto& [distance, show] : shows)
        data.push_back(services.writer.showPoint(*show));
    return Answer::json(
        Json{{"data", data}, {"meta", Json{{"areas", ListRoutes::areas(catalogue)}}}});
}

// Differs from galleriesNearMe in filtering by area, setting no limit and keeping galleries
// without coordinates, which come last once there is a fix.
Answer galleryPoints(DemoServices& services, RequestContext& request) {
    const Catalogue& catalogue = *services.catalogue;
    auto position = positionOf(request.capture(0), request.capture(1));
    std::vector<std::pair<double, const Gallery*>> galleries;
    for (const Gallery& gallery : catalogue.galleries())
        if (Paging::inArea(request, gallery.area))
            galleries.emplace_back(distanceTo(position, gallery.coordinates), &gallery);
    nearestFirst(galleries);
    Json data = Json::array();
    for (const auto& [distance, gallery] : galleries)
        data.push_back(services.writer.galleryPoint(*gallery));
    return Answer::json(
        Json{{"data", data}, {"meta", Json{{"areas", ListRoutes::areas(catalogue)}}}});
}

// Gives at most ten galleries and ignores the area filter. Without a fix these are the first ten
// placed galleries in catalogue order.
Answer galleriesNearMe(DemoServices& services, RequestContext& request) {
    auto position = positionOf(request.variableOr("lat", ""), request.variableOr("lng", ""));
    std::vector<std::pair<double, const Gallery*>> galleries;
    // The rows below read the coordinates unchecked, so galleries without them have to be left out
    // here.
    for (const Gallery& gallery : services.catalogue->galleries())
        if (gallery.coordinates)
            galleries.emplace_back(distanceTo(position, gallery.coordinates), &gallery);
    nearestFirst(galleries);
    Json list = Json::array();
    for (std::size_t i = 0; i < galleries.size() && i < 10; ++i) {
        const Gallery& gallery = *galleries[i].second;
        // The same title goes out under both name and title, so the two must change together.
        list.push_back(Json{{"id", gallery.id},
                            {"name", gallery.title},
                            {"title", gallery.title},
                            {"coords", Json{{"lat", gallery.coordinates->latitude},
                                            {"lng", gallery.coordinates->longitude}}},
                            {"address", gallery.address}});
    }
    return Answer::json(Json{{"galleries", list}});
}

// Searches this account's maps only, so another user's map id gives null. The pointer leads into
// account.maps and must not be used after a map is added or removed.
UserMap* mapOf(Account& account, int id) {
    for (UserMap& map : account.maps)
        if (map.id == id) return &map;
    return nullptr;
}

Answer mapsList(DemoServices& services, RequestContext& request) {
    return withAccount(services, request, [](Account& account, UserTable&) {
        Json data = Json::array();
        for (const UserMap& map : account.maps)
            data.push_back(Json{{"id", map.id}, {"title", map.title}});
        return Answer::json(Json{{"data", data}});
    });
}

// Lists the user's maps, each marked with whether it already holds the exhibit. It serves two
// routes: the id comes from the path if there is one, otherwise from the exhibit_id variable.
Answer mapsForExhibit(DemoServices& services, RequestContext& request) {
    auto text =
        request.capture(0).empty() ? request.variableOr("exhibit_id", "") : request.capture(0);
    auto id = Numbers::parseInt(text);
    // The exhibit is checked before the account is asked for, so an unknown one is answered as not
    // found whoever asks.
    if (!id || !services.catalogue->exhibition(*id)) return Answer::notFound("No such exhibit.");
    return withAccount(services, request, [&](Account& account, UserTable&) {
        Json data = Json::array();
        for (const UserMap& map : account.maps) {
            bool added =
                std::find(map.exhibits.begin(), map.exhibits.end(), *id) != map.exhibits.end();
            data.push_back(Json{{"id", map.id}, {"title", map.title}, {"added", added}});
        }
        return Answer::json(Json{{"data", data}});
    });
}

// Anyone may read a user map: shared links open it for guests too.
Answer oneMap(DemoServices& services, RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    // Carries copies of the map and its owner's name out of the read callback, so the answer can
    // be built afterwards without holding references into the user table.
    struct Found {
        UserMap map;
        std::string owner;
    };
    auto found = services.users.read([&](const UserTable& table) -> std::optional<Found> {
        // Id 0 is turned away before the search, so a map stored under 0 cannot be opened through
        // this route.
        if (!id || *id == 0) return std::nullopt;
        // Walks all accounts until the id turns up. The first match is enough because createMap
        // numbers maps from one counter shared by the whole table.
        for (const auto& [userId, account] : table.accounts)
            for (const UserMap& map : account.maps)
                if (map.id == *id) return Found{map, account.name};
        return std::nullopt;
    });
    if (!found) return Answer::notFound("No such map.");
    Json exhibitions = Json::array();
    // Exhibits that the catalogue does not know are passed over, so the answer can list fewer than
    // the map stores.
    for (int exhibit : found->map.exhibits)
        if (const Show* show = services.catalogue->exhibition(exhibit))
            exhibitions.push_back(services.writer.showPoint(*show));
    return Answer::json(Json{{"data", Json{{"id", found->map.id},
                                           {"title", found->map.title},
                                           {"owner", Json{{"name", found->owner}}},
                                           {"exhibitions", exhibitions}}}});
}

// Used only to compare titles, never to store them. It works byte by byte, and the lambda takes
// unsigned char because std::tolower is undefined for negative values.
std::string folded(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Checks run from cheap to costly: guest, blank title, length, and last the comparison with the
// account's other maps, which needs the account.
Answer createMap(DemoServices& services, RequestContext& request) {
    if (request.isGuest()) return Answer::loginNeeded();
    std::string title = request.variableOr("title", "");
    auto invalid = [](const std::string& problem) {
        // The same sentence serves as the general message and as the error listed under the title
        // field.
        return Answer::error(422, problem, Json{{"title", Json::array({problem})}});
    };
    // Catches the empty title as well as one made of spaces and tabs, since both give npos.
    if (title.find_first_not_of(" \t") == std::string::npos)
        return invalid("The title is required.");
    // Counts code points, not bytes, so 20 accented letters pass and 21 do not. The title is not
    // trimmed, so outer spaces count too.
    if (Numbers::characterCount(title) > MapRoutes::kMaximumTitleLength)
        return invalid("The title may not be greater than 20 characters.");
    return withAccount(services, request, [&](Account& account, UserTable& table) {
        // Titles are unique within one account and regardless of ASCII case: "My Map" blocks "my
        // map". Other users may use the same title.
        for (const UserMap& map : account.maps)
            if (folded(map.title) == folded(title)) return Answer::error(422, "Title taken");
        // The new map takes the counter's current value and moves it on, so with 7 the map gets 7
        // and the next one 8. The title is kept as typed and the exhibit list starts empty.
        account.maps.push_back({table.nextMapId++, title, {}});
        return Answer::json(Json{{"data", Json{{"id", account.maps.back().id}, {"title", title}}}});
    });
}

// Serves both delete routes: the id in the path comes first, then the id variable.
Answer deleteMap(DemoServices& services, RequestContext& request) {
    std::string text =
        request.capture(0).empty() ? request.variableOr("id", "") : request.capture(0);
    auto id = Numbers::parseInt(text);
    return withAccount(services, request, [&](Account& account, UserTable&) {
        // The test of id stands before *id, so missing or unreadable text matches no map and ends
        // as not found.
        auto found = std::find_if(account.maps.begin(), account.maps.end(),
                                  [&](const UserMap& map) { return id && map.id == *id; });
        if (found == account.maps.end()) return Answer::notFound("No such map.");
        account.maps.erase(found);
        return Answer::ok();
    });
}

// Shared body of adding and removing an exhibit. Both check the exhibit against the catalogue
// first, then look for the map in the caller's own account.
Answer setMembership(DemoServices& services, RequestContext& request, bool member) {
    auto mapId = Numbers::parseInt(request.capture(0));
    auto exhibitId = Numbers::parseInt(request.capture(1));
    if (!exhibitId || !services.catalogue->exhibition(*exhibitId))
        return Answer::notFound("No such exhibit.");
    return withAccount(services, request, [&](Account& account, UserTable&) {
        UserMap* map = mapId ? mapOf(account, *mapId) : nullptr;
        if (!map) return Answer::notFound("No such map.");
        auto& list = map->exhibits;
        auto at = std::find(list.begin(), list.end(), *exhibitId);
        // Repeating a request is harmless: adding a present exhibit or removing an absent one
        // changes nothing and still answers ok, so the list holds no duplicates. New exhibits go
        // to the end.
        if (member && at == list.end()) list.push_back(*exhibitId);
        if (!member && at != list.end()) list.erase(at);
        return Answer::ok();
    });
}

Answer addExhibit(DemoServices& services, RequestContext& request) {
    return setMembership(services, request, true);
}

Answer deleteExhibit(DemoServices& services, RequestContext& request) {
    return setMembership(services, request, false);
}

}  // namespace

// The position segments take any text without a slash, so "null" and "-0.12" reach the handler,
// whereas ids must be digits. Deletion and the exhibit's map list have one route with the id in
// the path and one without, sharing a handler.
void MapRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Get, "/map/categories/(\\d+)", "map/tabs/tab", bind(services, category));
    router.add(Method::Get, "/map/exhibits/([^/]+)/([^/]+)", "map/exhibits/points-src",
               bind(services, exhibitPoints));
    router.add(Method::Get, "/map/galleries/([^/]+)/([^/]+)", "map/galleries/points-src",
               bind(services, galleryPoints));
    router.add(Method::Get, "/map/galleries-near", "map/galleries/galleries-src",
               bind(services, galleriesNearMe));
    router.add(Method::Get, "/me/maps", "map/maps-list", bind(services, mapsList));
    router.add(Method::Post, "/me/maps", "map/create-map", bind(services, createMap));
    router.add(Method::Delete, "/me/maps", "map/delete-map", bind(services, deleteMap));
    router.add(Method::Delete, "/me/maps/(\\d+)", "map/delete-map", bind(services, deleteMap));
    router.add(Method::Get, "/me/maps/for-exhibit/(\\d+)", "map/maps-list-exhibit",
               bind(services, mapsForExhibit));
    router.add(Method::Get, "/me/maps/for-exhibit", "map/maps-list-exhibit",
               bind(services, mapsForExhibit));
    router.add(Method::Get, "/maps/(\\d+)", "map/maps-list-map", bind(services, oneMap));
    router.add(Method::Post, "/me/maps/(\\d+)/exhibits/(\\d+)", "map/add-exhibit",
               bind(services, addExhibit));
    router.add(Method::Delete, "/me/maps/(\\d+)/exhibits/(\\d+)", "map/delete-exhibit",
               bind(services, deleteExhibit));
}

}  // namespace demo
