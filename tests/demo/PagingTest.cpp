/*
 * Checks the lists the demo serves: how they are cut into pages, filtered, searched and sorted,
 * and that records carry the values screens need. Requests go over HTTP, and the ids that come
 * back are looked up in the server's own catalogue, so an answer is compared with the data it was
 * made from. Fixed counts and ids in the tables belong to the demo's data and have to be changed
 * along with it.
 */
#include <set>

#include "tests/demo/DemoTest.h"

namespace demo::testing {
namespace {

class PagingTest : public DemoTest {
protected:
    // This is the running server's own catalogue, not a copy.
    const Catalogue& catalogue() { return *server().services().catalogue; }
};

// A page past the end is a success with an empty list, and that includes a number too large for
// any integer type. Zero, negative, empty and non-numeric pages get 422. With no page given, the
// first is served.
TEST_F(PagingTest, PagesCountFromOneAndEndWithAnEmptyPage) {
    // 28 exhibitions are not over on the start day: pages of 10, 10 and 8.
    const std::vector<std::tuple<std::string, int, std::size_t>> cases{
        {"/api/home/exhibits/", 200, 10},
        {"/api/home/exhibits/?page=1&", 200, 10},
        {"/api/home/exhibits/?page=3&", 200, 8},
        {"/api/home/exhibits/?page=4&", 200, 0},
        {"/api/home/exhibits/?page=99999999999999999999999&", 200, 0},
        {"/api/home/exhibits/?page=1&&page=3&", 200, 8},  // the last value wins
        {"/api/home/exhibits/?page=0&", 422, 0},
        {"/api/home/exhibits/?page=-1&", 422, 0},
        {"/api/home/exhibits/?page=two&", 422, 0},
        {"/api/home/exhibits/?page=&", 422, 0},
    };
    for (const auto& [target, status, count] : cases) {
        auto result = get(target);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status) << target;
        // A refusal has no list to count, so the 0 in those rows is not looked at.
        if (status == 200) {
            EXPECT_EQ(json(result)["data"].size(), count) << target;
        }
    }
}

TEST_F(PagingTest, PagesTogetherHoldEveryItemOnce) {
    struct Case {
        std::string target;
        std::size_t total;
    };
    const std::vector<Case> cases{
        {"/api/home/exhibits/?page=", 28},       {"/api/home/galleries/?page=", 25},
        {"/api/home/artworks/?page=", 120},      {"/api/artists/?page=", 30},
        {"/api/galleries/directory/?page=", 25}, {"/api/calendar/?page=", 37}};
    for (const Case& test : cases) {
        // Pages are read until the first empty one. The total shows that nothing is left out, and
        // the set, which drops duplicates, has to be as large as the list, so no item stands on
        // two pages.
        std::vector<int> all;
        for (int page = 1;; ++page) {
            std::vector<int> some = dataIds(test.target + std::to_string(page) + "&");
            if (some.empty()) break;
            all.insert(all.end(), some.begin(), some.end());
            // If a list never gave an empty page the loop would not end, so the test gives up at
            // page 50.
            ASSERT_LT(page, 50) << test.target;
        }
        EXPECT_EQ(all.size(), test.total) << test.target;
        EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size()) << test.target;
    }
}

TEST_F(PagingTest, TheAreaFilterKeepsOneAreaAndTheTabsStay) {
    // The three areas hold 8, 9 and 8 galleries, together the 25 of the full directory. An empty
    // filter counts as none and gives a first page of 10, while an unknown or non-numeric area
    // gives an empty list and no error.
    const std::vector<std::pair<std::string, std::size_t>> cases{{"area=1&", 8},  {"area=2&", 9},
                                                                 {"area=3&", 8},  {"area=&", 10},
                                                                 {"area=99&", 0}, {"area=old&", 0}};
    for (const auto& [filter, count] : cases) {
        Json answer = json(get("/api/galleries/?page=1&" + filter));
        EXPECT_EQ(answer["data"].size(), count) << filter;
        // The list of areas has to stay whole even when the filter leaves no gallery, so that
        // another area can still be chosen.
        EXPECT_EQ(answer["meta"]["areas"].size(), 3u) << filter;
        if (filter != "area=2&") continue;
        for (int id : idsOf(answer["data"]))
            EXPECT_EQ(catalogue().gallery(id)->area, 2) << id;
    }
    for (int id : dataIds("/api/exhibits/?page=1&area=3&")) {
        // An exhibition has no area of its own here, so it is found through the gallery that holds
        // it.
        const Show* show = catalogue().exhibition(id);
        EXPECT_EQ(catalogue().gallery(show->gallery)->area, 3) << id;
    }
    for (int id : dataIds("/api/map/exhibits/null/null/?area=1&token=")) {
        const Show* show = catalogue().exhibition(id);
        EXPECT_EQ(catalogue().gallery(show->gallery)->area, 1) << id;
    }
}

TEST_F(PagingTest, MapPointsStartWithTheNearest) {
    // From gallery 6's door: Galerie Sud's own show comes first.
    Json points = json(get("/api/map/exhibits/40.7398/-74.0027/?token="))["data"];
    // Element 0 is read next, so an empty list has to stop the test first.
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points[0]["id"], 104);
    Json galleries = json(get("/api/map/galleries/40.7398/-74.0027/?token="))["data"];
    EXPECT_EQ(galleries[0]["id"], 6);
    // Without a fix the order is the catalogue's.
    EXPECT_EQ(json(get("/api/map/galleries/null/null/?token="))["data"][0]["id"], 1);
}

TEST_F(PagingTest, KeywordSearchMatchesEveryGroupAndPagesEachGroup) {
    // The page and keyword travel in the query string, and the token in the posted body.
    auto search = [&](const std::string& query) {
        return json(post("/api/search/?" + query, {{"token", ""}}));
    };
    Json found = search("page=1&keyword=harbour&");
    for (const char* group : {"galleries", "exhibitions", "artists", "tours", "artworks", "events"})
        EXPECT_FALSE(found[group]["data"].empty()) << group;
    // The whole answer is compared, so letter case may change neither the matches nor their order
    // in any group.
    EXPECT_EQ(search("page=1&keyword=HARBOUR&"), found);
    EXPECT_EQ(idsOf(found["artworks"]["data"]), (std::vector<int>{503, 520, 613}));

    EXPECT_EQ(idsOf(search("page=1&keyword=night%20garden&")["exhibitions"]["data"]),
              (std::vector<int>{104}));
    // A page past the end, an empty keyword and a word that occurs nowhere all leave the groups
    // empty. An empty keyword therefore does not mean everything.
    for (const char* query :
         {"page=9&keyword=harbour&", "page=1&keyword=&", "page=1&keyword=zzzz&"}) {
        Json empty = search(query);
        for (const auto& [group, value] : empty.items())
            EXPECT_TRUE(value["data"].empty()) << query << " " << group;
    }
}

TEST_F(PagingTest, FilterSearchKeepsOnlyMatchingArtworks) {
    struct Case {
        std::string filters;
        int type;   // 0 = any
        int genre;  // 0 = any
        std::string gender;
    };
    // The type, genre and gender repeat what the filter text asks for, so that each returned
    // artwork can be checked against the catalogue. A 0 or an empty gender skips that check.
    const std::vector<Case> cases{{"type=2&", 2, 0, ""},
                                  {"type=2&genre=7&", 2, 7, ""},
                                  {"gender=Female&", 0, 0, "Female"},
                                  {"gender=Non-binary&type=1&", 1, 0, "Non-binary"}};
    for (const Case& test : cases) {
        Json answer =
            json(post("/api/search/filter/?page=1&keyword=&" + test.filters, {{"token", ""}}));
        // Without this an empty answer would pass, since the loops below would have nothing to
        // check.
        ASSERT_FALSE(answer["artworks"]["data"].empty()) << test.filters;
        for (int id : idsOf(answer["artworks"]["data"])) {
            const Artwork* work = catalogue().artwork(id);
            if (test.type) {
                EXPECT_EQ(work->type, test.type) << id;
            }
            if (test.genre) {
                EXPECT_EQ(work->genre, test.genre) << id;
            }
            if (!test.gender.empty()) {
                EXPECT_EQ(catalogue().artist(work->artist)->gender, test.gender) << id;
            }
        }
        for (int id : idsOf(answer["data"])) {
            // An exhibition belongs in the answer when at least one of its works has the wanted
            // type. With type 2 and works of types 1 and 2 the flag becomes true at the second
            // work and stays so. An exhibition without works fails even when any type will do.
            bool shows = false;
            for (const Artwork* work : catalogue().artworksOfExhibition(id))
                shows = shows || !test.type || work->type == test.type;
            EXPECT_TRUE(shows) << "exhibition " << id << " for " << test.filters;
        }
    }
    // A type that is not a number matches nothing. It is not dropped as if no filter had been
    // sent.
    Json none = json(post("/api/search/filter/?page=1&keyword=&type=sculpture&", {{"token", ""}}));
    EXPECT_TRUE(none["artworks"]["data"].empty());
    EXPECT_TRUE(none["data"].empty());
}

TEST_F(PagingTest, CalendarFiltersByDateAndGallery) {
    // Returns the whole answer together with the rows of its two groups joined in one list, so
    // that a date rule can be checked on exhibitions and events alike.
    auto rows = [&](const std::string& target) {
        Json answer = json(get(target));
        Json all = Json::array();
        for (const char* group : {"exhibitions", "events"})
            for (const Json& row : answer[group]["data"])
                all.push_back(row);
        return std::make_pair(answer, all);
    };
    std::string today = kStartDay;
    auto [now, nowRows] = rows("/api/calendar/?page=1&&date_filter=now&");
    ASSERT_FALSE(nowRows.empty());
    // A show is on now when it opened today or earlier and closes today or later, both ends
    // included. Dates are compared as text, which works because the first ten characters are the
    // date with the year first.
    for (const Json& row : nowRows) {
        EXPECT_LE(row["opening_date"].get<std::string>().substr(0, 10), today);
        EXPECT_GE(row["closing_date"].get<std::string>().substr(0, 10), today);
    }
    auto [opening, openingRows] = rows("/api/calendar/?page=1&&date_filter=opening&");
    // An empty string sorts before any date, so the first row always passes the order check.
    std::string previous;
    for (const Json& row : opening["data"]) {
        std::string date = row["opening_date"];
        EXPECT_GE(date.substr(0, 10), today);
        EXPECT_GE(date, previous);
        previous = date;
    }
    auto [closing, closingRows] = rows("/api/calendar/?page=1&&date_filter=closing&");
    // Without clearing, the first closing date would be compared with the last opening date of the
    // loop above.
    previous.clear();
    for (const Json& row : closing["data"]) {
        EXPECT_GE(row["closing_date"].get<std::string>(), previous);
        previous = row["closing_date"];
    }
    // Gallery 3's calendar: its two exhibitions and two events, earliest first.
    EXPECT_EQ(idsOf(json(get("/api/galleries/3/calendar/?page=1&"))["data"]),
              (std::vector<int>{101, 708, 701, 129}));
    // An unknown gallery is a 404 here, unlike an unknown filter value, which only empties a list.
    EXPECT_EQ(get("/api/galleries/77/calendar/?page=1&")->status, 404);
}

TEST_F(PagingTest, ListFiltersNarrowArtworksAndArtists) {
    // The expected ids are compared in order as well. An exhibit id that is unknown or not a
    // number has to give an empty list, not the unfiltered one.
    const std::vector<std::pair<std::string, std::vector<int>>> cases{
        {"/api/artworks/?page=1&exhibit_id=101&", {501, 502, 503, 504}},
        {"/api/artworks/?page=1&exhibit_id=abc&", {}},
        {"/api/artworks/?page=1&exhibit_id=999&", {}},
        {"/api/artists/?page=1&gallery_id=3&", {201, 202, 223}},
    };
    for (const auto& [target, expected] : cases)
        EXPECT_EQ(dataIds(target), expected) << target;
    for (int id : dataIds("/api/artworks/?page=1&artist_id=201&"))
        EXPECT_EQ(catalogue().artwork(id)->artist, 201);
    // The gallery filter comes first when several are sent.
    for (int id : dataIds("/api/artworks/?page=1&gallery_id=3&artist_id=202&"))
        EXPECT_EQ(catalogue().artwork(id)->gallery, 3);
}

// Screens print "-" for a value a record leaves out: the demo's records give every value a screen
// prints (a tour's meeting point, price and length, a gallery's address, a show's artists).
TEST_F(PagingTest, RecordsGiveEveryValueTheScreensPrint) {
    for (const Tour& tour : catalogue().tours()) {
        const Json data = json(get("/api/tours/" + std::to_string(tour.id) + "/"))["data"];
        SCOPED_TRACE(data.dump());
        // value() returns the empty default when the key is absent, so a missing address and an
        // empty one fail in the same way.
        EXPECT_FALSE(data.value("address", "").empty());
        // Reading a double from something that is not a number would throw, so the type is
        // asserted first.
        ASSERT_TRUE(data["price"].is_number());
        EXPECT_GT(data["price"].get<double>(), 0);
        EXPECT_FALSE(data.value("length", "").empty());
    }
    for (const Gallery& gallery : catalogue().galleries())
        EXPECT_FALSE(gallery.address.empty()) << gallery.title;
    // Exhibitions and events are both lists of Show. Going through their addresses applies the
    // same checks to both without copying either list.
    for (const auto* shows : {&catalogue().exhibitions(), &catalogue().events()})
        for (const Show& show : *shows) {
            EXPECT_FALSE(show.artists.empty()) << show.title;
            // The lookup gives a null pointer for an unknown id, so this shows that the show's
            // gallery really exists.
            EXPECT_TRUE(catalogue().gallery(show.gallery)) << show.title;
        }
}

// The two lists have to be inside "data" and absent from the top level, for an ordinary tour and
// for the id -1 alike. The stated total has to equal the number of exhibits listed.
TEST_F(PagingTest, ATourRecordHoldsItsExhibitsAndGalleriesInsideData) {
    for (const char* target : {"/api/tours/2/", "/api/tours/-1/"}) {
        const Json answer = json(get(target));
        ASSERT_TRUE(answer.contains("data")) << target;
        EXPECT_FALSE(answer.contains("exhibits")) << target;
        EXPECT_FALSE(answer.contains("galleries")) << target;
        EXPECT_TRUE(answer["data"]["exhibits"].is_array()) << target;
        EXPECT_TRUE(answer["data"]["galleries"].is_array()) << target;
        EXPECT_EQ(answer["data"]["exhibits"].size(),
                  answer["data"]["total_exhibits"].get<std::size_t>())
            << target;
    }
}

}  // namespace
}  // namespace demo::testing
