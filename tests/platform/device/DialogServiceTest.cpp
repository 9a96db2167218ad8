/*
 * Checks the rules that dialogs follow without any drawing, using the headless service. Tests show
 * alerts, progress dialogs or a date picker, answer them by calling press, dismissProgress,
 * pickDate or cancelPicker, and compare the events that listeners collect. Alerts are answered
 * from the top of a stack, progress dialogs by their id, and the picker one at a time. The last
 * test covers the date arithmetic on its own, with no service involved.
 */
#include "platform/device/DialogService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/DialogServiceHeadless.h"
#include "platform/time/WallClock.h"

using namespace platform;

namespace {

struct Closing {
    int id;
    int button;
    // Lets whole vectors of closings be compared in one expectation, order included.
    bool operator==(const Closing&) const = default;
};

class DialogServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialogs.addEventListener(DialogEvent::CLOSED, [this](Event& event) {
            auto& closed = static_cast<DialogEvent&>(event);
            closings.push_back({closed.id(), closed.buttonIndex()});
        });
    }

    DialogServiceHeadless dialogs;
    std::vector<Closing> closings;
};

TEST_F(DialogServiceTest, AButtonClosesTheAlertWithItsIdAndIndex) {
    struct Case {
        const char* name;
        std::string cancel;
        std::vector<std::string> others;
        int pressed;
        bool closes;
    };
    // The cancel button has index 0 only if its text is not empty; the others count from 1 either
    // way. With "" and {"Store"}, index 0 is refused and index 1 is the one button. An alert with
    // no texts at all still gets a button 0, so it can be closed.
    const Case cases[] = {
        {"the cancel button is 0", "Close", {}, 0, true},
        {"other buttons count from 1", "OK", {"Go to map"}, 1, true},
        {"a second other button is 2", "Cancel", {"Store", "Later"}, 2, true},
        {"no cancel button, no 0", "", {"Store"}, 0, false},
        {"past the last button", "Cancel", {"Open"}, 2, false},
        {"a negative index", "Cancel", {}, -1, false},
        {"no buttons at all gets an OK", "", {}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closings.clear();
        dialogs.showAlert({7, "Title", "Message", c.cancel, c.others});
        EXPECT_EQ(dialogs.press(c.pressed), c.closes);
        if (c.closes) {
            EXPECT_EQ(closings, (std::vector<Closing>{{7, c.pressed}}));
            EXPECT_TRUE(dialogs.alerts().empty());
        } else {
            EXPECT_TRUE(closings.empty());
            ASSERT_EQ(dialogs.alerts().size(), 1u);
            // The refused press left the alert open, so it is closed here with a button that it
            // does have. Otherwise it would still be on the stack in the next case.
            dialogs.press(dialogs.alerts().back().hasButton(0) ? 0 : 1);
        }
    }
}

TEST_F(DialogServiceTest, EveryListenerHearsEveryClosing) {
    std::vector<int> second;
    dialogs.addEventListener(DialogEvent::CLOSED, [&](Event& event) {
        second.push_back(static_cast<DialogEvent&>(event).id());
    });
    dialogs.showAlert({0, "New points", "", "OK", {"Go to map"}});
    dialogs.showAlert({5, "Error", "", "Close", {}});
    // Alert 5 was shown last and lies on top, so button 0 closes it first; button 1 then closes
    // alert 0. Both listeners must report this order.
    ASSERT_TRUE(dialogs.press(0));  // the top one first
    ASSERT_TRUE(dialogs.press(1));
    EXPECT_EQ(closings, (std::vector<Closing>{{5, 0}, {0, 1}}));
    EXPECT_EQ(second, (std::vector<int>{5, 0}));
    EXPECT_FALSE(dialogs.press(0));
}

TEST_F(DialogServiceTest, AListenerMayOpenTheNextAlert) {
    dialogs.addEventListener(DialogEvent::CLOSED, [&](Event& event) {
        // The check on id 1 keeps the closing of the second alert from opening yet another one.
        // The alert is shown while the event for the first is still being delivered, so exactly
        // one must remain afterwards.
        if (static_cast<DialogEvent&>(event).id() == 1) dialogs.showAlert({2, "Next", "", "OK"});
    });
    dialogs.showAlert({1, "First", "", "OK"});
    dialogs.press(0);
    ASSERT_EQ(dialogs.alerts().size(), 1u);
    EXPECT_EQ(dialogs.alerts().back().id, 2);
}

TEST_F(DialogServiceTest, ProgressDialogsAreDismissedByIdAndUnknownIdsAreHarmless) {
    dialogs.showProgress(201, "Encoding", "Please wait");
    dialogs.showProgress(202, "Sending", "");
    dialogs.showProgress(201, "Uploading", "Almost there");  // same id: new texts, one dialog
    ASSERT_EQ(dialogs.progressDialogs().size(), 2u);
    EXPECT_EQ(dialogs.progressDialogs()[0],
              (DialogService::Progress{201, "Uploading", "Almost there"}));

    // The id 401 was never shown, and 201 is dismissed twice. Neither call may disturb dialog 202.
    dialogs.dismissProgress(401);
    dialogs.dismissProgress(201);
    dialogs.dismissProgress(201);
    EXPECT_FALSE(dialogs.isProgressShown(201));
    EXPECT_TRUE(dialogs.isProgressShown(202));
    dialogs.dismissProgress(202);
    EXPECT_FALSE(dialogs.hasModal());
    // Each call is recorded with its id and whether that dialog was up at the time, so the second
    // dismissal of 201 is recorded as false.
    EXPECT_EQ(dialogs.dismissals(), (std::vector<DialogServiceHeadless::Dismissal>{
                                        {401, false}, {201, true}, {201, false}, {202, true}}));
    EXPECT_TRUE(closings.empty());  // progress dialogs make no closing report
}

TEST_F(DialogServiceTest, AnUnsupportedServiceShowsNothing) {
    dialogs.setSupported(false);
    dialogs.showProgress(201, "t", "m");
    dialogs.showAlert({1, "t", "m", "OK"});
    EXPECT_FALSE(dialogs.showDatePicker({}));
    EXPECT_FALSE(dialogs.hasModal());
    // The list of alerts shown so far stays empty too: the alert was dropped, not shown and
    // closed.
    EXPECT_TRUE(dialogs.shownAlerts().empty());
}

// Adds a fixed "today" to the service tests. The time zone is set before the local time is
// converted, so noon on 15 March 2024 gives the same date on any machine. Both settings outlive a
// single test, which is why TearDown puts them back.
class DatePickerTest : public DialogServiceTest {
protected:
    void SetUp() override {
        DialogServiceTest::SetUp();
        WallClock::setTimeZone("UTC");
        WallClock::setNowOverride(WallClock::fromLocal(2024, 3, 15, 12));
        for (const char* type : {DialogDateEvent::SELECTED, DialogDateEvent::CANCELLED})
            dialogs.addEventListener(type, [this](Event& event) {
                // One listener serves both event types, so the type is written in front of the
                // date to tell the answers apart.
                answers.push_back(event.type() + " " +
                                  describe(static_cast<DialogDateEvent&>(event).date()));
            });
    }
    void TearDown() override {
        WallClock::setNowOverride(std::nullopt);
        WallClock::setTimeZone("");
    }
    static std::string describe(const DialogDate& date) {
        return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
               std::to_string(date.day);
    }
    std::vector<std::string> answers;
};

TEST_F(DatePickerTest, AnswersTheChosenDateOrACancel) {
    ASSERT_TRUE(dialogs.showDatePicker({"Select date:", "Cancel", "Done", "Today"}));
    EXPECT_EQ(dialogs.datePicker()->selection, (DialogDate{2024, 3, 15}));  // starts on today
    EXPECT_FALSE(dialogs.showDatePicker({}));                               // one at a time
    // The request refused above has not replaced the first picker, which still takes the date and
    // answers with it.
    ASSERT_TRUE(dialogs.pickDate({2024, 5, 2}));
    ASSERT_TRUE(dialogs.showDatePicker({.initial = DialogDate{2023, 2, 30}}));  // invalid: today
    EXPECT_EQ(dialogs.datePicker()->selection, (DialogDate{2024, 3, 15}));
    ASSERT_TRUE(dialogs.cancelPicker());
    // The first cancel closed the picker, so the second finds nothing to cancel and must send no
    // further event.
    EXPECT_FALSE(dialogs.cancelPicker());
    EXPECT_EQ(answers,
              (std::vector<std::string>{"date-selected 2024-5-2", "date-cancelled 2024-3-15"}));
    EXPECT_TRUE(closings.empty());
}

TEST_F(DatePickerTest, APickerThatCannotBeMadeAnswersFalse) {
    dialogs.setDatePickerAvailable(false);
    EXPECT_FALSE(dialogs.showDatePicker({"Select date:"}));
    EXPECT_FALSE(dialogs.datePicker());
    // A picker that could not be made is not listed as shown either.
    EXPECT_TRUE(dialogs.shownPickers().empty());
}

TEST(DialogDateTest, CalendarArithmetic) {
    struct Case {
        DialogDate from;
        int days;
        int months;
        DialogDate expected;
    };
    // Each row moves by days or by months, with the other number left at 0. Adding 14 months to
    // November 2024 gives month 25, which is January two years later.
    const Case cases[] = {
        {{2024, 2, 28}, 1, 0, {2024, 2, 29}},  // leap year
        {{2023, 2, 28}, 1, 0, {2023, 3, 1}},    {{2024, 12, 31}, 1, 0, {2025, 1, 1}},
        {{2024, 1, 1}, -1, 0, {2023, 12, 31}},  {{2024, 3, 10}, -7, 0, {2024, 3, 3}},
        {{2024, 1, 31}, 0, 1, {2024, 2, 29}},  // day held to the shorter month
        {{2023, 1, 31}, 0, 1, {2023, 2, 28}},   {{2024, 1, 15}, 0, -1, {2023, 12, 15}},
        {{2024, 11, 30}, 0, 14, {2026, 1, 30}},
    };
    for (const auto& c : cases) {
        // A month count other than 0 decides the call, so a row with both numbers set would have
        // its days ignored.
        const DialogDate result = c.months ? c.from.addMonths(c.months) : c.from.addDays(c.days);
        EXPECT_EQ(result, c.expected) << c.from.year << "-" << c.from.month << "-" << c.from.day;
    }
    // Weekdays count from Sunday as 0, so Monday is 1 and Thursday, 1 January 1970, is 4.
    EXPECT_EQ((DialogDate{2024, 1, 1}).weekday(), 1);  // a Monday
    EXPECT_EQ((DialogDate{1970, 1, 1}).weekday(), 4);
    EXPECT_EQ((DialogDate{2000, 2, 29}).weekday(), 2);
    // A century year is a leap year only if it divides by 400, so 1900 has 28 days in February and
    // 2000 has 29.
    EXPECT_EQ(DialogDate::daysInMonth(1900, 2), 28);
    EXPECT_EQ(DialogDate::daysInMonth(2000, 2), 29);
    EXPECT_FALSE((DialogDate{2023, 2, 29}).isValid());
    EXPECT_FALSE((DialogDate{2023, 13, 1}).isValid());
}

}  // namespace
