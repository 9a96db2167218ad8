// The search screen's rules without a display: the submit rule, the filter string and its
// analytics text, the catalogue's shapes and the grouping of an answer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "main/lx/SearchRules.h"

namespace {

using platform::JsonValue;

// A parse failure is reported but does not stop the test, because the fatal ASSERT macros cannot
// be used in a function that returns a value; the caller then gets a default JsonValue.
JsonValue json(const std::string& text) {
    auto parsed = JsonValue::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : JsonValue();
}

// Works for any case struct with a name member. GoogleTest accepts only letters, digits and
// underscores in these names, and they must differ within one suite.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

struct SubmitCase {
    const char* name;
    SearchRules::SubmitState state;
    bool enabled;
};

// The starting state for the cases: only the field text is set. The helpers below take a state by
// value and return the changed copy, so calls can be nested.
SearchRules::SubmitState typed(const std::string& text) {
    SearchRules::SubmitState state;
    state.fieldText = text;
    return state;
}

// Marks a search as done and records what it was for. A keyword search leaves lastParams empty; a
// filter search passes an empty lastSearch.
SearchRules::SubmitState after(SearchRules::SubmitState state, const std::string& lastSearch,
                               const std::string& lastParams = "") {
    state.searched = true;
    state.lastSearch = lastSearch;
    state.lastParams = lastParams;
    return state;
}

SearchRules::SubmitState withChoice(SearchRules::SubmitState state, const std::string& params) {
    // Derived from the filter string so that the two cannot disagree: empty params mean nothing is
    // selected.
    state.anySelected = !params.empty();
    state.params = params;
    return state;
}

SearchRules::SubmitState running(SearchRules::SubmitState state) {
    state.freshLoadRunning = true;
    return state;
}

void PrintTo(const SubmitCase& test, std::ostream* out) {
    *out << test.name;
}

class SubmitRule : public testing::TestWithParam<SubmitCase> {};

// A search may be sent when there is a real keyword or a choice, it differs from the last search,
// and no fresh load is running. The last case differs from the first only in the running load.
TEST_P(SubmitRule, EnablesTheButtonsOnlyForANewSearch) {
    EXPECT_EQ(SearchRules::canSubmit(GetParam().state), GetParam().enabled);
}

// The placeholder counts as no text in either letter case. Unselecting the only choice changes the
// params from "gender=Female&" to nothing, yet the button stays off, because a difference alone is
// not enough without something to search for.
INSTANTIATE_TEST_SUITE_P(
    Search, SubmitRule,
    testing::Values(
        SubmitCase{"a_keyword", typed("harbour"), true},
        SubmitCase{"spaces_only", typed("   "), false}, SubmitCase{"empty_text", typed(""), false},
        SubmitCase{"the_placeholder", typed("SEARCH TEXT..."), false},
        SubmitCase{"the_placeholder_in_small_letters", typed("search text..."), false},
        SubmitCase{"the_same_search_again", after(typed("harbour"), "harbour"), false},
        SubmitCase{"another_keyword", after(typed("harbor"), "harbour"), true},
        // A mode switch and back leaves the placeholder; typing the same word again is the
        // same search.
        SubmitCase{"mode_switch_and_back_then_the_same_word", after(typed("harbour"), "harbour"),
                   false},
        SubmitCase{"a_choice_in_filter_mode", withChoice(typed("SEARCH TEXT..."), "gender=Female&"),
                   true},
        SubmitCase{
            "the_same_choice_again",
            after(withChoice(typed("SEARCH TEXT..."), "gender=Female&"), "", "gender=Female&"),
            false},
        SubmitCase{"the_only_choice_unselected",
                   after(withChoice(typed("SEARCH TEXT..."), ""), "", "gender=Female&"), false},
        SubmitCase{"another_choice",
                   after(withChoice(typed("SEARCH TEXT..."), "gender=Male&"), "", "gender=Female&"),
                   true},
        SubmitCase{"a_load_running", running(typed("harbour")), false}),
    caseName<SubmitCase>);

// Two choices per category, in rows 0 for genders, 1 for types and 2 for genres. The index pairs
// in the filter cases refer to these rows.
SearchRules::SortingLists catalogue() {
    return SearchRules::catalogue(json(R"({"genders": ["Female", "Male"],
        "types": [{"id": 1, "title": "Painting"}, {"id": 2, "title": "Sculpture"}],
        "genres": [{"id": 5, "title": "Abstract"}, {"id": 6, "title": "Portrait"}]})"));
}

struct FilterCase {
    const char* name;
    std::vector<std::pair<std::size_t, std::size_t>> chosen;  // category, choice
    const char* params;
    const char* analytics;
};

void PrintTo(const FilterCase& test, std::ostream* out) {
    *out << test.name;
}

class FilterString : public testing::TestWithParam<FilterCase> {};

// The same walk gives both texts. By default it writes name, "=", id and "&"; the second call
// swaps the separators and takes the label instead of the id. Choices {0,1} and {2,0} become
// "gender=Male&genre=5&" and "gender:Male; genre:Abstract; ", each with its trailing separator.
TEST_P(FilterString, WalksTheCategoriesInTableOrder) {
    SearchRules::SortingLists lists = catalogue();
    for (const auto& [category, choice] : GetParam().chosen)
        lists[category][choice].selected = true;
    EXPECT_EQ(SearchRules::collectSortingData(lists), GetParam().params);
    EXPECT_EQ(SearchRules::collectSortingData(lists, ":", "; ", "label"), GetParam().analytics);
}

// The last case marks genre first and type last, so the output can only be in table order if the
// order of choosing plays no part.
INSTANTIATE_TEST_SUITE_P(Search, FilterString,
                         testing::Values(FilterCase{"no_choice", {}, "", ""},
                                         FilterCase{"categories_one_and_three",
                                                    {{0, 1}, {2, 0}},
                                                    "gender=Male&genre=5&",
                                                    "gender:Male; genre:Abstract; "},
                                         FilterCase{
                                             "all_three_in_any_order",
                                             {{2, 1}, {0, 0}, {1, 1}},
                                             "gender=Female&type=2&genre=6&",
                                             "gender:Female; type:Sculpture; genre:Portrait; "}),
                         caseName<FilterCase>);

TEST(SearchCatalogue, StringsAreTheirOwnIdAndObjectsGiveIdAndTitle) {
    const SearchRules::SortingLists lists = catalogue();
    ASSERT_EQ(lists[0].size(), 2u);
    EXPECT_EQ(lists[0][0].id.asString(), "Female");
    EXPECT_EQ(lists[0][0].label, "Female");
    ASSERT_EQ(lists[1].size(), 2u);
    // The id stays a number when the catalogue sends one, while for a plain string the id and the
    // label are the same text.
    EXPECT_EQ(lists[1][1].id.asInt(), 2);
    EXPECT_EQ(lists[1][1].label, "Sculpture");
    for (const auto& list : lists)
        for (const auto& choice : list)
            EXPECT_FALSE(choice.selected);
}

// The row index decides the parameter name. If the absent types were dropped instead of leaving an
// empty row, the genres would move up to row 1 and id 7 would go out under the wrong name.
TEST(SearchCatalogue, AMissingCategoryKeepsItsRowSoGenreIsStillSentAsGenre) {
    SearchRules::SortingLists lists = SearchRules::catalogue(
        json(R"({"genders": ["Female"], "genres": [{"id": 7, "title": "L"}]})"));
    EXPECT_TRUE(lists[1].empty());
    ASSERT_EQ(lists[2].size(), 1u);
    lists[2][0].selected = true;
    EXPECT_EQ(SearchRules::collectSortingData(lists), "genre=7&");
    // markedCategories gives the row indexes that have a selection, so the empty row in between
    // still counts and the answer is 2.
    EXPECT_EQ(SearchRules::markedCategories(lists), std::vector<int>{2});
}

struct GroupCase {
    const char* name;
    const char* answer;
    bool filterMode;
    std::vector<std::string> expected;  // "type:id"
};

void PrintTo(const GroupCase& test, std::ostream* out) {
    *out << test.name;
}

class Grouping : public testing::TestWithParam<GroupCase> {};

// Each result is reduced to "type:id", which checks order, type and identity in one comparison.
// The copy in fullData must agree with the outer values, because the screen reads the type of a
// card from there.
TEST_P(Grouping, KeepsTheGroupOrderAndGivesEachItsGroupsType) {
    std::vector<std::string> got;
    for (const JsonValue& result :
         SearchRules::groupResults(json(GetParam().answer), GetParam().filterMode)) {
        got.push_back(result["type"].asString() + ":" + result["id"].asString());
        EXPECT_EQ(result["fullData"]["id"], result["id"]);
        EXPECT_EQ(result["fullData"]["type"], result["type"]);
    }
    EXPECT_EQ(got, GetParam().expected);
}

// The groups are deliberately out of display order, with events first and galleries near the end,
// so a result that merely followed the answer would fail. Both modes use it and differ only in id
// 103.
const char* kEveryGroup = R"({"events": {"data": [{"id": 701}]},
    "artworks": {"data": [{"id": 501}]}, "tours": {"data": [{"id": 1}]},
    "artists": {"data": [{"id": 201}]}, "exhibitions": [{"id": 101}],
    "galleries": {"data": [{"id": 3}]}, "data": [{"id": 103}]})";

// Galleries and exhibitions are accepted as a bare array or as an object with data. Artists and
// tours given as bare arrays are skipped, which leaves only event 9 in that case. A type sent by
// the server gives way to the group's own, so "painting" becomes "artwork".
INSTANTIATE_TEST_SUITE_P(
    Search, Grouping,
    testing::Values(
        GroupCase{"keyword_mode_ignores_top_level_data",
                  kEveryGroup,
                  false,
                  {"gallery:3", "exhibit:101", "artist:201", "tour:1", "artwork:501", "event:701"}},
        GroupCase{"filter_mode_puts_top_level_data_last_as_exhibits",
                  kEveryGroup,
                  true,
                  {"gallery:3", "exhibit:101", "artist:201", "tour:1", "artwork:501", "event:701",
                   "exhibit:103"}},
        GroupCase{"galleries_as_a_bare_array_and_exhibitions_as_an_object",
                  R"({"galleries": [{"id": 4}], "exhibitions": {"data": [{"id": 102}]}})",
                  false,
                  {"gallery:4", "exhibit:102"}},
        GroupCase{
            "artists_only_as_an_object_with_data",
            R"({"artists": [{"id": 201}], "tours": [{"id": 1}], "events": {"data": [{"id": 9}]}})",
            false,
            {"event:9"}},
        GroupCase{"the_servers_own_type_is_replaced",
                  R"({"artworks": {"data": [{"id": 501, "type": "painting"}]}})",
                  false,
                  {"artwork:501"}},
        GroupCase{"none_of_the_groups", R"({"meta": {}})", true, {}}),
    caseName<GroupCase>);

}  // namespace
