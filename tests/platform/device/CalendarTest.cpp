/*
 * Checks the calendar export at three levels: the .ics text, the desktop calendar that saves it as
 * files, and the headless calendar that only records. The text is parsed back with libical, so the
 * tests depend on its meaning and not on its exact layout. A recorder collects the events a
 * calendar sends. The desktop calendar reports from the next frame of the loop, while the headless
 * one reports as soon as the test gives an answer.
 */
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "DeviceTestFixture.h"
#include "platform/device/CalendarFile.h"
#include "platform/device/DesktopDeviceCalendar.h"
#include "platform/device/HeadlessDeviceCalendar.h"
#include "platform/storage/AtomicFile.h"
#include "tests/support/CaseName.h"

using namespace platform;

namespace {

// Fields read back from an .ics text with libical.
struct ParsedEvent {
    std::string uid, summary, location, description;
    // Unset means the text has no such time, which the cases below keep apart from a time of 0.
    std::optional<std::int64_t> startMs, endMs;
    bool inCalendar = false;
};

// Reads the time as UTC. The seconds are widened to 64 bits before the multiplication, so the
// result can't overflow where time_t is narrower.
std::optional<std::int64_t> epochMsOf(icaltimetype time) {
    if (icaltime_is_null_time(time)) return std::nullopt;
    return static_cast<std::int64_t>(
               icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone())) *
           1000;
}

// libical returns null for a property the event doesn't have, and building a std::string from null
// is undefined.
std::string textOf(const char* text) {
    return text ? text : "";
}

// Returns nothing when the text can't be parsed or holds no event. The component tree belongs to
// this function and is freed on both paths after parsing. The texts point into that tree, so they
// are copied into strings before it is freed.
std::optional<ParsedEvent> parseIcs(const std::string& ics) {
    icalcomponent* root = icalparser_parse_string(ics.c_str());
    if (!root) return std::nullopt;
    ParsedEvent parsed;
    parsed.inCalendar = icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT;
    icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
    if (!event) {
        icalcomponent_free(root);
        return std::nullopt;
    }
    parsed.uid = textOf(icalcomponent_get_uid(event));
    parsed.summary = textOf(icalcomponent_get_summary(event));
    parsed.location = textOf(icalcomponent_get_location(event));
    parsed.description = textOf(icalcomponent_get_description(event));
    parsed.startMs = epochMsOf(icalcomponent_get_dtstart(event));
    // Read the property itself: libical derives an end from the start when there is none.
    if (icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY))
        parsed.endMs = epochMsOf(icalproperty_get_dtend(end));
    icalcomponent_free(root);
    return parsed;
}

// Collects what a calendar reports. Results, ids and files grow together, so one index describes
// one saved entry. The listeners keep a pointer to this object and are never removed, so it must
// still exist whenever the calendar sends an event.
struct CalendarRecorder {
    explicit CalendarRecorder(DeviceCalendar& calendar) {
        calendar.addEventListener(DeviceCalendar::AUTHORIZATION_CHANGED, [this](Event& event) {
            authorizations.push_back(static_cast<CalendarEvent&>(event).authorization());
        });
        calendar.addEventListener(DeviceCalendar::EVENT_SAVED, [this](Event& event) {
            auto& saved = static_cast<CalendarEvent&>(event);
            results.push_back(saved.result());
            ids.push_back(saved.entryId());
            files.push_back(saved.file());
        });
    }
    std::vector<CalendarAuthorization> authorizations;
    std::vector<CalendarSaveResult> results;
    std::vector<std::string> ids;
    std::vector<std::filesystem::path> files;
};

CalendarEntry exhibition() {
    CalendarEntry entry;
    entry.id = "easelry-exibit-42";
    // Commas and semicolons separate values in iCalendar text, and a line break ends a property.
    // The title, place and notes contain them so that missing escapes show up when the text is
    // parsed back.
    entry.title = "LIGHT, SHADOW; AND LINES";
    entry.location = "Gallery North, Hall 2";
    entry.notes = "<p>Opening night</p>\nDrinks, music; talks";
    entry.startMs = 1'717'200'000'000;  // 2024-06-01 00:00:00 UTC
    entry.endMs = 1'719'705'600'000;    // 2024-06-30 00:00:00 UTC
    return entry;
}

class CalendarTest : public DeviceTest {};

}  // namespace

TEST_F(CalendarTest, TheIcsTextParsesBackWithEveryField) {
    auto parsed = parseIcs(CalendarFile::toIcs(exhibition(), 1'700'000'000'000));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->inCalendar);
    EXPECT_EQ(parsed->uid, "easelry-exibit-42");
    EXPECT_EQ(parsed->summary, "LIGHT, SHADOW; AND LINES");
    EXPECT_EQ(parsed->location, "Gallery North, Hall 2");
    EXPECT_EQ(parsed->description, "<p>Opening night</p>\nDrinks, music; talks");
    EXPECT_EQ(parsed->startMs, 1'717'200'000'000);
    EXPECT_EQ(parsed->endMs, 1'719'705'600'000);
}

// One pair of input times and the pair expected after writing and parsing. The name labels the
// case in failure messages.
struct TimesCase {
    const char* name;
    std::optional<std::int64_t> start, end;
    std::optional<std::int64_t> expectedStart, expectedEnd;
};

class CalendarTimesTest : public ::testing::TestWithParam<TimesCase> {};

// A missing time is left out of the text. An end is kept only if it lies after the start, but an
// end without a start stays. Fractions of a second are cut, not rounded: 1'000'000'000'999 comes
// back as 1'000'000'000'000.
TEST_P(CalendarTimesTest, MissingOrBackwardTimesGiveAValidEvent) {
    CalendarEntry entry = exhibition();
    entry.startMs = GetParam().start;
    entry.endMs = GetParam().end;
    auto parsed = parseIcs(CalendarFile::toIcs(entry, 0));
    ASSERT_TRUE(parsed) << GetParam().name;
    EXPECT_EQ(parsed->startMs, GetParam().expectedStart) << GetParam().name;
    EXPECT_EQ(parsed->endMs, GetParam().expectedEnd) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Times, CalendarTimesTest,
    ::testing::Values(
        TimesCase{"both", 1'000'000'000'000, 1'000'000'060'000, 1'000'000'000'000,
                  1'000'000'060'000},
        TimesCase{"no end", 1'000'000'000'000, std::nullopt, 1'000'000'000'000, std::nullopt},
        TimesCase{"no start", std::nullopt, 1'000'000'060'000, std::nullopt, 1'000'000'060'000},
        TimesCase{"end before start", 1'000'000'060'000, 1'000'000'000'000, 1'000'000'060'000,
                  std::nullopt},
        TimesCase{"end equals start", 1'000'000'000'000, 1'000'000'000'000, 1'000'000'000'000,
                  std::nullopt},
        TimesCase{"milliseconds dropped", 1'000'000'000'999, std::nullopt, 1'000'000'000'000,
                  std::nullopt}),
    testsupport::CaseName{});

TEST_F(CalendarTest, DesktopWritesTheEntryAndReportsItAfterTheCall) {
    auto calendar = std::make_shared<DesktopDeviceCalendar>();
    CalendarRecorder recorder(*calendar);
    EXPECT_TRUE(calendar->isSupported());
    EXPECT_EQ(calendar->authorizationStatus(), CalendarAuthorization::Authorized);
    EXPECT_EQ(calendar->folder(), AppStorage::directory() / "calendar");

    calendar->addEvent(exhibition());
    // Nothing may be reported from inside addEvent, so a caller can finish its own work before the
    // result arrives.
    EXPECT_TRUE(recorder.results.empty());
    loop().frame();

    ASSERT_EQ(recorder.results, (std::vector<CalendarSaveResult>{CalendarSaveResult::Saved}));
    EXPECT_EQ(recorder.ids[0], "easelry-exibit-42");
    EXPECT_EQ(recorder.files[0], calendar->folder() / "easelry-exibit-42.ics");
    auto parsed = parseIcs(*AtomicFile::read(recorder.files[0]));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->summary, "LIGHT, SHADOW; AND LINES");
    EXPECT_EQ(parsed->uid, "easelry-exibit-42");
}

TEST_F(CalendarTest, DesktopKeepsEntriesWithHostileIdsInsideItsFolder) {
    auto calendar = std::make_shared<DesktopDeviceCalendar>();
    CalendarRecorder recorder(*calendar);
    CalendarEntry entry = exhibition();
    // Used directly as a file name, this id would climb two levels out of the calendar folder.
    entry.id = "../../escape";
    calendar->addEvent(entry);
    // The second entry has no id, so the calendar has to make one up for both the report and the
    // file name.
    entry.id = "";
    calendar->addEvent(entry);
    loop().frame();

    ASSERT_EQ(recorder.results.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(recorder.results[i], CalendarSaveResult::Saved);
        EXPECT_EQ(recorder.files[i].parent_path(), calendar->folder());
        EXPECT_TRUE(std::filesystem::exists(recorder.files[i]));
    }
    EXPECT_FALSE(recorder.ids[1].empty()) << "an entry without id gets one";
    // The two places checked lie above the calendar folder, where a file would land if the dots in
    // the id were followed.
    EXPECT_FALSE(std::filesystem::exists(root() / "escape.ics"));
    EXPECT_FALSE(std::filesystem::exists(AppStorage::directory() / "escape.ics"));
}

TEST_F(CalendarTest, DesktopReportsAFailedWrite) {
    std::filesystem::create_directories(root());
    // A regular file stands where the calendar's folder should be, so the folder can't be created
    // and the write has to fail. This works whatever rights the test runs with.
    std::ofstream(root() / "not-a-folder") << "x";
    auto calendar = std::make_shared<DesktopDeviceCalendar>(root() / "not-a-folder");
    CalendarRecorder recorder(*calendar);
    calendar->addEvent(exhibition());
    loop().frame();
    EXPECT_EQ(recorder.results, (std::vector<CalendarSaveResult>{CalendarSaveResult::Failed}));
    // The event still arrives after a failure, but with an empty path, so listeners must look at
    // the result before using the file.
    EXPECT_TRUE(recorder.files[0].empty());
}

TEST_F(CalendarTest, DesktopGrantsAccessWhenAsked) {
    auto calendar = std::make_shared<DesktopDeviceCalendar>();
    CalendarRecorder recorder(*calendar);
    calendar->requestAccess();
    // Access is already granted on the desktop, yet the answer still comes with a frame, as it
    // does for saved entries.
    EXPECT_TRUE(recorder.authorizations.empty());
    loop().frame();
    EXPECT_EQ(recorder.authorizations,
              (std::vector<CalendarAuthorization>{CalendarAuthorization::Authorized}));
}

TEST_F(CalendarTest, HeadlessRecordsRequestsAndEntriesAndReportsWhatTheTestAnswers) {
    auto calendar = std::make_shared<HeadlessDeviceCalendar>();
    CalendarRecorder recorder(*calendar);
    calendar->initialize();
    EXPECT_EQ(calendar->authorizationStatus(), CalendarAuthorization::NotDetermined);
    // Asking only raises a counter here. The two reports below come from the two changes that
    // follow, in the same order.
    calendar->requestAccess();
    calendar->changeAuthorization(CalendarAuthorization::Denied);
    calendar->changeAuthorization(CalendarAuthorization::Authorized);
    // The entry is recorded but no result is sent until finishEditor supplies one. Even a
    // cancelled entry stays in the list of entries.
    calendar->addEvent(exhibition());
    calendar->finishEditor("easelry-exibit-42", CalendarSaveResult::Cancelled);

    EXPECT_EQ(calendar->initializations(), 1);
    EXPECT_EQ(calendar->accessRequests(), 1);
    EXPECT_EQ(calendar->authorizationStatus(), CalendarAuthorization::Authorized);
    EXPECT_EQ(recorder.authorizations,
              (std::vector<CalendarAuthorization>{CalendarAuthorization::Denied,
                                                  CalendarAuthorization::Authorized}));
    EXPECT_EQ(calendar->entries(), (std::vector<CalendarEntry>{exhibition()}));
    EXPECT_EQ(recorder.results, (std::vector<CalendarSaveResult>{CalendarSaveResult::Cancelled}));
}

TEST_F(CalendarTest, ADroppedDesktopCalendarReportsNothing) {
    auto calendar = std::make_shared<DesktopDeviceCalendar>();
    calendar->addEvent(exhibition());
    calendar->requestAccess();
    // Two reports are still waiting when the last reference goes. The loop must have nothing left
    // to run afterwards, because a leftover callback would reach a destroyed calendar.
    calendar.reset();
    EXPECT_FALSE(loop().nextDueMs());
}
