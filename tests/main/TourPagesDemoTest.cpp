// The tour, inquiry and note screens through the controller against the demo server: a booking
// with the date picker, an inquiry after the buyer questions, a note, the user's lists, and the
// server's fault switches.
#include <gtest/gtest.h>

#include <string>

#include "main/lx/InquiryListPoint.h"
#include "main/lx/InterestedPanel.h"
#include "main/lx/MyInquiriesList.h"
#include "main/lx/Notes.h"
#include "main/lx/NotesList.h"
#include "main/lx/PremiumInfo.h"
#include "main/lx/TourRequest.h"
#include "main/lx/Tours.h"
#include "main/lx/WorkInfo.h"
#include "platform/device/DialogServiceHeadless.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/display/Clip.h"
#include "platform/net/HttpClient.h"
#include "tests/main/DetailDemoFixture.h"

namespace {

using detaildemo::DetailDemo;
using platform::JsonValue;

// Adds signing in, opening an artwork and filling the booking form to the demo fixture. The
// answers come from a server, so the helpers wait for a state of the page where a fixed number of
// frames would not do.
class TourPagesDemo : public DetailDemo {
protected:
    // The client is one shared instance, and MessageFaults shortens its time-out. Putting the
    // defaults back keeps that from reaching the tests that follow.
    void TearDown() override {
        platform::HttpClient::instance().setSettings(platform::HttpSettings());
        DetailDemo::TearDown();
    }
    // The steps build on each other: the answered questions are recorded on the server first, then
    // the login gives the token, and the gate loads last, so it can find both. The account's
    // number follows from the first letter of the address: "ann@..." gives 42, and another letter
    // gives 43.
    void signIn(const std::string& email, const std::string& password, const std::string& name,
                bool questionsDone) {
        if (questionsDone) {
            ASSERT_TRUE(client->Post("/__demo/state",
                                     R"({"user":)" + std::string(email[0] == 'a' ? "42" : "43") +
                                         R"(,"buyer_questions_answered":1})",
                                     "application/json"));
        }
        IndexLX::TOKEN = login(email, password);
        ASSERT_FALSE(IndexLX::TOKEN.empty());
        IndexLX::USER_NAME = name;
        auto gate = PremiumInfo::getInstance();
        gate->setConfig(controller().conf().childText("server"),
                        controller().conf().child("purchases"));
        // The gate loads in the background, and a test that taps the inquiry button too early
        // would meet a gate that does not know its answer yet.
        ASSERT_TRUE(waitFor([&] { return gate->loadCompleted(); }));
    }
    WorkInfo& work() { return *controller().workInfoPage(); }
    void openWork(int id) {
        show(PageId::HOME);
        controller().goWorkInfoByID(JsonValue(id));
        // Both conditions are needed: the name shows that a record has been filled in, and
        // loading() that nothing is still on its way.
        ASSERT_TRUE(waitFor([&] { return !work().name_txt->text().empty() && !work().loading(); }));
        settle();
        // An artwork of the art hunt brings its progress window over the page.
        controller().arthuntWindows()->closeWindows();
    }
    // The headless field can be typed into and left from a test. Casting to a reference throws
    // std::bad_cast if the input has another kind of field, so a wrong set-up cannot pass
    // unnoticed.
    static platform::TextInputHeadless& keys(NativeText* input) {
        return dynamic_cast<platform::TextInputHeadless&>(input->field());
    }
    // Follows a user's order: the tap opens the input, the text is typed, and leaving the field
    // ends the entry before the send button is tapped.
    void write(MultilineInput& box, const std::string& text) {
        tapPart(*platform::findChild(box, "input_mc"));
        keys(box.nativeText()).type(text);
        keys(box.nativeText()).blur();
    }
    void send(MultilineInput& box) { tapPart(*platform::findChild(box, "submit_btn")); }
    // Needs an artwork open and a gate that lets the panel open. It returns once the send button
    // is tapped; the caller waits for the answer by watching the panel's look().
    void sendInquiry(const std::string& text) {
        tapPart(*work().btn4);
        settle();
        ASSERT_TRUE(work().notes_mc->isOpen());
        write(*work().notes_mc->input_mc, text);
        send(*work().notes_mc->input_mc);
    }
    TourRequest& form() { return *controller().tourRequestPage(); }
    // Fills the fields by their ids, 0 to 4. Field 2 is the date: tapping it opens the picker, and
    // the day is picked there, not typed. Months count from 1, so {2027, 1, 9} is sent as
    // 2027-01-09.
    void fillForm() {
        auto enter = [&](int id, const std::string& text) {
            tapPart(*form().nativeInput(id)->parent());
            keys(form().nativeInput(id)).type(text);
            keys(form().nativeInput(id)).blur();
        };
        enter(0, "Ann Lee");
        enter(1, "+44 20 7946");
        tapPart(*form().nativeInput(2)->parent());
        ASSERT_TRUE(services.dialogs->datePicker());
        services.dialogs->pickDate({2027, 1, 9});
        enter(3, "3");
        enter(4, "Noon, please.");
    }
    // Goes the user's way through the pager, since the request button belongs to a tour that is
    // already shown. It ends with a complete form that can be sent, but sends nothing.
    void openForm() {
        show(PageId::HOME);
        controller().goTours();
        auto& pager = *controller().toursPage();
        ASSERT_TRUE(waitFor([&] { return pager.tourShown(); }));
        settle();
        tapPart(*pager.request_btn);
        settle();
        ASSERT_EQ(controller().hscroll(), PageId::TOUR_REQUEST);
        fillForm();
        ASSERT_TRUE(form().requestEnabled());
    }
};

TEST_F(TourPagesDemo, ATourIsBookedWithThePickedDateAndTheThanksLeadBackToThePager) {
    signIn("ann@example.org", "gallery42", "Ann Lee", false);
    openForm();
    // The server keeps the answer back until releaseHeld(). Without that, the booking could be
    // over before the blocked form is looked at.
    inject(R"({"route":"tours/request","kind":"hold","count":1})");
    tapPart(*form().request_btn);
    idle(20);
    EXPECT_TRUE(form().blocked()) << "while the booking is on its way";
    demotest::releaseHeld("tours/request");
    ASSERT_TRUE(waitFor([&] { return form().win_mc->visible(); }));
    EXPECT_FALSE(form().blocked());
    ASSERT_FALSE(services.dialogs->shownProgress().empty());
    // Bookings show their progress under id 201 and notes under 202, so the id tells which of the
    // two was on the screen.
    EXPECT_EQ(services.dialogs->shownProgress().back().id, 201);
    settle();
    tapPart(*form().win_mc->dimLayer());
    EXPECT_TRUE(form().win_mc->visible()) << "the dim layer does not close it";
    tapPart(*platform::findChild(*form().win_mc->windowLayer(), "close_btn"));
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::TOURS);
    // Closing the thanks empties the form: field 0 shows its label again in place of "Ann Lee".
    EXPECT_EQ(form().shownText(0), "CONTACT NAME");
    std::vector<JsonValue> requests;
    // The whole log is read and filtered by path. Exactly one entry means that the single tap did
    // not book twice.
    for (const JsonValue& entry : logged(""))
        if (entry["path"].asString().find("/tours/1/request/") != std::string::npos)
            requests.push_back(entry);
    ASSERT_EQ(requests.size(), 1u);
    // The logged form is a list of [name, value] pairs, and the first match counts. A field that
    // was not sent gives "(none)", which keeps it apart from one sent empty.
    auto formValue = [&](const std::string& name) {
        for (const JsonValue& pair : requests[0]["form"].elements())
            if (pair.at(std::size_t{0}).asString() == name)
                return pair.at(std::size_t{1}).asString();
        return std::string("(none)");
    };
    EXPECT_EQ(formValue("date"), "2027-01-09");
    EXPECT_EQ(formValue("name"), "Ann Lee");
    EXPECT_EQ(formValue("party"), "3");
    EXPECT_EQ(formValue("id"), "1");
}

TEST_F(TourPagesDemo, AnInquiryAfterTheBuyerQuestionsIsListedAsWaitingAndOpensItsArtwork) {
    // The questions answered once: the gate lets the inquiry button open the panel.
    signIn("ann@example.org", "gallery42", "Ann Lee", true);
    EXPECT_TRUE(PremiumInfo::getInstance()->checkQuestionsAnswered());
    openWork(503);
    tapPart(*work().btn4);
    settle();
    ASSERT_TRUE(work().notes_mc->isOpen());
    write(*work().notes_mc->input_mc, "Is the harbour one still for sale?");
    send(*work().notes_mc->input_mc);
    ASSERT_TRUE(waitFor([&] { return work().notes_mc->look() == InterestedPanel::Look::Sent; }));

    controller().goMyInquiries();
    auto& list = dynamic_cast<MyInquiriesList&>(*controller().myInquiriesPage());
    ASSERT_TRUE(waitFor([&] { return !list.cards().empty() && !list.loading(); }));
    settle();
    // The test does no sorting of its own, so the inquiry just sent has to be the first row.
    auto& newest = dynamic_cast<InquiryListPoint&>(*list.cards()[0]);
    EXPECT_EQ(newest.title_txt->text(), "Harbour at Dusk");
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Clip>(newest.box_mc)->currentFrame(), 2);
    // The number of rows, the address of the first card and its opened state are compared after
    // coming back. A list built anew could show the same texts, but it would not keep the same
    // card object and its open state.
    const std::size_t rows = list.cards().size();
    tapPart(newest);
    ASSERT_TRUE(newest.opened());
    tapPart(*newest.view_mc);
    ASSERT_TRUE(
        waitFor([&] { return controller().hscroll() == PageId::WORK_INFO && !work().loading(); }));
    settle();
    EXPECT_EQ(work().name_txt->text(), "HARBOUR AT DUSK");
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::MY_INQUIRIES);
    EXPECT_EQ(list.cards().size(), rows);
    EXPECT_EQ(list.cards()[0].get(), &newest) << "back keeps the rows";
    EXPECT_TRUE(newest.opened());
}

TEST_F(TourPagesDemo, ANoteIsSavedUnderDialog202AndListedFirst) {
    signIn("ann@example.org", "gallery42", "Ann Lee", true);
    openWork(502);
    tapPart(*work().btn3);
    settle();
    ASSERT_EQ(controller().hscroll(), PageId::NOTES);
    auto& notes = *controller().notesPage();
    // The ampersand separates fields in a form body. Sent unescaped it would cut the note short,
    // so the equal text at the end shows that it went there and back whole.
    write(*notes.notes_mc, "Ask about the frame & the light.");
    send(*notes.notes_mc);
    ASSERT_TRUE(waitFor([&] { return !services.dialogs->alerts().empty(); }));
    EXPECT_EQ(services.dialogs->alerts().back().title, "Note saved");
    ASSERT_FALSE(services.dialogs->shownProgress().empty());
    EXPECT_EQ(services.dialogs->shownProgress().back().id, 202);
    EXPECT_FALSE(notes.blocked());

    controller().goNotesList(Content::Rebuild, Direction::Forward, "notes-type");
    auto& list = *controller().notesListPage();
    ASSERT_TRUE(waitFor([&] { return !list.cards().empty() && !list.loading(); }));
    EXPECT_NE(list.cards()[0]->data["title"].asString().find("Salt Meridian"), std::string::npos);
    EXPECT_EQ(list.cards()[0]->data["notes"].asString(), "Ask about the frame & the light.");
}

TEST_F(TourPagesDemo, TheSecondAccountSeesTheEmptyViews) {
    signIn("sam@example.org", "gallery43", "Sam Ortiz", false);
    controller().goNotesList(Content::Rebuild, Direction::Forward, "notes-type");
    auto& notes = *controller().notesListPage();
    // An empty list gives no card to wait for, so the end of loading is the signal here, unlike in
    // the tests that expect rows.
    ASSERT_TRUE(waitFor([&] { return !notes.loading(); }));
    settle();
    EXPECT_TRUE(notes.cards().empty());
    EXPECT_DOUBLE_EQ(notes.empty_mc->alpha(), 1);
    controller().goMyInquiries();
    auto& inquiries = *controller().myInquiriesPage();
    ASSERT_TRUE(waitFor([&] { return !inquiries.loading(); }));
    EXPECT_TRUE(inquiries.cards().empty());
    ASSERT_TRUE(inquiries.emptyLabel());
    EXPECT_TRUE(inquiries.emptyLabel()->visible());
    // Sam has no exhibits on his maps: the tour list shows its own empty view.
    controller().goMyTour(controller().conf().child("profile").child("my-tour"));
    auto& tour = *controller().myTourPage();
    ASSERT_TRUE(waitFor([&] { return !tour.loading(); }));
    settle();
    EXPECT_TRUE(tour.cards().empty());
    ASSERT_TRUE(tour.emptyLabel());
    EXPECT_TRUE(tour.emptyLabel()->visible());
    // Each page has to own its label; one shared between them would pass the visibility checks
    // above.
    EXPECT_NE(tour.emptyLabel(), inquiries.emptyLabel());
}

// The fault is a piece of JSON without braces, pasted in after the route. The "hang" case, for
// example, becomes {"route":"works-list/note-src","kind":"hang"}.
struct FaultCase {
    const char* name;
    std::string fault;
    // Sent for the panel and the note; for the booking form the alert's title.
    std::string outcome;
};

class MessageFaults : public TourPagesDemo, public ::testing::WithParamInterface<FaultCase> {};

// One fault is set on both routes, so the inquiry panel and the note page have to judge the same
// answer alike.
TEST_P(MessageFaults, EndTheInquiryAndTheNoteAsTheServerSays) {
    const FaultCase& c = GetParam();
    signIn("ann@example.org", "gallery42", "Ann Lee", true);
    // Limits a hung answer to 1.5 seconds. It is set after signing in, which still runs with the
    // default settings, and before the requests it is meant for.
    platform::HttpSettings settings;
    settings.totalTimeoutMs = 1500;
    platform::HttpClient::instance().setSettings(settings);
    inject(R"({"route":"works-list/interested-src",)" + c.fault + "}");
    inject(R"({"route":"works-list/note-src",)" + c.fault + "}");

    // A hung answer ends at the time-out above; the frame after the request waits for that.
    const bool hangs = c.fault.find("hang") != std::string::npos;

    openWork(501);
    sendInquiry("Still for sale?");
    // Waits until the panel leaves Sending, not for the expected look, so a wrong outcome shows up
    // as a failed comparison and not as a wait that runs out.
    ASSERT_TRUE(waitFor([&] { return work().notes_mc->look() != InterestedPanel::Look::Sending; }));
    const bool sent = c.outcome == "sent";
    EXPECT_EQ(work().notes_mc->look(),
              sent ? InterestedPanel::Look::Sent : InterestedPanel::Look::Error);

    // The inquiry panel is closed first, so that it does not lie over the page when the note
    // button is tapped.
    work().closePopups();
    settle();
    tapPart(*work().btn3);
    settle();
    ASSERT_EQ(controller().hscroll(), PageId::NOTES);
    auto& notes = *controller().notesPage();
    write(*notes.notes_mc, "Ask about the frame.");
    send(*notes.notes_mc);
    ASSERT_TRUE(waitFor([&] { return !services.dialogs->alerts().empty(); }));
    EXPECT_EQ(services.dialogs->alerts().back().title, sent ? "Note saved" : "Error");
    EXPECT_FALSE(notes.blocked());
    // After a time-out the box has to show the text still, so that the note can be sent again
    // without retyping.
    if (!sent && hangs) {
        EXPECT_EQ(notes.notes_mc->displayField()->text(), "Ask about the frame.");
    }
}

// The body decides, not the status: code 200 with "OK" counts as sent even under status 500, while
// "error" as the data is a failure. A body that is not JSON and an answer that does not come are
// failures too.
INSTANTIATE_TEST_SUITE_P(
    Demo, MessageFaults,
    ::testing::Values(FaultCase{"data_error", R"("kind":"body","body":{"data":"error"})", "error"},
                      FaultCase{"ok_under_500",
                                R"("kind":"status","status":500,"body":{"code":200,"data":"OK"})",
                                "sent"},
                      FaultCase{"not_json", R"("kind":"notjson")", "error"},
                      FaultCase{"hang", R"("kind":"hang")", "error"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

class BookingFaults : public TourPagesDemo, public ::testing::WithParamInterface<FaultCase> {};

// The fault sits on the booking route alone, so the pager can load its tour and the form can be
// filled before anything fails. Afterwards the name is still in place and the button is live,
// ready for another try.
TEST_P(BookingFaults, EndInTheAlertTheAnswerCallsForWithTheEntriesKept) {
    const FaultCase& c = GetParam();
    signIn("ann@example.org", "gallery42", "Ann Lee", false);
    inject(R"({"route":"tours/request",)" + c.fault + "}");
    openForm();
    tapPart(*form().request_btn);
    ASSERT_TRUE(waitFor([&] { return !services.dialogs->alerts().empty(); }));
    EXPECT_EQ(services.dialogs->alerts().back().title, c.outcome);
    EXPECT_FALSE(form().blocked());
    EXPECT_FALSE(form().win_mc->visible());
    EXPECT_EQ(form().shownText(0), "Ann Lee");
    EXPECT_TRUE(form().requestEnabled());
}

// For the 422 answer the alert's title is the server's own message. Under status 500 the title is
// "Request error", whether the body is JSON with a message or not JSON at all.
INSTANTIATE_TEST_SUITE_P(
    Demo, BookingFaults,
    ::testing::Values(
        FaultCase{
            "status_422",
            R"("kind":"status","status":422,"body":{"code":422,"message":"Invalid request","errors":{"date":["The date is in the past."]}})",
            "Invalid request"},
        FaultCase{"status_500",
                  R"("kind":"status","status":500,"body":{"code":500,"message":"Try again later"})",
                  "Request error"},
        FaultCase{"not_json", R"("kind":"notjson","status":500)", "Request error"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Drops the first fetch, so there is no earlier tour to fall back on: the page has to report the
// failure and leave the request button off.
TEST_F(TourPagesDemo, ADroppedFirstTourLeavesTheErrorLook) {
    signIn("ann@example.org", "gallery42", "Ann Lee", false);
    inject(R"({"route":"tours/launch","kind":"drop"})");
    controller().goTours();
    auto& pager = *controller().toursPage();
    ASSERT_TRUE(waitFor([&] { return pager.failed(); }));
    EXPECT_FALSE(pager.requestEnabled());
    EXPECT_FALSE(pager.tourShown());
}

}  // namespace
