/*
 * Drives the tour request form the way a user would and checks what it shows, when its request
 * button works, what it posts and how it ends. The fixture builds a form for tour 3 under one
 * user's token. Taps and keys go in through the native inputs, and results are read back from the
 * form, the recorded HTTP requests, the dialog service and the analytics. Two parameter tables
 * cover typed text and server answers. A scripted answer is registered before the tap that sends,
 * and settleAnswers then delivers it, so a test without that call sees the form while it still
 * waits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "main/lx/TourRequest.h"
#include "platform/design/DesignChild.h"
#include "platform/device/DialogServiceHeadless.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/display/TextField.h"
#include "platform/net/Url.h"
#include "platform/time/WallClock.h"
#include "tests/main/TourPagesFixture.h"

namespace {

using platform::FakeHttpResponse;
using tourpages::kToursSection;
using tourpages::TourPages;

// Holds one freshly built form per test. The field numbers used all through are 0 contact name, 1
// mobile, 2 date, 3 party size and 4 notes.
class Form : public TourPages {
protected:
    std::shared_ptr<TourRequest> form;
    void SetUp() override {
        TourPages::SetUp();
        // The token is static state that the form reads, so it is set before build. A later build
        // under another token counts as another user and empties the entries.
        IndexLX::TOKEN = "tok-ann";
        form = page<TourRequest>("TourRequest");
        // A fatal failure in SetUp keeps the test body from running, so the tests use form without
        // a null check of their own.
        ASSERT_TRUE(form);
        form->build(3, "Old Town Studios", "http://t.test", section(kToursSection));
    }
    void TearDown() override {
        // The clock override is static and would outlast the test that set it, so it is cleared
        // here even for tests that never touch it.
        platform::WallClock::setNowOverride(std::nullopt);
        TourPages::TearDown();
    }
    // Taps the field's holder and types into its native input; the input stays open.
    void type(int id, const std::string& text) {
        tapPart(*form->nativeInput(id)->parent());
        keys(form->nativeInput(id)).type(text);
    }
    // Leaving the field ends the editing. Checks after this call see the settled text, such as the
    // default put back into an emptied field, while type alone leaves the input open.
    void enter(int id, const std::string& text) {
        type(id, text);
        keys(form->nativeInput(id)).blur();
    }
    // The date is not typed: a tap on field 2 opens the picker and the headless dialog service
    // plays the user's choice. ASSERT needs a void function, and a failure leaves this helper
    // rather than the calling test.
    void pickDate(platform::DialogDate date) {
        tapPart(*form->nativeInput(2)->parent());
        ASSERT_TRUE(services.dialogs->datePicker());
        services.dialogs->pickDate(date);
    }
    // Gives all five fields text that their filters keep unchanged, which is what enables the
    // request. Tests that need one bad field start from here and replace that one.
    void fillAll() {
        enter(0, "Ann Lee");
        enter(1, "+44 20 7946");
        pickDate({2026, 12, 5});
        enter(3, "3");
        enter(4, "Noon, please.");
    }
    // Finds the first POST and skips other methods, so page or image loads do not matter. With no
    // POST the result is empty, and the searches in it then fail instead of crashing.
    std::string sentForm() const {
        for (const auto& exchange : transport.requests())
            if (exchange.method == platform::HttpMethod::Post) return exchange.body;
        return {};
    }
};

// One pick yields two texts. The shown one has the month in capitals and a padded day, so day 5
// becomes 05, while dateString gives the numeric form that is posted.
TEST_F(Form, ADateFromThePickerIsShownAsMonthDayYearAndSentAsYearMonthDay) {
    pickDate({2026, 12, 5});
    EXPECT_EQ(form->shownText(2), "DEC 05, 2026");
    EXPECT_EQ(form->dateString(), "2026-12-05");
    ASSERT_EQ(services.dialogs->shownPickers().size(), 1u);
    EXPECT_EQ(services.dialogs->shownPickers()[0].title, "Select date:");
    EXPECT_EQ(services.dialogs->shownPickers()[0].todayLabel, "Today");
}

TEST_F(Form, WithoutAPickerTheCurrentDateAndTimeStandIn) {
    // The time is fixed before the tap because the form reads the clock at that moment. Its single
    // digits, 9:05:07, prove the padding to 09:05:07.
    platform::WallClock::setNowOverride(platform::WallClock::fromLocal(2026, 12, 26, 9, 5, 7));
    services.dialogs->setDatePickerAvailable(false);
    tapPart(*form->nativeInput(2)->parent());
    EXPECT_EQ(form->shownText(2), "Dec 26 2026 09:05:07");
    EXPECT_EQ(form->dateString(), "2026-12-26 09:05:07");
}

// One row of typing: typed goes in as keys and kept is what the field shows after the filter and
// the blur. The colour and the button are judged apart, because text can count as entered and
// still not be good enough to send. Three spaces do exactly that.
struct ValidityCase {
    const char* name;
    int field;
    std::string typed;
    std::string kept;
    bool entered;
    bool enabled;
};

class FormValidity : public Form, public ::testing::WithParamInterface<ValidityCase> {};

TEST_P(FormValidity, OnlyFiveRealEntriesEnableTheRequest) {
    const ValidityCase& c = GetParam();
    fillAll();
    // The form is complete at this point, so a disabled button further down can come only from the
    // field under test.
    ASSERT_TRUE(form->requestEnabled());
    // Typing adds to the text already there, so the entry left by fillAll is removed first. For
    // the row with empty typed text this is the whole edit, and the blur brings the default back.
    keys(form->nativeInput(c.field)).setText("");
    enter(c.field, c.typed);
    EXPECT_EQ(form->shownText(c.field), c.kept);
    EXPECT_EQ(form->requestEnabled(), c.enabled);
    EXPECT_EQ(form->shownColor(c.field),
              c.entered ? TourRequest::TEXT_COLOR : TourRequest::DEFAULT_COLOR);
}

// The default text does not count as an entry in any letter case, so "notes" and "Contact Name"
// leave the button off. Refused characters drop out singly: "Ann 2 Lee-Smith" loses the 2 and
// keeps both spaces around it. Limits cut the end: the long name stops after 20 characters at
// "Forsyt", and the mobile number after 15, spaces included.
INSTANTIATE_TEST_SUITE_P(
    Tours, FormValidity,
    ::testing::Values(
        ValidityCase{"only_spaces", 0, "   ", "   ", true, false},
        ValidityCase{"notes_default_in_small_letters", 4, "notes", "notes", false, false},
        ValidityCase{"name_default_text", 0, "Contact Name", "Contact Name", false, false},
        ValidityCase{"emptied_gets_the_default_back", 1, "", "MOBILE NUMBER", false, false},
        ValidityCase{"name_refuses_digits", 0, "Ann 2 Lee-Smith", "Ann  Lee-Smith", true, true},
        ValidityCase{"name_at_most_20", 0, "Annabelle Lee Forsyth Jones", "Annabelle Lee Forsyt",
                     true, true},
        ValidityCase{"mobile_signs_and_digits", 1, "+1 (555) 010-99", "+1 555 010-99", true, true},
        ValidityCase{"mobile_at_most_15", 1, "+44 20 7946 0958 1", "+44 20 7946 095", true, true},
        ValidityCase{"party_two_digits", 3, "123", "12", true, true},
        ValidityCase{"party_digits_only", 3, "a4", "4", true, true}),
    [](const ::testing::TestParamInfo<ValidityCase>& info) {
        // The text becomes part of the test's name, where GoogleTest takes letters, digits and
        // underscores, and it must be unique within the table.
        return std::string(info.param.name);
    });

// The check is an upper bound, not an exact length, because the limit on visible lines can cut the
// unbroken text before 155 characters.
TEST_F(Form, TheNotesKeepAtMost155Characters) {
    enter(4, std::string(200, 'a'));
    EXPECT_LE(form->shownText(4).size(), 155u);
}

// The twelve lines come to 87 characters, nine of 7 and three of 8 with their breaks. That is
// below the limit of 155, so a cut here comes from the line limit alone.
TEST_F(Form, TheNotesKeepOnlyTheLinesTheirDrawnTextShows) {
    std::string text;
    for (int line = 1; line <= 12; ++line)
        text += "Line " + std::to_string(line) + "\n";
    // The form keeps a drawn text field beside the native input. The number of lines that fit is
    // measured on the drawn one, so the test does not depend on a fixed font height.
    auto drawn = platform::child<platform::TextField>(*form->nativeInput(4)->parent(), "input_txt");
    ASSERT_TRUE(drawn);
    type(4, text);
    // bottomScrollV is the last line in view, which serves as the number of lines that fit. The
    // floor of 1 keeps the bound usable if it reports nothing in view.
    const int shown = std::max(1, drawn->bottomScrollV());
    ASSERT_LT(shown, 12) << "the text must need more lines than the field shows";
    const std::string kept = form->shownText(4);
    // The text is still being typed here, as type does not blur. The cut therefore has to happen
    // during typing and reach both the drawn and the native text.
    EXPECT_LE(drawn->numLines(), shown);
    EXPECT_EQ(kept.rfind("Line 1\nLine 2\nLine 3\n", 0), 0u) << "the breaks typed stay: " << kept;
    EXPECT_EQ(form->nativeInput(4)->field().text(), kept) << "both texts hold the cut text";
    // More typing at the end changes nothing past the last line.
    keys(form->nativeInput(4)).type("more");
    EXPECT_LE(drawn->numLines(), shown);
}

TEST_F(Form, ATapOnRequestWhileTypingSendsTheTypedText) {
    enter(0, "Ann Lee");
    enter(1, "+44 20 7946");
    pickDate({2026, 12, 5});
    enter(3, "3");
    type(4, "Noon");
    // No blur has happened yet, so "Noon" has not been taken over by leaving the field. The tap on
    // the button has to commit it before the body is put together.
    ASSERT_TRUE(form->nativeInput(4)->visible()) << "the notes field is still open";
    tapPart(*form->request_btn);
    const std::string body = sentForm();
    EXPECT_NE(body.find("note=Noon"), std::string::npos) << body;
    EXPECT_NE(body.find("date=2026-12-05"), std::string::npos) << body;
    EXPECT_NE(body.find("name=Ann%20Lee"), std::string::npos) << body;
}

// The form remembers whose entries it holds. A build for another tour under the same token keeps
// them, and a build under a new token puts the defaults back, so one user's name and number do not
// show for the next.
TEST_F(Form, TheEntriesStayForAnotherTourButNeverPassToAnotherUser) {
    fillAll();
    form->build(1, "Harbour Galleries Walk", "http://t.test", section(kToursSection));
    EXPECT_EQ(form->shownText(0), "Ann Lee");
    EXPECT_TRUE(form->requestEnabled());
    IndexLX::TOKEN = "tok-sam";
    form->build(1, "Harbour Galleries Walk", "http://t.test", section(kToursSection));
    EXPECT_EQ(form->shownText(0), "CONTACT NAME");
    EXPECT_EQ(form->shownText(1), "MOBILE NUMBER");
    EXPECT_EQ(form->dateString(), "");
    EXPECT_FALSE(form->requestEnabled());
}

TEST_F(Form, TheRequestCarriesTheTourAndTheTokenAndBlocksThePage) {
    fillAll();
    // settleAnswers is deliberately not called in this test: the block and the progress dialog
    // exist only between the tap and the answer.
    transport.on("http://t.test/tours/3/request/", {200, {}, "", 0, true, 300});
    tapPart(*form->request_btn);
    ASSERT_EQ(transport.requests().size(), 1u);
    EXPECT_EQ(transport.requests()[0].url, "http://t.test/tours/3/request/");
    const std::string body = transport.requests()[0].body;
    // The values are percent-encoded. The plus of the mobile number goes out as %2B, since a bare
    // plus in form data reads as a space, and spaces go out as %20.
    for (const char* part : {"id=3", "phone=%2B44%2020%207946", "party=3", "token=tok-ann"})
        EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;
    EXPECT_TRUE(form->blocked());
    EXPECT_TRUE(services.dialogs->isProgressShown(TourRequest::SENDING_DIALOG));
}

// One server answer and its outcome. With thanks set, no alert may appear and title and message
// are not read; otherwise they describe the single alert.
struct AnswerCase {
    const char* name;
    FakeHttpResponse answer;
    bool thanks;
    std::string title;
    std::string message;
};

class FormAnswers : public Form, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(FormAnswers, EndInTheThanksOrTheRightAlertWithTheDialogsClosed) {
    const AnswerCase& c = GetParam();
    fillAll();
    transport.on("http://t.test/tours/3/request/", c.answer);
    // Earlier calls are dropped before the tap, so the last call found afterwards belongs to this
    // request.
    services.analytics->clear();
    tapPart(*form->request_btn);
    settleAnswers();
    // The page is released and the progress dialog closed on success and failure alike, so these
    // checks stand before the split.
    EXPECT_FALSE(form->blocked());
    EXPECT_FALSE(services.dialogs->isProgressShown(TourRequest::SENDING_DIALOG));
    EXPECT_EQ(form->win_mc->visible(), c.thanks);
    EXPECT_EQ(form->shownText(0), "Ann Lee") << "the entries stay until the thanks close";
    if (c.thanks) {
        EXPECT_TRUE(services.dialogs->alerts().empty());
        ASSERT_FALSE(services.analytics->calls().empty());
        EXPECT_EQ(services.analytics->calls().back().text, "book-tour");
        // The rest is about the alert, which a success does not have.
        return;
    }
    ASSERT_EQ(services.dialogs->alerts().size(), 1u);
    EXPECT_EQ(services.dialogs->alerts()[0].title, c.title);
    EXPECT_EQ(services.dialogs->alerts()[0].message, c.message);
    EXPECT_EQ(services.dialogs->alerts()[0].cancelLabel, "Close");
    EXPECT_TRUE(form->requestEnabled()) << "another try is possible";
}

// Sets how the exchange ends in place of a status and body: it fails before a status arrives, so
// the form has no answer to read.
FakeHttpResponse broken() {
    FakeHttpResponse answer;
    answer.ending = FakeHttpResponse::Ending::FailBeforeStatus;
    return answer;
}

// With status 200, any readable JSON is a success, even one whose data says "error". An empty,
// cut-off or non-JSON body gives the general alert. For other statuses, errors take the message as
// title. An object of errors shows the list of its first field, phone, joined by a bare comma, and
// leaves out date. Without errors, the message becomes the alert's text under the general title,
// and without JSON both texts are the general ones.
INSTANTIATE_TEST_SUITE_P(
    Tours, FormAnswers,
    ::testing::Values(
        AnswerCase{"ok", {200, {}, R"({"code":200,"data":"OK"})"}, true, "", ""},
        AnswerCase{"status_200_any_body", {200, {}, R"({"data":"error"})"}, true, "", ""},
        AnswerCase{"status_200_not_json",
                   {200, {}, "<html></html>"},
                   false,
                   "Request error",
                   "Please try again."},
        AnswerCase{"status_200_empty", {200, {}, ""}, false, "Request error", "Please try again."},
        AnswerCase{"status_200_cut_off",
                   {200, {}, R"({"code":200,"da)"},
                   false,
                   "Request error",
                   "Please try again."},
        AnswerCase{
            "errors_as_object",
            {422,
             {},
             R"({"code":422,"message":"Invalid request","errors":{"phone":["The phone is invalid.","Too short."],"date":["The date is in the past."]}})"},
            false,
            "Invalid request",
            "The phone is invalid.,Too short."},
        AnswerCase{
            "errors_as_array",
            {422, {}, R"({"code":422,"message":"Invalid request","errors":["Date unavailable"]})"},
            false,
            "Invalid request",
            "Date unavailable"},
        AnswerCase{"message_only",
                   {500, {}, R"({"code":500,"message":"Try again later"})"},
                   false,
                   "Request error",
                   "Try again later"},
        AnswerCase{"not_json",
                   {500, {}, "<html><body>Bad Gateway</body></html>"},
                   false,
                   "Request error",
                   "Please try again."},
        AnswerCase{"transport_error", broken(), false, "Request error", "Please try again."}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(Form, OnlyTheThanksCloseButtonClosesItThenTheFormIsEmptiedAndReports) {
    fillAll();
    transport.on("http://t.test/tours/3/request/", {200, {}, R"({"code":200,"data":"OK"})"});
    tapPart(*form->request_btn);
    settleAnswers();
    ASSERT_TRUE(form->win_mc->visible());
    // Counted from after the answer, so the report has to come from closing the thanks and not
    // from the successful request.
    int completed = 0;
    form->addEventListener(BMEvent::STEPS_COMPLETED, [&](platform::Event&) { ++completed; });
    tapAt(320, 60);
    EXPECT_TRUE(form->win_mc->visible()) << "the dim layer does not close it";
    // The button sits inside the window's own layer, so it is looked up by name there and tapped
    // where it is drawn.
    auto close = platform::findChild(*form->win_mc->windowLayer(), "close_btn");
    ASSERT_TRUE(close);
    tapPart(*close);
    EXPECT_FALSE(form->win_mc->visible());
    EXPECT_EQ(completed, 1);
    // The entries outlive the answer itself and are emptied with the close, which also turns the
    // request off for the next round.
    EXPECT_EQ(form->shownText(0), "CONTACT NAME");
    EXPECT_EQ(form->shownText(4), "NOTES");
    EXPECT_FALSE(form->requestEnabled());
}

// Built on the plain page fixture, because Form would already have made its form before the mode
// is switched on.
TEST_F(TourPages, TheDesktopTestModeStartsWithEveryEntryButTheDate) {
    IndexLX::LOCAL_MODE = true;
    auto form = page<TourRequest>("TourRequest");
    // The mode matters while the page is being made. It is static, so it is switched off before
    // the first ASSERT can leave the test.
    IndexLX::LOCAL_MODE = false;
    ASSERT_TRUE(form);
    EXPECT_NE(form->shownText(0), "CONTACT NAME");
    EXPECT_EQ(form->shownText(2), "DATE");
    EXPECT_NE(form->shownText(4), "NOTES");
    // The missing date alone keeps the request off, since the other fields start filled.
    EXPECT_FALSE(form->requestEnabled());
    IndexLX::TOKEN = "tok-ann";
    form->build(1, "Harbour Galleries Walk", "http://t.test", section(tourpages::kToursSection));
    // The preset entries have no owner, so the first build under a token keeps them, unlike
    // entries made under another user's token.
    EXPECT_NE(form->shownText(0), "CONTACT NAME") << "nobody typed them";
}

TEST_F(Form, TypingInAOneLineFieldStopsTheDraggingForTheRest) {
    EXPECT_FALSE(form->scrollTurnedOff());
    type(3, "4");
    EXPECT_TRUE(form->scrollTurnedOff());
    keys(form->nativeInput(3)).blur();
    // Leaving the field does not turn the dragging on again: once off, it stays off.
    EXPECT_TRUE(form->scrollTurnedOff());
}

}  // namespace
