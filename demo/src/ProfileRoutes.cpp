/*
 * Answers the GET requests at /me and below it for the signed-in user. ProfileRoutes::add ties
 * each path to a handler. A list handler passes pagedForUser a lambda, which runs on the account
 * once the page number and the login have been accepted. The helper functions turn ids stored in
 * the account into JSON elements through the catalogue and the writer; profile calls three of them
 * directly and returns their lists unpaged. Nothing here changes the account or the catalogue.
 */
#include "demo/src/ProfileRoutes.h"

#include <algorithm>

#include "demo/src/Paging.h"

namespace demo {

namespace {

// Runs list on the user's account and pages what it returns; 401 for a guest.
template <typename List>
Answer pagedForUser(DemoServices& services, RequestContext& request, int perPage, List list) {
    // The page is checked before the login, so a guest who sends a bad page number gets the
    // invalid-page answer, not the 401.
    auto page = Paging::pageOf(request);
    if (!page) return Paging::invalidPage();
    // The lookup is skipped for a guest. A signed-in user whose account is not found ends in the
    // same 401.
    auto account = request.isGuest() ? std::nullopt : services.users.account(request.user());
    if (!account) return Answer::loginNeeded();
    // The complete list is built before a page is taken from it, so the cost follows the length of
    // the user's list and not perPage.
    return Paging::list(list(*account), *page, nullptr, perPage);
}

// Keeps the order of the stored ids. An id the catalogue no longer knows is dropped here, before
// paging, so it leaves no gap in a page.
std::vector<Json> likedArtworks(DemoServices& services, const Account& account) {
    std::vector<Json> items;
    for (int id : account.likedArtworks)
        if (const Artwork* work = services.catalogue->artwork(id))
            items.push_back(services.writer.artworkElement(*work));
    return items;
}

std::vector<Json> visitedGalleries(DemoServices& services, const Account& account) {
    std::vector<Json> items;
    for (int id : account.visitedGalleries)
        if (const Gallery* gallery = services.catalogue->gallery(id))
            items.push_back(services.writer.galleryElement(*gallery));
    return items;
}

std::vector<Json> likedExhibits(DemoServices& services, const Account& account) {
    std::vector<Json> items;
    for (int id : account.likedExhibits)
        if (const Show* show = services.catalogue->exhibition(id))
            items.push_back(services.writer.showElement(*show));
    return items;
}

// Merges the exhibits of the user's maps into one list in order of first appearance. Maps holding
// [3, 5] and [5, 8] give 3, 5, 8.
std::vector<Json> tourExhibits(DemoServices& services, const Account& account) {
    std::vector<int> seen;
    std::vector<Json> items;
    for (const UserMap& map : account.maps) {
        for (int id : map.exhibits) {
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            // Marked before the lookup, so an id missing from the catalogue is looked up once even
            // if several maps hold it.
            seen.push_back(id);
            if (const Show* show = services.catalogue->exhibition(id))
                items.push_back(services.writer.showElement(*show));
        }
    }
    return items;
}

// Sorts pointers so the records are not copied. They point into the vector passed in, which must
// outlive the result and stay unchanged while it is used.
template <typename Record>
std::vector<const Record*> newestFirst(const std::vector<Record>& records) {
    std::vector<const Record*> out;
    for (const Record& record : records)
        out.push_back(&record);
    std::stable_sort(out.begin(), out.end(), [](const Record* a, const Record* b) {
        // Equal times fall back to the higher id, which keeps the order fixed from one page
        // request to the next: ids 4 and 7 with the same updatedAt come out as 7, 4.
        return a->updatedAt != b->updatedAt ? a->updatedAt > b->updatedAt : a->id > b->id;
    });
    return out;
}

Answer profile(DemoServices& services, RequestContext& request) {
    auto account = request.isGuest() ? std::nullopt : services.users.account(request.user());
    if (!account) return Answer::loginNeeded();
    // Without an avatar the image is null, not an object with a picture URL built from an empty
    // name.
    Json image = account->avatar.empty() ? Json(nullptr) : services.writer.picture(account->avatar);
    // Starts from an explicit array, so a user with nothing saved gets [] for that list.
    auto list = [](std::vector<Json> items) {
        Json out = Json::array();
        for (Json& item : items)
            out.push_back(std::move(item));
        return out;
    };
    return Answer::json(
        Json{{"data", Json{{"image", image},
                           {"galleries", list(visitedGalleries(services, *account))},
                           {"artworks", list(likedArtworks(services, *account))},
                           {"exhibits", list(likedExhibits(services, *account))}}}});
}

Answer myArtworks(DemoServices& services, RequestContext& request) {
    return pagedForUser(services, request, Paging::kPerPage,
                        [&](const Account& account) { return likedArtworks(services, account); });
}

Answer myGalleries(DemoServices& services, RequestContext& request) {
    return pagedForUser(services, request, Paging::kPerPage, [&](const Account& account) {
        return visitedGalleries(services, account);
    });
}

Answer myExhibits(DemoServices& services, RequestContext& request) {
    return pagedForUser(services, request, Paging::kPerPage,
                        [&](const Account& account) { return likedExhibits(services, account); });
}

Answer myTour(DemoServices& services, RequestContext& request) {
    return pagedForUser(services, request, Paging::kPerPage,
                        [&](const Account& account) { return tourExhibits(services, account); });
}

Answer myNotes(DemoServices& services, RequestContext& request) {
    return pagedForUser(
        services, request, ProfileRoutes::kMessagesPerPage, [&](const Account& account) {
            std::vector<Json> items;
            // The pointers refer to notes inside the account that pagedForUser holds until the
            // list has been built.
            for (const Note* note : newestFirst(account.notes)) {
                Json row{{"id", note->id}, {"note", note->text}, {"updated_at", note->updatedAt}};
                // A note outlives its artwork: when the catalogue lacks the work, the row is still
                // sent, only without "artwork".
                if (const Artwork* work = services.catalogue->artwork(note->artwork))
                    row["artwork"] = Json{{"id", work->id}, {"title", work->title}};
                items.push_back(row);
            }
            return items;
        });
}

Answer myInquiries(DemoServices& services, RequestContext& request) {
    return pagedForUser(
        services, request, ProfileRoutes::kMessagesPerPage, [&](const Account& account) {
            std::vector<Json> items;
            // Same order and same treatment of a missing artwork as in myNotes, with the inquiry's
            // message and status added to the row.
            for (const Inquiry* inquiry : newestFirst(account.inquiries)) {
                Json row{{"id", inquiry->id}};
                if (const Artwork* work = services.catalogue->artwork(inquiry->artwork))
                    row["artwork"] = Json{{"id", work->id}, {"title", work->title}};
                row["message"] = inquiry->message;
                row["status"] = inquiry->status;
                row["updated_at"] = inquiry->updatedAt;
                items.push_back(row);
            }
            return items;
        });
}

}  // namespace

void ProfileRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Get, "/me", "profile/src", bind(services, profile));
    router.add(Method::Get, "/me/artworks", "profile/my-works/src", bind(services, myArtworks));
    router.add(Method::Get, "/me/galleries", "profile/my-galleries/src",
               bind(services, myGalleries));
    router.add(Method::Get, "/me/exhibits", "profile/my-exhibits/src", bind(services, myExhibits));
    router.add(Method::Get, "/me/tour", "profile/my-tour/src", bind(services, myTour));
    router.add(Method::Get, "/me/notes", "notes-list/notes", bind(services, myNotes));
    router.add(Method::Get, "/me/inquiries", "my-inquiries/src", bind(services, myInquiries));
}

}  // namespace demo
