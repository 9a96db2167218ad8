/*
 * Drives the notes list and the note editor by taps and typed text over a fake transport, then
 * reads back what they show and send. Row labels are checked apart from the pages, since they need
 * just a record. A page fixture sets the shared token and makes its page; load or open then fills
 * it and the test acts on it. settleAnswers takes the answers in, so what is checked before that
 * call is the state with a request still under way.
 */
#include <gtest/gtest.h>

#include <string>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "main/lx/Notes.h"
#include "main/lx/NotesList.h"
#include "platform/data/JsonValue.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "tests/main/TourPagesFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

using platform::FakeHttpResponse;
using platform::JsonValue;
using tourpages::kNotesSection;
using tourpages::TourPages;

struct LabelCase {
    const char* name;
    std::string record;
    std::string label;
};

class NoteLabels : public ::testing::TestWithParam<LabelCase> {};

// rowLabel is called on the class with no list built, so these cases need no page fixture.
TEST_P(NoteLabels, ShowTheDateAndTheBoldTitle) {
    const auto record = JsonValue::parse(GetParam().record);
    ASSERT_TRUE(record);
    EXPECT_EQ(NotesList::rowLabel(*record), GetParam().label);
}

// The date comes out as month, day and two-digit year, with the seconds dropped: 2016-01-05
// 14:03:09 gives [01/05/16 14:03]. Without a time the brackets hold the date alone, and without a
// date they go too. The label is markup, so ampersands and angle brackets in a title have to
// arrive as entities, or they would be read as tags.
INSTANTIATE_TEST_SUITE_P(
    Notes, NoteLabels,
    ::testing::Values(
        LabelCase{"date_and_time",
                  R"({"updated_at":"2016-01-05 14:03:09","artwork":{"title":"Blue Interior"}})",
                  "[01/05/16 14:03] <font face='LetoSans Bold'>Blue Interior"},
        LabelCase{"date_only", R"({"updated_at":"2016-01-05","artwork":{"title":"Blue Interior"}})",
                  "[01/05/16] <font face='LetoSans Bold'>Blue Interior"},
        LabelCase{"markup_in_the_title_is_text",
                  R"({"updated_at":"2025-05-04","artwork":{"title":"Salt & <b>Sea</b>"}})",
                  "[05/04/25] <font face='LetoSans Bold'>Salt &amp; &lt;b&gt;Sea&lt;/b&gt;"},
        LabelCase{"no_artwork", R"({"updated_at":"2025-05-04"})",
                  "[05/04/25] <font face='LetoSans Bold'>"},
        LabelCase{"no_date", R"({"artwork":{"title":"Blue Interior"}})",
                  "<font face='LetoSans Bold'>Blue Interior"}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// The tests pick these rows by index: 0 has a note, a date and an artwork, 1 has no note text, and
// 2 has a note but neither artwork nor date. Reordering the records changes what the tests tap.
constexpr const char* kNotesPage =
    R"({"data":[{"id":7,"note":"Ask about the <smaller> study & frame.","updated_at":"2025-05-04 14:03:09","artwork":{"title":"Blue Interior"}},)"
    R"({"id":8,"note":"","updated_at":"2025-05-06","artwork":{"title":"Salt Meridian"}},)"
    R"({"id":9,"note":"No artwork here"}]})";

class NotesListPage : public TourPages {
protected:
    std::shared_ptr<NotesList> list;
    // The token is static, so it is set again for each test, before the page is made. A failed
    // assertion here keeps the test body from running on a null page or pop-up.
    void SetUp() override {
        TourPages::SetUp();
        IndexLX::TOKEN = "tok-ann";
        list = page<NotesList>("NotesList");
        ASSERT_TRUE(list && list->win_mc);
    }
    // The answer is registered before build sends the request, and settleAnswers comes last so
    // that the rows exist on return. The address template is XML text, hence the escaped
    // ampersand; the list fills in [page] itself.
    void load(const std::string& body) {
        transport.on("http://t.test/me/notes/", {200, {}, body});
        list->setListType(NotesList::NOTES_TYPE);
        list->reset();
        list->build(
            section(
                "<notes-list><notes>http://t.test/me/notes/?page=[page]&amp;</notes></notes-list>"),
            "");
        settleAnswers();
    }
    // Frame 2 is the marked row and frame 1 the plain one.
    int checkOf(std::size_t row) {
        return platform::child<platform::Clip>(*list->cards()[row], "check_mc")->currentFrame();
    }
};

TEST_F(NotesListPage, ATapShowsTheNoteAsTextAndMarksTheRowUntilThePopUpCloses) {
    load(kNotesPage);
    ASSERT_EQ(list->cards().size(), 3u);
    EXPECT_DOUBLE_EQ(list->cards()[0]->x(), NotesList::ROW_X);
    EXPECT_DOUBLE_EQ(list->cards()[0]->y(), NotesList::TOP_Y);
    EXPECT_DOUBLE_EQ(list->cards()[1]->y(), NotesList::TOP_Y + list->cards()[0]->cardHeight() + 1);
    tapPart(*list->cards()[0]);
    ASSERT_TRUE(list->win_mc->visible());
    EXPECT_EQ(checkOf(0), 2);
    auto info = platform::child<platform::TextField>(*list->win_mc->windowLayer(), "info_txt");
    ASSERT_TRUE(info);
    // The field holds the raw note, brackets included; set as markup, the bracketed word would be
    // read as a tag.
    EXPECT_EQ(info->text(), "Ask about the <smaller> study & frame.");
    settleAnswers();
    EXPECT_TRUE(testsupport::matchesReferencePng(
        host.frame().surface(), EASELRY_SOURCE_DIR "/tests/main/references/notes-list-open.png"));
    // The dim layer closes it.
    tapAt(320, 1100);
    EXPECT_FALSE(list->win_mc->visible());
    EXPECT_EQ(checkOf(0), 1);
}

TEST_F(NotesListPage, ARowWithoutANoteOpensNothingAndNoRowReportsATap) {
    load(kNotesPage);
    int selects = 0;
    // The listener stays on through both taps, so the final zero covers the row that opens as well
    // as the one that does not.
    list->addEventListener(BMEvent::POINTS_SELECT, [&](platform::Event&) { ++selects; });
    tapPart(*list->cards()[1]);
    EXPECT_FALSE(list->win_mc->visible());
    EXPECT_EQ(checkOf(1), 1);
    tapPart(*list->cards()[2]);
    EXPECT_TRUE(list->win_mc->visible()) << "a record without artwork or date still opens";
    EXPECT_EQ(selects, 0);
}

TEST_F(NotesListPage, AnEmptyAnswerFadesTheEmptyViewInAndTheNextLoadHidesItAtOnce) {
    load(R"({"data":[]})");
    EXPECT_TRUE(list->cards().empty());
    EXPECT_DOUBLE_EQ(list->empty_mc->alpha(), 1);
    // No settleAnswers follows this second load: alpha is read before any time has passed, so a
    // fade-out would still be above 0.
    list->reset();
    list->build(
        section("<notes-list><notes>http://t.test/me/notes/?page=[page]&amp;</notes></notes-list>"),
        "");
    EXPECT_DOUBLE_EQ(list->empty_mc->alpha(), 0);
}

TEST_F(NotesListPage, HidingThePageClosesThePopUp) {
    load(kNotesPage);
    tapPart(*list->cards()[0]);
    ASSERT_TRUE(list->win_mc->visible());
    list->hideMe(0);
    EXPECT_FALSE(list->win_mc->visible());
    EXPECT_EQ(checkOf(0), 1);
}

class NoteEditor : public TourPages {
protected:
    std::shared_ptr<Notes> notes;
    void SetUp() override {
        TourPages::SetUp();
        IndexLX::TOKEN = "tok-ann";
        notes = page<Notes>("Notes");
        ASSERT_TRUE(notes && notes->notes_mc);
    }
    // Builds the record that buildNotes reads. The path stays the same whatever the title, so the
    // tests register one address for the sent note. A second call on the same page stands for
    // opening another artwork.
    void open(const std::string& title, const std::string& artist) {
        JsonValue source = JsonValue::object();
        JsonValue work = JsonValue::object();
        work.set("title", JsonValue(title));
        JsonValue by = JsonValue::object();
        by.set("name", JsonValue(artist));
        source.set("type", JsonValue("notes"));
        source.set("work", work);
        source.set("artist", by);
        source.set("path", JsonValue("http://t.test/artworks/501/notes/"));
        notes->buildNotes(source, section(tourpages::kNotesSection));
    }
    // The tap comes first to enter the field, the text goes in through the native field, and the
    // blur ends the editing before a test sends.
    void write(const std::string& text) {
        tapPart(*platform::findChild(*notes->notes_mc, "input_mc"));
        keys(notes->notes_mc->nativeText()).type(text);
        keys(notes->notes_mc->nativeText()).blur();
    }
    void send() { tapPart(*platform::findChild(*notes->notes_mc, "submit_btn")); }
};

TEST_F(NoteEditor, ShowsTheTitleAndByLineAndStartsAfreshForEachArtwork) {
    open("Blue Interior", "Mara Quell");
    EXPECT_EQ(notes->wname_txt->text(), "BLUE INTERIOR");
    EXPECT_EQ(notes->aname_txt->text(), "BY MARA QUELL");
    // The draft is left unsent so that the next open has something to clear.
    write("A draft");
    open("Salt Meridian", "Ivo Tarn");
    EXPECT_EQ(notes->notes_mc->displayField()->text(), "MESSAGE");
    EXPECT_EQ(notes->wname_txt->text(), "SALT MERIDIAN");
    EXPECT_FALSE(notes->notes_mc->sendEnabled());
    open("A title far too long to fit on the single line of the note editor's heading", "X");
    const std::string shown = notes->wname_txt->text();
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
}

struct NoteAnswerCase {
    const char* name;
    FakeHttpResponse answer;
    std::string title;
};

class NoteAnswers : public NoteEditor, public ::testing::WithParamInterface<NoteAnswerCase> {};

TEST_P(NoteAnswers, EndInTheSentOrTheErrorAlertWithThePageUnblocked) {
    open("Blue Interior", "Mara Quell");
    transport.on("http://t.test/artworks/501/notes/", GetParam().answer);
    write("Ask about the frame.");
    send();
    settleAnswers();
    EXPECT_FALSE(notes->blocked());
    EXPECT_FALSE(services.dialogs->isProgressShown(Notes::NOTE_DIALOG));
    ASSERT_EQ(services.dialogs->alerts().size(), 1u);
    EXPECT_EQ(services.dialogs->alerts()[0].title, GetParam().title);
    EXPECT_EQ(services.dialogs->alerts()[0].cancelLabel, "Close");
    ASSERT_FALSE(transport.requests().empty());
    EXPECT_NE(transport.requests()[0].body.find("note=Ask%20about"), std::string::npos);
}

FakeHttpResponse noAnswer() {
    FakeHttpResponse answer;
    answer.ending = FakeHttpResponse::Ending::FailBeforeStatus;
    return answer;
}

// The data field decides, not the HTTP status: Ok under a 500 still counts as saved, while error
// under a 200 does not. The case of OK makes no difference. A body that is not JSON, one without
// data and a failed connection all end in the same error title.
INSTANTIATE_TEST_SUITE_P(
    Notes, NoteAnswers,
    ::testing::Values(
        NoteAnswerCase{"ok_capitals", {200, {}, R"({"code":200,"data":"OK"})"}, "Note saved"},
        NoteAnswerCase{"ok_small", {200, {}, R"({"data":"ok"})"}, "Note saved"},
        NoteAnswerCase{
            "ok_mixed_under_500", {500, {}, R"({"code":200,"data":"Ok"})"}, "Note saved"},
        NoteAnswerCase{"data_error", {200, {}, R"({"data":"error"})"}, "Error"},
        NoteAnswerCase{"not_json", {200, {}, "<html>Bad Gateway</html>"}, "Error"},
        NoteAnswerCase{"refused", {500, {}, R"({"code":500,"message":"No"})"}, "Error"},
        NoteAnswerCase{"dropped", noAnswer(), "Error"}),
    [](const ::testing::TestParamInfo<NoteAnswerCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(NoteEditor, WhileTheNoteTravelsThePageIsBlockedUnderDialog202) {
    open("Blue Interior", "Mara Quell");
    transport.on("http://t.test/artworks/501/notes/", {200, {}, R"({"data":"OK"})", 0, true, 400});
    write("Ask about the frame.");
    send();
    // Read between send and settleAnswers, while the answer is still out.
    EXPECT_TRUE(notes->blocked());
    EXPECT_TRUE(services.dialogs->isProgressShown(Notes::NOTE_DIALOG));
    settleAnswers(40);
    EXPECT_FALSE(notes->blocked());
}

}  // namespace
