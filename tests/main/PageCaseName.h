/*
 * Turns a page number into a readable test-case name by checking three special ids, then a table,
 * then falling back to the number itself.
 */
#pragma once

#include <array>
#include <string>

#include "main/IHScrollPage.h"
#include "main/lx/PageId.h"

namespace shelltest {

// A page in a test case's name: "ExhibitInfo" for the exhibit page, "NoPage" for none.
inline std::string pageCaseName(int page) {
    // The position in the table is the page number, so 9 gives "ExhibitInfo". A page inserted or
    // moved in PageId needs the same change here, or later names shift.
    static constexpr std::array<const char*, 34> kNames = {
        "Register",    "Home",        "Galleries",     "GalleryHome", "Artists",     "Features",
        "FeatureInfo", "Exhibits",    "ArtistInfo",    "ExhibitInfo", "GalleryInfo", "Works",
        "WorkInfo",    "Calendar",    "Near",          "Guestbook",   "Profile",     "MyWorks",
        "MyGalleries", "Notes",       "SearchInfo",    "TourInfo",    "Tours",       "Search",
        "Map",         "NotesList",   "GalleriesNear", "MyExhibits",  "More",        "About",
        "MyTour",      "MyInquiries", "TourRequest",   "Arthunt"};
    // The special ids are compared before the table lookup; other numbers outside the table become
    // "Page" plus the number.
    if (page == IHScrollPage::NO_PAGE) return "NoPage";
    if (page == PageId::FROM_MAP_REGULAR) return "MapRegular";
    if (page == PageId::FROM_MAP_SHARED) return "MapShared";
    if (page >= 0 && page < static_cast<int>(kNames.size())) return kNames[page];
    return "Page" + std::to_string(page);
}

}  // namespace shelltest
