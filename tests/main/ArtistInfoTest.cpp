// The artist page: its two record shapes, the life dates and the works button.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/main/DetailPageFixture.h"

namespace detailtest {
namespace {

// An artist record with the date line and the state of the works button it must lead to.
struct ArtistCase {
    const char* name;
    std::string answer;
    const char* date;
    bool works;
};

void PrintTo(const ArtistCase& c, std::ostream* os) {
    *os << c.name;
}

class ArtistShapes : public DetailPageFixture, public ::testing::WithParamInterface<ArtistCase> {};

// The name is shown in capitals in every row, also in the one whose record fails the shape and so
// gets neither dates nor a works button.
TEST_P(ArtistShapes, NameDatesAndTheWorksButton) {
    const ArtistCase& c = GetParam();
    const std::string url = "http://demo.test/artists/201/";
    serve(url, c.answer);
    auto page = artistPage();
    page->build(url);
    settle();
    EXPECT_EQ(page->title_txt->text(), json(c.answer)["data"]["name"].asString() == "Old Master"
                                           ? "OLD MASTER"
                                           : "MARA QUELL");
    EXPECT_EQ(page->date_txt->text(), c.date);
    EXPECT_EQ(page->panelBtn0->visible(), c.works);
    EXPECT_TRUE(loggedEvents().empty()) << "the artist page logs no visit";
}

// A null deathday fails the whole shape, but an empty birthday passes and only clears the date
// line, so a death date is not shown alone. The older shape shows its b-date text unchanged and
// leaves out a d-date given as a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArtistShapes,
    ::testing::Values(
        ArtistCase{"Living", artistAnswer(), "2 Jun, 1971", true},
        ArtistCase{"Dead", artistAnswer(R"({"deathday":"2019-03-04"})"),
                   "2 Jun, 1971 - 4 Mar, 2019", true},
        ArtistCase{"DeathdayNullFailsTheShape", artistAnswer(R"({"deathday":null})"), "", false},
        ArtistCase{"NoBirthday", artistAnswer(R"({"birthday":"","deathday":"2019-03-04"})"), "",
                   true},
        ArtistCase{"OlderWithATextDate",
                   answerWith(json(R"({"id":204,"slider":"","name":"Old Master","b-date":"c. 1850",
                       "d-date":-1577923200,"video":"","info":"<p>Old.</p>"})")),
                   "c. 1850", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The address names the artist by a slug and does not contain 201, so the reported id can only
// come from the loaded record.
TEST_F(DetailPageFixture, TheWorksButtonReportsTheRecordsIdFromThePage) {
    const std::string url = "http://demo.test/artists/by-slug/quell/";
    serve(url, artistAnswer());
    auto page = artistPage();
    page->build(url);
    settle();
    record(*page);
    tapPart(*page->panelBtn0);
    // The tap may cause other reports, so those without an artist_id are passed over. The flag
    // keeps the test from succeeding when no report carries one.
    bool found = false;
    for (const auto& report : reports) {
        if (!report.params.has("artist_id")) continue;
        found = true;
        EXPECT_EQ(report.params.json("artist_id"), platform::JsonValue(201));
        EXPECT_TRUE(report.params.isFrom(page.get()));
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace detailtest
