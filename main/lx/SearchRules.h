#pragma once

#include <array>
#include <string>
#include <vector>

#include "main/lx/SortingChoice.h"
#include "platform/data/JsonValue.h"

// The search screen's rules that need no display: the filter catalogue, the filter string and
// its analytics text, the submit rule and the grouping of an answer into typed results.
class SearchRules {
public:
    struct SortingField {
        const char* key;   // in the catalogue answer
        const char* name;  // in the filter request
    };
    static constexpr std::size_t CATEGORIES = 3;
    using SortingLists = std::array<std::vector<SortingChoice>, CATEGORIES>;

    static constexpr const char* DEF_SEARCH_TEXT = "SEARCH TEXT...";

    // Row i is filter category i: its tab, its list of choices and its request name.
    static const std::array<SortingField, CATEGORIES>& SORTING_FIELDS();

    // One list per row of the field table; a missing or empty category gives an empty list.
    static SortingLists catalogue(const platform::JsonValue& answer);

    // For each category with a selected choice, in table order: name, separator, the choice's
    // `id` (or `label` when valueKey is "label"), then `after`.
    static std::string collectSortingData(const SortingLists& lists,
                                          const std::string& separator = "=",
                                          const std::string& after = "&",
                                          const std::string& valueKey = "id");
    static bool anySelected(const SortingLists& lists);
    // The categories holding a selected choice.
    static std::vector<int> markedCategories(const SortingLists& lists);

    // The placeholder, in any letter case, counts as no keyword.
    static bool isPlaceholder(const std::string& text);
    static std::string keywordOf(const std::string& fieldText);

    struct SubmitState {
        std::string fieldText;
        bool anySelected = false;
        bool searched = false;
        std::string lastSearch;
        std::string lastParams;
        std::string params;
        bool freshLoadRunning = false;
    };
    static bool canSubmit(const SubmitState& state);

    // The results in group order, each element with its group's `type` and itself as
    // `fullData`; the top-level `data` only in filter mode.
    static std::vector<platform::JsonValue> groupResults(const platform::JsonValue& answer,
                                                         bool filterMode);
};
