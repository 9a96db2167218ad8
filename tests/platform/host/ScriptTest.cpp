/*
 * Feeds script text to Script::parse and checks what it becomes: settings in fields of their own,
 * controls and steps in lists that keep the written order, or an empty result with a message in
 * error. The message begins with the given file name and the line number, counted from 1. Lines
 * such as today and reset must stand before the first step. A step's text runs to the end of its
 * line, with outer blanks dropped and inner ones kept. No host or runner is involved, so no step
 * is carried out.
 */
#include "platform/host/Script.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using Kind = ScriptStep::Kind;

TEST(Script, ReadsStepsInOrderWithTheirLinesAndSkipsCommentsAndBlanks) {
    std::string error;
    auto script = Script::parse(
        "# a comment\n"
        "open easelry://type=shareMap&id=12\n"
        "position 40.7,-74.0\n"
        "today 2026-12-28\n"
        "request-time-out 1500\n"
        "reset\n"
        "inject {\"route\":\"about\",\"kind\":\"delay\",\"ms\":300}\n"
        "\n"
        "wait-for Home\n"
        "  wait-for 800 2 GALLERIES  \n"
        "tap-text MY  PROFILE\n"
        "snapshot home.png references/home.png\n",
        "x.journey", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->openLink, "easelry://type=shareMap&id=12");
    EXPECT_EQ(script->position, "40.7,-74.0");
    ASSERT_TRUE(script->today);
    EXPECT_EQ(script->today->year, 2026);
    EXPECT_EQ(script->today->month, 12);
    EXPECT_EQ(script->today->day, 28);
    EXPECT_EQ(script->requestTimeoutMs, 1500);
    // Only reset and inject become controls, in the order written, while open, position, today and
    // request-time-out fill fields of their own.
    ASSERT_EQ(script->controls.size(), 2u);
    EXPECT_EQ(script->controls[0].route, "reset");
    EXPECT_EQ(script->controls[1].body, "{\"route\":\"about\",\"kind\":\"delay\",\"ms\":300}");
    ASSERT_EQ(script->steps.size(), 4u);
    EXPECT_EQ(script->steps[0].kind, Kind::WaitFor);
    // No number was written, so the default limit is filled in at parse time, and whoever reads
    // the step finds one number either way.
    EXPECT_EQ(script->steps[0].numbers, std::vector<double>{Script::WAIT_FOR_DEFAULT_MS});
    EXPECT_EQ(script->steps[0].line, 9);
    // A first number is the time limit; the text keeps its inner blanks.
    EXPECT_EQ(script->steps[1].numbers, std::vector<double>{800});
    EXPECT_EQ(script->steps[1].text, "2 GALLERIES");
    EXPECT_EQ(script->steps[1].source, "wait-for 800 2 GALLERIES");
    EXPECT_EQ(script->steps[2].text, "MY  PROFILE");
    EXPECT_EQ(script->steps[3].text, "home.png");
    EXPECT_EQ(script->steps[3].reference, "references/home.png");
}

TEST(Script, ALinkStepCarriesItsLinkAsWritten) {
    std::string error;
    auto script =
        Script::parse("wait 10\nlink easelry://type=shareMap&id=10\n", "x.journey", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 2u);
    EXPECT_EQ(script->steps[1].kind, Kind::Link);
    EXPECT_EQ(script->steps[1].text, "easelry://type=shareMap&id=10");
    EXPECT_FALSE(script->openLink) << "not the start link";
}

TEST(Script, AStoredFileStepTakesItsPathThenTheTextWithItsBlanks) {
    std::string error;
    auto script = Script::parse("expect-stored calendar/e-1.ics SUMMARY:LIGHT  AND MATTER\n",
                                "x.journey", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 1u);
    EXPECT_EQ(script->steps[0].kind, Kind::ExpectStored);
    // The first blank ends the path; from there the text is taken whole, so the two blanks after
    // LIGHT survive.
    EXPECT_EQ(script->steps[0].file, "calendar/e-1.ics");
    EXPECT_EQ(script->steps[0].text, "SUMMARY:LIGHT  AND MATTER");
}

// The quiet arrival is a control of its own in the place written: after a reset, which clears
// the faults, it still holds.
TEST(Script, QuietArrivalKeepsItsPlaceAmongTheControls) {
    std::string error;
    auto script = Script::parse(
        "reset\n"
        "quiet-arrival\n"
        "inject {\"route\":\"about\",\"kind\":\"drop\"}\n"
        "wait 10\n",
        "x.journey", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->controls.size(), 3u);
    EXPECT_EQ(script->controls[0].route, "reset");
    EXPECT_EQ(script->controls[1].route, "quiet-arrival");
    EXPECT_EQ(script->controls[1].line, 2);
    EXPECT_EQ(script->controls[2].route, "inject");
    EXPECT_FALSE(Script::parse("quiet-arrival now\n", "x.journey", error));
    EXPECT_EQ(error, "x.journey:1: quiet-arrival takes nothing after it");
}

TEST(Script, LogInTakesAnEmailAndThePasswordAsTheRestOfTheLine) {
    std::string error;
    // The blanks between the address and the password and the one at the end are dropped; the
    // blank inside the password belongs to it.
    auto script = Script::parse("log-in ann@example.org  two words \n", "x.journey", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 1u);
    EXPECT_EQ(script->steps[0].kind, Kind::LogIn);
    EXPECT_EQ(script->steps[0].text, "ann@example.org");
    EXPECT_EQ(script->steps[0].password, "two words");
}

// A missing value, zero, a negative, a fraction and a unit suffix all get the same message, so
// 1500ms is not read as 1500.
TEST(ScriptTimeOut, AnythingButWholeMillisecondsAbove0IsRefused) {
    for (const char* text : {"request-time-out", "request-time-out 0", "request-time-out -5",
                             "request-time-out 1.5", "request-time-out 1500ms"}) {
        std::string error;
        EXPECT_FALSE(Script::parse(std::string(text) + "\nwait 10\n", "x.journey", error)) << text;
        EXPECT_EQ(error, "x.journey:1: request-time-out needs a whole number of milliseconds above 0")
            << text;
    }
}

// Each row breaks the date differently: the wrong order and separators, a month 13, a word after a
// complete date, and no date at all. The valid step on the next line does not save the script.
TEST(ScriptToday, ADateThatIsNotYearMonthDayIsRefused) {
    for (const char* text :
         {"today 28.12.2026", "today 2026-13-01", "today 2026-12-28 noon", "today"}) {
        std::string error;
        EXPECT_FALSE(Script::parse(std::string(text) + "\nwait 10\n", "x.journey", error)) << text;
        EXPECT_EQ(error, "x.journey:1: today needs a date YYYY-MM-DD") << text;
    }
}

struct BadLine {
    const char* name;
    const char* text;
    const char* problem;
};

class ScriptBadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLines, AreRefusedWithTheirLine) {
    std::string error;
    EXPECT_FALSE(Script::parse(std::string("wait 10\n") + GetParam().text, "x.journey", error));
    EXPECT_EQ(error, std::string("x.journey:2: ") + GetParam().problem);
}

// In the drag row four numbers are read well, and the message names the fifth word, fast. A stored
// file has to lie inside the app's storage, so both a path that climbs out with .. and an absolute
// one are refused. expect-held wants its count first: a route in that place gets the same message
// as 1.5 or nothing. The names become part of googletest's test names, so they have to be unique
// and hold no blanks or dashes.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLines,
    ::testing::Values(
        BadLine{"UnknownStep", "tapp 1 2", "no step is called \"tapp\""},
        BadLine{"TooFewNumbers", "tap 10", "tap needs 2 numbers"},
        BadLine{"NotANumber", "drag 1 2 3 4 fast", "drag \"fast\" is not a number"},
        BadLine{"NegativeTime", "wait -5", "wait needs numbers of 0 or more"},
        BadLine{"MissingText", "expect-text", "expect-text needs a text"},
        BadLine{"WaitForNothing", "wait-for", "wait-for needs a text"},
        BadLine{"LinkToNothing", "link", "link needs a text"},
        BadLine{"RelaunchTakesNothing", "relaunch now", "relaunch takes nothing after it"},
        BadLine{"SnapshotTakesTwoWords", "snapshot a.png b.png c.png",
                "snapshot takes a file and at most a reference picture"},
        BadLine{"SettingAfterAStep", "reset", "reset belongs before the first step"},
        BadLine{"TodayAfterAStep", "today 2026-12-28", "today belongs before the first step"},
        BadLine{"StoredFileWithoutText", "expect-stored calendar/a.ics",
                "expect-stored needs a file and a text"},
        BadLine{"StoredFileAboveTheStorage", "expect-stored ../secrets UID:1",
                "expect-stored needs a file inside the app storage"},
        BadLine{"StoredFileAtAnAbsolutePath", "expect-stored /etc/passwd root",
                "expect-stored needs a file inside the app storage"},
        BadLine{"LogInWithoutPassword", "log-in ann@example.org",
                "log-in needs an e-mail and a password"},
        BadLine{"LogInWithNothing", "log-in", "log-in needs an e-mail and a password"},
        BadLine{"QuietArrivalAfterAStep", "quiet-arrival",
                "quiet-arrival belongs before the first step"},
        BadLine{"TimeOutAfterAStep", "request-time-out 1500",
                "request-time-out belongs before the first step"},
        BadLine{"HeldWithoutCount", "expect-held exhibits/like-src",
                "expect-held needs a count (a whole number) first"},
        BadLine{"HeldHalfARequest", "expect-held 1.5 exhibits/like-src",
                "expect-held needs a count (a whole number) first"},
        BadLine{"HeldNothing", "expect-held", "expect-held needs a count (a whole number) first"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Script, AReleaseNamesARouteOrLetsEveryHeldAnswerGo) {
    std::string error;
    auto script = Script::parse("inject {\"route\":\"about\",\"kind\":\"hold\"}\n"
                                "release about\n"
                                "release\n",
                                "x.journey", error);
    ASSERT_TRUE(script) << error;
    // inject is a control and does not count here, so the two steps are the two releases.
    ASSERT_EQ(script->steps.size(), 2u);
    EXPECT_EQ(script->steps[0].kind, Kind::Release);
    EXPECT_EQ(script->steps[0].text, "about");
    EXPECT_EQ(script->steps[1].kind, Kind::Release);
    // A release with no route parses too and keeps its text empty, where link or expect-text would
    // be refused.
    EXPECT_EQ(script->steps[1].text, "");
}

TEST(Script, AHeldCountNamesARouteOrCountsEveryHeldRequest) {
    std::string error;
    auto script = Script::parse("expect-held 1 gallery-info/visit-src\n"
                                "expect-held 0\n",
                                "x.journey", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 2u);
    EXPECT_EQ(script->steps[0].kind, Kind::ExpectHeld);
    // The count lands in numbers and the route in text. Zero is accepted as a count, and the route
    // may be left out.
    EXPECT_EQ(script->steps[0].numbers, std::vector<double>{1});
    EXPECT_EQ(script->steps[0].text, "gallery-info/visit-src");
    EXPECT_EQ(script->steps[1].numbers, std::vector<double>{0});
    EXPECT_EQ(script->steps[1].text, "");
}

}  // namespace
}  // namespace platform
