/*
 * Holds the event names as compile-time strings, each usable alone, and gathers the same constants
 * in ALL for code that has to walk the whole set. A new name goes in twice, as a constant and as
 * an entry of ALL, because nothing ties the two together.
 */
#pragma once

#include <array>

// The names of every usage event the app logs.
struct FlurryCodes {
    // These are pointers to literals with static storage, so they can be kept without copying.
    // Compare names by their text: equal literals need not share an address.
    static constexpr const char* LOGIN = "login";
    static constexpr const char* INQUIRY = "inquiry";
    static constexpr const char* BOOK_TOUR = "book-tour";
    static constexpr const char* ACCESS_BOT = "access-bot";
    static constexpr const char* ACTIVITY_CLICK = "activity-click";
    static constexpr const char* SHARE_APP = "share-app";
    static constexpr const char* SHARE_EXHIBIT = "share-exhibit";
    // GalleriesMap::shareSelectedMap writes this same text as its own literal, so a change here
    // does not reach it.
    static constexpr const char* SHARE_MAP = "share-map";
    // The text can't be derived from the constant's name: the first three GO_ values contain
    // "page", the two gallery ones do not.
    static constexpr const char* GO_PROFILE = "profile-page-visit";
    static constexpr const char* GO_EXHIBIT = "exhibit-page-visit";
    static constexpr const char* GO_ARTWORK = "artwork-page-visit";
    static constexpr const char* GO_GALLERY_HOME = "gallery-home-visit";
    static constexpr const char* GO_GALLERY_INFO = "gallery-info-visit";
    static constexpr const char* EXHIBITS_AREA_CLICK = "exhibits-area-click";
    static constexpr const char* GALLERIES_AREA_CLICK = "galleries-area-click";
    static constexpr const char* SEARCH_BY_WORD = "search-by-word";
    static constexpr const char* SEARCH_BY_FILTER = "search-by-filter";
    static constexpr const char* GUESTBOOK_SIGNUP = "guestbook-signup";
    static constexpr const char* MY_MAP_ADDED = "my-map-added";
    static constexpr const char* RECOGNITION_LAUNCHED = "recognition-launched";
    static constexpr const char* LIKE_ARTWORK = "like-artwork";
    static constexpr const char* LIKE_GALLERY = "like-gallery";
    static constexpr const char* LIKE_EXHIBIT = "like-exhibit";

    // The size is written by hand. A 24th entry does not compile until the number is raised, while
    // raising the number without adding an entry leaves a null pointer at the end, which must not
    // be read as a string. The entries follow the order of the declarations above.
    static constexpr std::array<const char*, 23> ALL{LOGIN,
                                                     INQUIRY,
                                                     BOOK_TOUR,
                                                     ACCESS_BOT,
                                                     ACTIVITY_CLICK,
                                                     SHARE_APP,
                                                     SHARE_EXHIBIT,
                                                     SHARE_MAP,
                                                     GO_PROFILE,
                                                     GO_EXHIBIT,
                                                     GO_ARTWORK,
                                                     GO_GALLERY_HOME,
                                                     GO_GALLERY_INFO,
                                                     EXHIBITS_AREA_CLICK,
                                                     GALLERIES_AREA_CLICK,
                                                     SEARCH_BY_WORD,
                                                     SEARCH_BY_FILTER,
                                                     GUESTBOOK_SIGNUP,
                                                     MY_MAP_ADDED,
                                                     RECOGNITION_LAUNCHED,
                                                     LIKE_ARTWORK,
                                                     LIKE_GALLERY,
                                                     LIKE_EXHIBIT};
};
