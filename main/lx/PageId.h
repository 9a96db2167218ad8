#pragma once

// The numbers of the page registry: every registered page's hscrollID. 5, 6, 14 and 21 are
// placeholders that never show; 15 and 26 are pop-ups shown by their openers, never slid to.
struct PageId {
    static constexpr int REGISTER = 0;
    static constexpr int HOME = 1;
    static constexpr int GALLERIES = 2;
    static constexpr int GALLERY_HOME = 3;
    static constexpr int ARTISTS = 4;
    static constexpr int FEATURES = 5;
    static constexpr int FEATURE_INFO = 6;
    static constexpr int EXHIBITS = 7;
    static constexpr int ARTIST_INFO = 8;
    static constexpr int EXHIBIT_INFO = 9;
    static constexpr int GALLERY_INFO = 10;
    static constexpr int WORKS = 11;
    static constexpr int WORK_INFO = 12;
    static constexpr int CALENDAR = 13;
    static constexpr int NEAR = 14;
    static constexpr int GUESTBOOK = 15;
    static constexpr int PROFILE = 16;
    static constexpr int MY_WORKS = 17;
    static constexpr int MY_GALLERIES = 18;
    static constexpr int NOTES = 19;
    static constexpr int SEARCH_INFO = 20;
    static constexpr int TOUR_INFO = 21;
    static constexpr int TOURS = 22;
    static constexpr int SEARCH = 23;
    static constexpr int MAP = 24;
    static constexpr int NOTES_LIST = 25;
    static constexpr int GALLERIES_NEAR = 26;
    static constexpr int MY_EXHIBITS = 27;
    static constexpr int MORE = 28;
    static constexpr int ABOUT = 29;
    static constexpr int MY_TOUR = 30;
    static constexpr int MY_INQUIRIES = 31;
    static constexpr int TOUR_REQUEST = 32;
    static constexpr int ARTHUNT = 33;
    // Origins the map router records on the exhibit page: the map in its regular state and in
    // its shared-map state.
    static constexpr int FROM_MAP_REGULAR = 241;
    static constexpr int FROM_MAP_SHARED = 242;
};
