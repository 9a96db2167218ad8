/*
 * Translates page names to numbers and back through one constant table. pageNumber first tries the
 * text as a plain number, then puts it into lower case with hyphens and searches the names;
 * pageName searches the same rows by number. The names in the table must therefore already be in
 * that normalised form, or no input could match them.
 */
#include "main/entry/PageNames.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "main/lx/PageId.h"

namespace {

// The size has to match the rows: a spare slot would hold a null name, and comparing a string with
// it is undefined.
constexpr std::array<std::pair<const char*, int>, 34> kPages{{
    {"register", PageId::REGISTER},
    {"home", PageId::HOME},
    {"galleries", PageId::GALLERIES},
    {"gallery-home", PageId::GALLERY_HOME},
    {"artists", PageId::ARTISTS},
    {"features", PageId::FEATURES},
    {"feature-info", PageId::FEATURE_INFO},
    {"exhibits", PageId::EXHIBITS},
    {"artist-info", PageId::ARTIST_INFO},
    {"exhibit-info", PageId::EXHIBIT_INFO},
    {"gallery-info", PageId::GALLERY_INFO},
    {"works", PageId::WORKS},
    {"work-info", PageId::WORK_INFO},
    {"calendar", PageId::CALENDAR},
    {"near", PageId::NEAR},
    {"guestbook", PageId::GUESTBOOK},
    {"profile", PageId::PROFILE},
    {"my-works", PageId::MY_WORKS},
    {"my-galleries", PageId::MY_GALLERIES},
    {"notes", PageId::NOTES},
    {"search-info", PageId::SEARCH_INFO},
    {"tour-info", PageId::TOUR_INFO},
    {"tours", PageId::TOURS},
    {"search", PageId::SEARCH},
    {"map", PageId::MAP},
    {"notes-list", PageId::NOTES_LIST},
    {"galleries-near", PageId::GALLERIES_NEAR},
    {"my-exhibits", PageId::MY_EXHIBITS},
    {"more", PageId::MORE},
    {"about", PageId::ABOUT},
    {"my-tour", PageId::MY_TOUR},
    {"my-inquiries", PageId::MY_INQUIRIES},
    {"tour-request", PageId::TOUR_REQUEST},
    {"arthunt", PageId::ARTHUNT},
}};

// "GALLERY_INFO", "Gallery Info" and "gallery-info" name the same page.
std::string normalised(const std::string& name) {
    std::string result;
    for (char c : name) {
        if (c == '_' || c == ' ') c = '-';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        result += c;
    }
    return result;
}

}  // namespace

std::optional<int> pageNumber(const std::string& nameOrNumber) {
    int number = 0;
    const char* end = nameOrNumber.data() + nameOrNumber.size();
    auto [stop, error] = std::from_chars(nameOrNumber.data(), end, number);
    // The digits must fill the whole text: "12" gives 12, while "12a" goes on to the names. A
    // number is returned without a look at the table, so one that has no page passes too.
    if (error == std::errc() && stop == end) return number;
    const std::string wanted = normalised(nameOrNumber);
    for (const auto& [name, page] : kPages)
        if (wanted == name) return page;
    return std::nullopt;
}

std::string pageName(int page) {
    auto found = std::find_if(kPages.begin(), kPages.end(),
                              [page](const auto& entry) { return entry.second == page; });
    if (found == kPages.end()) return std::to_string(page);
    return std::string(found->first) + " (" + std::to_string(page) + ")";
}
