/*
 * Turns the filter catalogue into choice lists, turns selected choices into request or log text,
 * decides whether a search may be sent, and flattens an answer into one typed result list. The
 * functions keep no state of their own: callers pass in the lists, the field text and the last
 * search. The field table ties everything together, since its row number is the category index in
 * the lists, the text and the marked categories.
 */
#include "main/lx/SearchRules.h"

#include <cctype>

using platform::JsonValue;

// Accepts both shapes of element: an object gives its `id` and `title`, while a bare value such as
// "Jazz" serves as id and label alike.
SortingChoice SortingChoice::fromElement(const JsonValue& element) {
    SortingChoice choice;
    choice.data = element;
    if (element.isObject()) {
        choice.id = element["id"];
        choice.label = element["title"].asString();
    } else {
        choice.id = element;
        choice.label = element.asString();
    }
    return choice;
}

const std::array<SearchRules::SortingField, SearchRules::CATEGORIES>&
SearchRules::SORTING_FIELDS() {
    // The array's size is CATEGORIES: one row too many fails to compile, but one too few compiles
    // and leaves null names.
    static const std::array<SortingField, CATEGORIES> fields = {SortingField{"genders", "gender"},
                                                                SortingField{"types", "type"},
                                                                SortingField{"genres", "genre"}};
    return fields;
}

SearchRules::SortingLists SearchRules::catalogue(const JsonValue& answer) {
    SortingLists lists;
    for (std::size_t row = 0; row < CATEGORIES; ++row) {
        for (const JsonValue& element : answer[SORTING_FIELDS()[row].key].elements())
            lists[row].push_back(SortingChoice::fromElement(element));
    }
    return lists;
}

// With the defaults, gender 3 and genre 7 give "gender=3&genre=7&", including the trailing
// `after`. Values go in as they are; percent-encoding is left to the caller.
std::string SearchRules::collectSortingData(const SortingLists& lists, const std::string& separator,
                                            const std::string& after, const std::string& valueKey) {
    std::string text;
    for (std::size_t row = 0; row < CATEGORIES; ++row) {
        for (const SortingChoice& choice : lists[row]) {
            if (!choice.selected) continue;
            const std::string value = valueKey == "label" ? choice.label : choice.id.asString();
            text += std::string(SORTING_FIELDS()[row].name) + separator + value + after;
            break;
        }
    }
    return text;
}

bool SearchRules::anySelected(const SortingLists& lists) {
    return !markedCategories(lists).empty();
}

// The result is in ascending order and holds a category at most once, because the scan stops at
// its first selected choice.
std::vector<int> SearchRules::markedCategories(const SortingLists& lists) {
    std::vector<int> marked;
    for (std::size_t row = 0; row < CATEGORIES; ++row) {
        for (const SortingChoice& choice : lists[row]) {
            if (!choice.selected) continue;
            marked.push_back(static_cast<int>(row));
            break;
        }
    }
    return marked;
}

bool SearchRules::isPlaceholder(const std::string& text) {
    const std::string placeholder = DEF_SEARCH_TEXT;
    // Equal sizes also keep the index below in range. "Search Text..." matches, while "search
    // text" (11 characters against 14) is an ordinary keyword.
    if (text.size() != placeholder.size()) return false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the casts.
        if (std::tolower(static_cast<unsigned char>(text[at])) !=
            std::tolower(static_cast<unsigned char>(placeholder[at])))
            return false;
    }
    return true;
}

// Other text passes through untrimmed, so "blue" and "blue " count as different keywords.
std::string SearchRules::keywordOf(const std::string& fieldText) {
    return isPlaceholder(fieldText) ? std::string() : fieldText;
}

// Needs something to search for, a difference from the last search and no fresh load running.
// After searching "blue" without filters, "blue" again is refused, but selecting a type changes
// `params` and allows it. Text of spaces alone doesn't count as a keyword.
bool SearchRules::canSubmit(const SubmitState& state) {
    const bool hasText = !isPlaceholder(state.fieldText) &&
                         state.fieldText.find_first_not_of(' ') != std::string::npos;
    const std::string keyword = keywordOf(state.fieldText);
    const bool changed =
        !state.searched || keyword != state.lastSearch || state.params != state.lastParams;
    return (hasText || state.anySelected) && changed && !state.freshLoadRunning;
}

std::vector<JsonValue> SearchRules::groupResults(const JsonValue& answer, bool filterMode) {
    struct Group {
        const char* key;
        const char* type;
        bool bareArray;
    };
    static const Group groups[] = {{"galleries", "gallery", true}, {"exhibitions", "exhibit", true},
                                   {"artists", "artist", false},   {"tours", "tour", false},
                                   {"artworks", "artwork", false}, {"events", "event", false}};
    std::vector<JsonValue> results;
    auto take = [&results](const JsonValue& list, const char* type) {
        for (JsonValue element : list.elements()) {
            if (!element.isObject()) continue;
            element.set("type", JsonValue(type));
            // `type` is set first so that the copy stored as `fullData` carries it too.
            element.set("fullData", element);
            results.push_back(element);
        }
    };
    // Each group may come wrapped as {"data": [...]}; only those marked bareArray may also be a
    // plain array. Other shapes add nothing.
    for (const Group& group : groups) {
        const JsonValue value = answer[group.key];
        if (value.isObject() && value["data"].isArray()) {
            take(value["data"], group.type);
        } else if (group.bareArray && value.isArray()) {
            take(value, group.type);
        }
    }
    if (filterMode && answer["data"].isArray()) take(answer["data"], "exhibit");
    return results;
}
