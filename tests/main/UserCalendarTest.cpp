// The device calendar entry: access asked for when needed, the editor opened once per request
// that gets access.
#include <gtest/gtest.h>

#include <ostream>

#include "main/lx/IndexLX.h"
#include "main/lx/UserCalendar.h"
#include "tests/main/DetailPageFixture.h"

namespace detailtest {
namespace {

using platform::CalendarAuthorization;

// One row: the access state at the start, the number of taps, and how many access questions and
// calendar entries must result. The two counts differ when access is already there or is refused.
struct CalendarCase {
    const char* name;
    bool supported;
    CalendarAuthorization start;
    int taps;
    // The answer to the access question, when one is asked.
    std::optional<CalendarAuthorization> answer;
    int accessRequests;
    std::size_t entries;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CalendarCase. Without it, failures would print the raw bytes of the struct.
void PrintTo(const CalendarCase& c, std::ostream* os) {
    *os << c.name;
}

class UserCalendarCases : public DetailPageFixture,
                          public ::testing::WithParamInterface<CalendarCase> {};

TEST_P(UserCalendarCases, EachRequestThatGetsAccessOpensTheEditorOnce) {
    const CalendarCase& c = GetParam();
    // The calendar is set up before the page is opened, so the taps meet the state of the row from
    // the start.
    services.calendar->setSupported(c.supported);
    services.calendar->setAuthorizationStatus(c.start);
    IndexLX::TOKEN = "tok-1";
    serve(kRecordUrl, exhibitAnswer());
    auto page = exhibitPage();
    page->build(kRecordUrl);
    settle();
    for (int tap = 0; tap < c.taps; ++tap)
        tapPart(*page->addToCalendar_btn);
    // Given once, after all the taps, so that several requests can be waiting for it. In
    // TwoWaiting both taps have asked by then, and the one answer opens an editor for each.
    if (c.answer) services.calendar->changeAuthorization(*c.answer);
    // A later change in the settings opens nothing for the earlier taps.
    services.calendar->changeAuthorization(CalendarAuthorization::Authorized);
    EXPECT_EQ(services.calendar->accessRequests(), c.accessRequests);
    ASSERT_EQ(services.calendar->entries().size(), c.entries);
    for (const auto& entry : services.calendar->entries()) {
        EXPECT_EQ(entry.title, "LIGHT AND MATTER");
        EXPECT_EQ(entry.id, "easelry-exibit-101");
        EXPECT_EQ(entry.notes, "<p>Ten painters on <b>northern light</b>.</p>");
        ASSERT_TRUE(entry.startMs);
        ASSERT_TRUE(entry.endMs);
        // From 3 May to 29 June is 28 + 29 = 57 days, plus 18 hours. That is 4,989,600,000 ms,
        // more than a 32-bit int holds, hence the LL on the first factor.
        EXPECT_EQ(*entry.endMs - *entry.startMs, (57LL * 24 * 3600 + 18 * 3600) * 1000)
            << "3 May to 29 Jun 18:00, local";
    }
}

// With access already given, no question is asked and two taps open two editors. A refusal leaves
// no entry, even though access is granted afterwards. Without calendar support nothing is asked or
// opened, whatever the access state says.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserCalendarCases,
    ::testing::Values(CalendarCase{"AuthorisedTwoTaps", true, CalendarAuthorization::Authorized, 2,
                                   std::nullopt, 0, 2},
                      CalendarCase{"Granted", true, CalendarAuthorization::NotDetermined, 1,
                                   CalendarAuthorization::Authorized, 1, 1},
                      CalendarCase{"Denied", true, CalendarAuthorization::NotDetermined, 1,
                                   CalendarAuthorization::Denied, 1, 0},
                      CalendarCase{"TwoWaiting", true, CalendarAuthorization::ShouldExplain, 2,
                                   CalendarAuthorization::Authorized, 2, 2},
                      CalendarCase{"Unsupported", false, CalendarAuthorization::Authorized, 2,
                                   std::nullopt, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetailPageFixture, AnExhibitWithoutAnOpeningDateOpensNoEditor) {
    // Access is given in advance, so the empty opening date is the one thing left that can keep
    // the editor closed.
    services.calendar->setAuthorizationStatus(CalendarAuthorization::Authorized);
    IndexLX::TOKEN = "tok-1";
    serve(kRecordUrl, exhibitAnswer(R"({"opening_date":""})"));
    auto page = exhibitPage();
    page->build(kRecordUrl);
    settle();
    tapPart(*page->addToCalendar_btn);
    EXPECT_TRUE(services.calendar->entries().empty());
}

}  // namespace
}  // namespace detailtest
