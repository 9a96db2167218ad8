/*
 * Carries out what a user does to exhibits, artworks and galleries. Each handler first looks up
 * the item named by the number in the path and answers 404 if the catalogue has none, then changes
 * the user's own record through withAccount. The catalogue itself is only read; likes, visits and
 * signatures are kept in the account as lists of ids. Notes and inquiries also carry a text, which
 * is checked before the account is touched.
 */
#include "demo/src/ActionRoutes.h"

#include <algorithm>

#include "demo/src/Numbers.h"

namespace demo {

namespace {

// Keeps the lists free of duplicates and in the order of the first addition, so repeating a
// request changes nothing: adding 9 to {4, 9} leaves it as it is, adding 2 gives {4, 9, 2}.
void addOnce(std::vector<int>& list, int id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// std::remove only moves the kept ids to the front; erase then cuts off the rest. An id that isn't
// in the list changes nothing, so undoing a like twice still ends in OK.
void removeAll(std::vector<int>& list, int id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// The route lets only digits through, but the number may be too large for an int; that gives no id
// and so a null pointer, just like an unknown id. The caller does not own the result, which points
// to the catalogue's entry. artworkOf and galleryOf follow the same rules.
const Show* exhibitOf(DemoServices& services, const RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    return id ? services.catalogue->exhibition(*id) : nullptr;
}

const Artwork* artworkOf(DemoServices& services, const RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    return id ? services.catalogue->artwork(*id) : nullptr;
}

const Gallery* galleryOf(DemoServices& services, const RequestContext& request) {
    auto id = Numbers::parseInt(request.capture(0));
    return id ? services.catalogue->gallery(*id) : nullptr;
}

Answer setExhibitLike(DemoServices& services, RequestContext& request, bool liked) {
    // The event page reuses the last exhibit's like URL, so event ids arrive here too.
    const Show* show = exhibitOf(services, request);
    if (!show) return Answer::notFound("No such exhibit.");
    return withAccount(services, request, [&](Account& account, UserTable&) {
        // Both branches return void, so the conditional stands in for an if and else.
        liked ? addOnce(account.likedExhibits, show->id)
              : removeAll(account.likedExhibits, show->id);
        return Answer::ok();
    });
}

// The wrappers fix the flag, because bind is given handlers that take just the services and the
// request.
Answer likeExhibit(DemoServices& services, RequestContext& request) {
    return setExhibitLike(services, request, true);
}

Answer unlikeExhibit(DemoServices& services, RequestContext& request) {
    return setExhibitLike(services, request, false);
}

// Changes nothing whatever the input: an unknown exhibit gets 404 and a known one gets 400 with a
// hint for the user.
Answer addExhibitToMap(DemoServices& services, RequestContext& request) {
    if (!exhibitOf(services, request)) return Answer::notFound("No such exhibit.");
    return Answer::error(400, "Add exhibits to a map from the map editor.");
}

Answer removeExhibitFromMaps(DemoServices& services, RequestContext& request) {
    const Show* show = exhibitOf(services, request);
    if (!show) return Answer::notFound("No such exhibit.");
    return withAccount(services, request, [&](Account& account, UserTable&) {
        // The request names no map, so the exhibit is taken off all the maps of this account. An
        // account without maps still gets OK.
        for (UserMap& map : account.maps)
            removeAll(map.exhibits, show->id);
        return Answer::ok();
    });
}

Answer setArtworkLike(DemoServices& services, RequestContext& request, bool liked) {
    const Artwork* work = artworkOf(services, request);
    if (!work) return Answer::notFound("No such artwork.");
    return withAccount(services, request, [&](Account& account, UserTable&) {
        liked ? addOnce(account.likedArtworks, work->id)
              : removeAll(account.likedArtworks, work->id);
        return Answer::ok();
    });
}

Answer likeArtwork(DemoServices& services, RequestContext& request) {
    return setArtworkLike(services, request, true);
}

Answer unlikeArtwork(DemoServices& services, RequestContext& request) {
    return setArtworkLike(services, request, false);
}

// A text the user typed: required, at most kMaximumTextLength characters. None when valid.
std::optional<Answer> refuseText(const std::optional<std::string>& text, const std::string& field,
                                 bool mayBeEmpty) {
    // Stays empty while the text is acceptable. A missing field is refused even when mayBeEmpty is
    // set, so a caller may dereference its optional once this function has returned none. An empty
    // note passes, an empty message does not.
    std::string problem;
    if (!text || (!mayBeEmpty && text->empty()))
        problem = "The " + field + " is required.";
    else if (Numbers::characterCount(*text) > ActionRoutes::kMaximumTextLength)
        problem = "The " + field + " may not be greater than 255 characters.";
    if (problem.empty()) return std::nullopt;
    return Answer::error(422, "The given data was invalid.", Json{{field, Json::array({problem})}});
}

Answer writeNote(DemoServices& services, RequestContext& request) {
    const Artwork* work = artworkOf(services, request);
    if (!work) return Answer::notFound("No such artwork.");
    // The order decides which answer a guest sees: 404 for an unknown artwork, then 401, and only
    // a signed-in user is told about the text. sendInquiry keeps the same order.
    if (request.isGuest()) return Answer::loginNeeded();
    auto text = request.variable("note");
    if (auto refusal = refuseText(text, "note", true)) return *refusal;
    // Fetched ahead of withAccount, so that the callback, which already works on the table, needs
    // no call back into services.users.
    std::string stamp = services.users.timestamp();
    return withAccount(services, request, [&](Account& account, UserTable& table) {
        // The number comes from the table and not from the account, so notes of different users
        // don't share an id. The values are matched by position and must follow the order of the
        // record's fields.
        account.notes.push_back({table.nextNoteId++, work->id, *text, stamp});
        return Answer::ok();
    });
}

Answer sendInquiry(DemoServices& services, RequestContext& request) {
    const Artwork* work = artworkOf(services, request);
    if (!work) return Answer::notFound("No such artwork.");
    if (request.isGuest()) return Answer::loginNeeded();
    auto text = request.variable("message");
    if (auto refusal = refuseText(text, "message", false)) return *refusal;
    std::string stamp = services.users.timestamp();
    return withAccount(services, request, [&](Account& account, UserTable& table) {
        // As with notes, but with a counter of its own and a state that starts as "waiting".
        account.inquiries.push_back({table.nextInquiryId++, work->id, *text, "waiting", stamp});
        return Answer::ok();
    });
}

Answer visitGallery(DemoServices& services, RequestContext& request) {
    const Gallery* gallery = galleryOf(services, request);
    if (!gallery) return Answer::notFound("No such gallery.");
    return withAccount(services, request, [&](Account& account, UserTable&) {
        addOnce(account.visitedGalleries, gallery->id);
        return Answer::ok();
    });
}

Answer signGuestbook(DemoServices& services, RequestContext& request) {
    const Gallery* gallery = galleryOf(services, request);
    if (!gallery) return Answer::notFound("No such gallery.");
    return withAccount(services, request, [&](Account& account, UserTable&) {
        // Signatures and visits are separate lists, so signing does not also mark the gallery as
        // visited.
        addOnce(account.guestbooks, gallery->id);
        return Answer::ok();
    });
}

}  // namespace

// The group (\d+) in each path is what the handlers read back as capture(0). A path without a
// number there doesn't match the pattern, so the lookups get at least one digit.
void ActionRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Post, "/exhibits/(\\d+)/like", "exhibits/like-src",
               bind(services, likeExhibit));
    router.add(Method::Post, "/exhibits/(\\d+)/unlike", "exhibits/unlike-src",
               bind(services, unlikeExhibit));
    router.add(Method::Post, "/exhibits/(\\d+)/add-to-map", "exhibits/add-to-map-src",
               bind(services, addExhibitToMap));
    router.add(Method::Post, "/exhibits/(\\d+)/remove-from-map", "exhibits/remove-from-map-src",
               bind(services, removeExhibitFromMaps));
    router.add(Method::Post, "/artworks/(\\d+)/like", "works-list/like-src",
               bind(services, likeArtwork));
    router.add(Method::Post, "/artworks/(\\d+)/unlike", "works-list/unlike-src",
               bind(services, unlikeArtwork));
    router.add(Method::Post, "/artworks/(\\d+)/notes", "works-list/note-src",
               bind(services, writeNote));
    router.add(Method::Post, "/artworks/(\\d+)/inquiries", "works-list/interested-src",
               bind(services, sendInquiry));
    router.add(Method::Post, "/galleries/(\\d+)/visit", "gallery-info/visit-src",
               bind(services, visitGallery));
    router.add(Method::Post, "/galleries/(\\d+)/guestbook", "register/collect",
               bind(services, signGuestbook));
}

}  // namespace demo
