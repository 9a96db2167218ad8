// The artwork page: its filling, the cover crop, what its taps report or send, the like answers,
// the recognition id fix and the buyer-questions gate in front of note and inquiry.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "main/lx/IndexLX.h"
#include "main/lx/InterestedPanel.h"
#include "main/lx/PremiumInfo.h"
#include "main/lx/WorkInfoWin.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Tint.h"
#include "platform/net/FakeHttpTransport.h"
#include "tests/main/DetailPageFixture.h"
#include "tests/main/RecordingPremiumViews.h"
#include "tests/support/ImageCompare.h"
#include "ui/ImagesLoader.h"

namespace detailtest {
namespace {

using platform::JsonValue;

// The addresses the page must build for record 501. The tests count the requests sent to them, so
// the closing slash is part of what is checked.
constexpr const char* kLike = "http://demo.test/artworks/501/like/";
constexpr const char* kUnlike = "http://demo.test/artworks/501/unlike/";
constexpr const char* kQuestions = "http://demo.test/buyerquestions";
constexpr const char* kPurchases = R"(<purchases>
  <flow><hello>Thank for your interest in [work] by [artist]</hello></flow>
  <get-questions>[server-url]/buyerquestions</get-questions>
  <set-answer>http://demo.test/buyerquestions/[question-id]?token=[token]</set-answer>
  <fix-answers>http://demo.test/buyerquestions/finish?token=[token]</fix-answers>
</purchases>)";
// One question with a single answer. finishQuestions uses its ids 7 and 71, so they have to change
// together.
constexpr const char* kOneQuestion =
    R"({"questions":[{"id":7,"title":"Q7","multiple":false,"answers":[{"id":71,"title":"A"}]}]})";

// A page test runs in a fixed order: the answers are served, the page is built, settle lets the
// loads finish, and only then come the taps. What the page reports lands in the shared reports
// list, and what the gate would show lands in the log of views. A test that needs the gate
// answered from the start calls answerGate before showing.
class WorkPage : public DetailPageFixture {
protected:
    // The real gate with its pages as a log; no load is sent yet, so its buttons stay dim.
    std::shared_ptr<PremiumInfo> gate() {
        auto held = PremiumInfo::getInstance();
        // The recording views are made and set once per test, so a later gate() call keeps the log
        // that take() reads instead of starting an empty one.
        if (!views) {
            views = std::make_shared<premiumtest::RecordingPremiumViews>(held.get());
            held->setViews(views);
        }
        return held;
    }
    // The gate's first load for this user, answered with the body.
    void answerGate(const std::string& body = "[]") {
        // The parsed settings live in the fixture, so the root given to setConfig outlasts this
        // call and a second call need not parse again.
        if (!purchases) purchases = platform::XmlDocument::parse(kPurchases);
        // The body has to be in place before setConfig, which makes the gate send its load. The
        // default "[]" is a list without questions, which leaves the gate open.
        serve(kQuestions, body, 200, 1);
        gate()->setConfig("http://demo.test", purchases->root());
        settle();
    }
    // The open question answered, the server saying the questions are done.
    void finishQuestions() {
        // Served before the answer is sent. Once the OK is in, the gate runs the operation that
        // was held back, so callers can check the outcome right after this call.
        serve("http://demo.test/buyerquestions/7", R"({"data":"OK"})", 200, 1);
        gate()->questionAnswered(7, 71);
        settle();
    }
    // The changes go into the record the server answers with, while source is the record the page
    // is opened from. They are separate so that a test can let the two disagree, as the
    // recognition and encoding tests do.
    std::shared_ptr<WorkInfo> showing(const std::string& changes = "{}",
                                      const JsonValue& source = workSource()) {
        serve(kWorkUrl, workAnswer(changes));
        servePicture(kWorkPictureUrl, 800, 600);
        auto page = workPage();
        record(*page);
        // Attached before build, because the art hunt report is sent while the page fills and
        // would otherwise be missed.
        page->addEventListener(BMEvent::MISC, [this](platform::Event& event) {
            reports.push_back({BMEvent::MISC, static_cast<BMEvent&>(event).params});
        });
        page->build(source);
        settle();
        return page;
    }
    // The page's own reports; the bases' untyped ones go to no artwork route.
    std::vector<std::string> typedSelects() const {
        std::vector<std::string> found;
        for (const Report& report : reports)
            if (report.type == BMEvent::POINTS_SELECT && report.params.has("type"))
                found.push_back(report.params.describe());
        return found;
    }
    // A gallery control without its text field reads as empty, so the comparison fails with a
    // message instead of the test crashing.
    std::string galleryText(const WorkInfo& page) {
        auto text = platform::child<platform::TextField>(*page.gallery_mc, "txt");
        return text ? text->text() : "";
    }
    // Compares the whole colour transform of the like icon with a full tint of this colour.
    // Another colour or a weaker tint does not count.
    bool tinted(const WorkInfo& page, std::uint32_t rgb) {
        auto icon = platform::findChild(*std::static_pointer_cast<platform::Container>(page.btn2),
                                        "icon_mc");
        return icon->colorTransform() == platform::tint(rgb, 1);
    }
    // The icon in its designed colours, with the identity transform. This is not the opposite of
    // tinted(): an icon in some other tint is neither plain nor tinted with the asked colour.
    bool plain(const WorkInfo& page) {
        auto icon = platform::findChild(*std::static_pointer_cast<platform::Container>(page.btn2),
                                        "icon_mc");
        return icon->colorTransform() == platform::ColorTransform();
    }

    std::optional<platform::XmlDocument> purchases;
    std::shared_ptr<premiumtest::RecordingPremiumViews> views;
};

TEST_F(WorkPage, TheRecordFillsThePanelCoversTheAreaAndLogsOneVisit) {
    auto page = showing();
    // The record says "Blue Interior"; the page turns its texts into capitals, the artist and
    // gallery lines included.
    EXPECT_EQ(page->name_txt->text(), "BLUE INTERIOR");
    EXPECT_EQ(page->author_txt->text(), "BY MARA QUELL");
    EXPECT_TRUE(page->gallery_mc->visible());
    EXPECT_EQ(galleryText(*page), "SHOWING AT: NORTH HALL GALLERY");
    EXPECT_TRUE(page->zoomImage_mc->visible());
    EXPECT_TRUE(page->panel_mc->visible());
    // Comparing the whole list also catches a visit logged twice or an extra event.
    EXPECT_EQ(loggedEvents(), std::vector<std::string>{"artwork-page-visit"});
    ASSERT_TRUE(page->picture());
    // The served picture is 800 by 600. For an area of 640 by 816 the covering scale is 816 / 600
    // = 1.36, which makes it 1088 wide, so 448 of the width has to be cut off.
    EXPECT_DOUBLE_EQ(page->picture()->width(), 640);
    EXPECT_DOUBLE_EQ(page->picture()->height(), page->in_mc->height());
    // The panel's bottom at the screen's bottom, the picture right above it.
    EXPECT_DOUBLE_EQ(page->panel_mc->y() + page->panelBg_mc->height(), 1136);
    EXPECT_DOUBLE_EQ(page->in_mc->height(), page->panel_mc->y());
    // Nobody has signed in, yet the like control is live: the request to log in comes at the tap,
    // not as a dead button.
    EXPECT_TRUE(page->btn2->touchable());
    EXPECT_TRUE(plain(*page));
    // The inquiry panel already knows its address after the fill but stays hidden until the
    // inquiry control opens it.
    ASSERT_TRUE(page->notes_mc);
    EXPECT_EQ(page->notes_mc->path(), "http://demo.test/artworks/501/inquiries/");
    EXPECT_FALSE(page->notes_mc->visible());
}

// A change to the record and what it does to three controls. descriptionLive stands for the touch
// state, the alpha and the effect of a tap together.
struct FillCase {
    const char* name;
    std::string changes;
    bool descriptionLive;
    bool galleryShown;
    bool magnifier;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkFilling : public WorkPage, public ::testing::WithParamInterface<FillCase> {};

TEST_P(WorkFilling, ControlsFollowTheRecord) {
    const FillCase& c = GetParam();
    auto page = showing(c.changes);
    EXPECT_EQ(page->btn0->touchable(), c.descriptionLive);
    // The dimming must agree with the touch state, so that a control which looks dead is dead.
    EXPECT_DOUBLE_EQ(page->btn0->alpha(), c.descriptionLive ? 1 : WorkInfo::DISABLED_ALPHA);
    EXPECT_EQ(page->gallery_mc->visible(), c.galleryShown);
    EXPECT_EQ(page->zoomImage_mc->visible(), c.magnifier);
    // A dead description control does nothing when tapped.
    tapPart(*page->btn0);
    // A live control opens the description window, so the same flag predicts both outcomes of the
    // tap.
    EXPECT_EQ(page->win_mc->visible(), c.descriptionLive);
}

// Null and an empty string both count as no description. A gallery needs a title to be shown, its
// id 3 alone is not enough, and the magnifier needs an original picture even when the normal one
// is there.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkFilling,
    ::testing::Values(FillCase{"Full", "{}", true, true, true},
                      FillCase{"NoDescription", R"({"description":null})", false, true, true},
                      FillCase{"EmptyDescription", R"({"description":""})", false, true, true},
                      FillCase{"GalleryWithoutTitle", R"({"gallery":{"id":3}})", true, false, true},
                      FillCase{
                          "EmptyOriginal",
                          R"({"image":{"src":"http://demo.test/img/aw501.jpg","original":""}})",
                          true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the key is absent rather than null as in NoDescription, so the record is written out in
// full instead of being changed through showing(). The gallery is absent too and must stay hidden.
TEST_F(WorkPage, ADescriptionMissingEntirelyDisablesItsControl) {
    serve(kWorkUrl, answerWith(json(R"({"id":501,"title":"Blue Interior",
        "image":{"src":"http://demo.test/img/aw501.jpg"},"artist":{"id":201,"name":"Mara Quell"}})")));
    auto page = workPage();
    page->build(workSource());
    settle();
    EXPECT_FALSE(page->btn0->touchable());
    EXPECT_FALSE(page->gallery_mc->visible());
}

// The size of the served picture in pixels, before any scaling.
struct CropCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const CropCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkCrop : public WorkPage, public ::testing::WithParamInterface<CropCase> {};

// Serves the picture in the size of the case, which is why showing(), with its fixed 800 by 600,
// is not used here.
TEST_P(WorkCrop, ThePictureIsCutToExactlyTheArea) {
    const CropCase& c = GetParam();
    serve(kWorkUrl, workAnswer());
    servePicture(kWorkPictureUrl, c.width, c.height);
    auto page = workPage();
    page->build(workSource());
    settle();
    ASSERT_TRUE(page->picture());
    EXPECT_DOUBLE_EQ(page->picture()->width(), 640);
    EXPECT_DOUBLE_EQ(page->picture()->height(), page->in_mc->height());
    // Offsets of zero together with the exact size mean that the overflow is cut away and not just
    // pushed past the edges.
    EXPECT_DOUBLE_EQ(page->picture()->x(), 0);
    EXPECT_DOUBLE_EQ(page->picture()->y(), 0);
}

// For an area of 640 by 816, Portrait is ruled by its width: 640 / 600 makes it 1920 high and 1104
// is cut. Panorama is ruled by its height: 816 / 500 makes it 4896 wide and 4256 is cut. The last
// case needs neither scaling nor cutting.
INSTANTIATE_TEST_SUITE_P(Cases, WorkCrop,
                         ::testing::Values(CropCase{"Portrait", 600, 1800},
                                           CropCase{"Panorama", 3000, 500},
                                           CropCase{"ExactlyTheArea", 640, 816}),
                         [](const auto& info) { return std::string(info.param.name); });

// The loader is shared, so a page can hear of pictures that others asked for. Only the one
// belonging to its own record may replace what is shown.
TEST_F(WorkPage, ALatePictureOfAnotherRecordIsIgnored) {
    servePicture("http://demo.test/img/other.jpg", 400, 400);
    auto page = showing();
    // The object itself is kept for the comparison, so even a fresh copy of the same picture would
    // fail the test.
    const auto shown = page->picture();
    ImagesLoader::loadImage("http://demo.test/img/other.jpg");
    settle();
    EXPECT_EQ(page->picture(), shown);
}

// A control, whether someone is signed in, and the complete list of typed selects expected after
// one tap. An empty list means that nothing may be reported.
struct TapCase {
    const char* name;
    bool signedIn;
    const char* control;
    std::vector<std::string> selects;
    bool needsLogin;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkTaps : public WorkPage, public ::testing::WithParamInterface<TapCase> {
protected:
    // Three controls are members of the page and the others are found by name in the panel. An
    // unknown name gives null, which the test dereferences, so a case has to name an existing
    // control.
    std::shared_ptr<platform::DisplayObject> control(WorkInfo& page, const std::string& name) {
        if (name == "author_txt") return page.author_txt;
        if (name == "gallery_mc") return page.gallery_mc;
        if (name == "zoomImage_mc") return page.zoomImage_mc;
        return platform::findChild(*page.panel_mc, name);
    }
};

TEST_P(WorkTaps, EachControlReportsWhatItLeadsTo) {
    const TapCase& c = GetParam();
    if (c.signedIn) IndexLX::TOKEN = "tok";
    // The gate is answered without questions first. Otherwise the signed-in note would be held
    // back and its report would not come at the tap.
    answerGate();
    auto page = showing();
    tapPart(*control(*page, c.control));
    EXPECT_EQ(typedSelects(), c.selects);
    EXPECT_EQ(reportsOf(BMEvent::NEED_TO_LOGIN).size(), c.needsLogin ? 1u : 0u);
    // A guest's like has to stop at the login request, with nothing sent to the server.
    if (c.needsLogin) {
        EXPECT_TRUE(requestsTo("http://demo.test/artworks/501/like").empty());
    }
}

// The note report carries the whole fetched record and the address for notes, not just ids. A
// change to the fixture's default record has to be repeated here.
const char* const kNote =
    R"({"type":"notes","artist":{"id":201,"name":"Mara Quell"},"work":{"id":501,"title":"Blue Interior","image":{"src":"http://demo.test/img/aw501.jpg","original":"http://demo.test/img/aw501-full.jpg"},"artist":{"id":201,"name":"Mara Quell"},"gallery":{"id":3,"title":"North Hall Gallery"},"liked":0,"description":"<p>Oil on linen, 2025, 30 × 40 cm.</p>"},"path":"http://demo.test/artworks/501/notes/"})";

// Builds the expected text through the same describe() as the real reports, so key order and
// formatting cannot make equal parameters differ.
std::string described(const std::string& text) {
    BMParams params;
    for (const auto& [key, value] : json(text).members())
        params.set(key, value);
    return params.describe();
}

// Guests may share, zoom and follow the gallery or the artist. Like, note and inquiry ask for a
// login instead and report no select. Zoom must hand on the original picture, aw501-full.jpg, not
// the smaller one on the page.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkTaps,
    ::testing::Values(
        TapCase{"Gallery",
                false,
                "gallery_mc",
                {described(R"({"type":"gallery","gallery":3})")},
                false},
        TapCase{
            "Artist", false, "author_txt", {described(R"({"type":"artist","artist":201})")}, false},
        TapCase{"ShareAsGuest",
                false,
                "btn5",
                {described(R"({"type":"share","title":"Blue Interior","artist":"Mara Quell"})")},
                false},
        TapCase{"Zoom",
                false,
                "zoomImage_mc",
                {described(R"({"type":"zoom","path":"http://demo.test/img/aw501-full.jpg"})")},
                false},
        TapCase{"LikeAsGuest", false, "btn2", {}, true},
        TapCase{"NoteAsGuest", false, "btn3", {}, true},
        TapCase{"InquiryAsGuest", false, "btn4", {}, true},
        TapCase{"NoteSignedIn", true, "btn3", {described(kNote)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Pressed on share and released on the magnifier. Only the zoom may be reported, because the page
// decides by the place of the release and not by where the press began.
TEST_F(WorkPage, TheControlUnderThePointerAtTheReleaseActs) {
    auto page = showing();
    const platform::Point from = centreOf(*page->btn5);
    const platform::Point to = centreOf(*page->zoomImage_mc);
    host.pointerDown(from.x, from.y);
    host.advance(16);
    host.pointerUp(to.x, to.y);
    host.advance(16);
    // Asserted first, since the next line reads the first entry.
    ASSERT_EQ(typedSelects().size(), 1u);
    EXPECT_NE(typedSelects()[0].find("zoom"), std::string::npos);
}

// On a filled page btn5 reports a share even for a guest, so its silence here shows that an
// unfilled page ignores taps.
TEST_F(WorkPage, AFailedAnswerShowsAnEmptyPanelWhoseControlsDoNothing) {
    serve(kWorkUrl, R"({"code":500,"data":null})", 500);
    auto page = workPage();
    record(*page);
    page->build(workSource());
    settle(400);
    tapPart(*page->btn5);
    EXPECT_TRUE(typedSelects().empty());
    EXPECT_EQ(page->name_txt->text(), "");
    EXPECT_FALSE(page->btn2->touchable());
}

// One answer to a like and the state it must leave behind. The liked flag and the icon's colour
// are held apart, so a page that changes one without the other is caught.
struct LikeCase {
    const char* name;
    std::optional<std::string> answer;  // none: the connection drops
    bool likedAfter;
    bool accentAfter;
    bool logged;
};

void PrintTo(const LikeCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkLikes : public WorkPage, public ::testing::WithParamInterface<LikeCase> {};

TEST_P(WorkLikes, OnlyAnExactOkKeepsTheLike) {
    const LikeCase& c = GetParam();
    IndexLX::TOKEN = "tok";
    if (c.answer) {
        serve(kLike, *c.answer);
    } else {
        // A failure of the connection itself, with no status or body, which must end like a
        // refusal.
        fake.on(kLike, platform::FakeHttpResponse::failure(platform::HttpErrorKind::Network, "x"));
    }
    auto page = showing();
    tapPart(*page->btn2);
    settle();
    // The like is taken back on anything but the exact answer, in the state as well as in the
    // icon.
    EXPECT_EQ(page->workLiked(), c.likedAfter);
    EXPECT_EQ(tinted(*page, WorkInfo::ACCENT_TINT), c.accentAfter);
    if (!c.accentAfter) {
        EXPECT_TRUE(plain(*page));
    }
    // Never grey for good: the control takes the next tap.
    EXPECT_TRUE(page->btn2->touchable());
    const auto events = loggedEvents();
    // Counted by name, because the list also holds the visit that was logged when the page filled.
    EXPECT_EQ(std::count(events.begin(), events.end(), "like-artwork"), c.logged ? 1 : 0);
    ASSERT_EQ(requestsTo(kLike).size(), 1u);
    // The like is a POST with the token in its body, which is why TOKEN is set at the top of the
    // test.
    EXPECT_EQ(requestsTo(kLike)[0].method, platform::HttpMethod::Post);
    EXPECT_NE(requestsTo(kLike)[0].body.find("token=tok"), std::string::npos);
}

// The check is case-sensitive and needs the JSON form: "ok" inside JSON and a bare OK are both
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkLikes,
    ::testing::Values(LikeCase{"Ok", R"({"data":"OK"})", true, true, true},
                      LikeCase{"LowerCaseOkRefused", R"({"data":"ok"})", false, false, false},
                      LikeCase{"Error", R"({"data":"error"})", false, false, false},
                      LikeCase{"NotJson", "OK", false, false, false},
                      LikeCase{"Dropped", std::nullopt, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkPage, ALikeInFlightIsGreyAndAnUnlikeFollowsAnOk) {
    IndexLX::TOKEN = "tok";
    fake.on(kLike, platform::FakeHttpResponse::hang());
    serve(kUnlike, R"({"data":"OK"})");
    // The record starts as liked, so the first tap has to send an unlike. The flag may come as
    // true here or as 1 elsewhere; both count as liked.
    auto page = showing(R"({"liked":true})");
    EXPECT_TRUE(tinted(*page, WorkInfo::ACCENT_TINT));
    tapPart(*page->btn2);
    settle();
    EXPECT_FALSE(page->workLiked());
    EXPECT_TRUE(plain(*page));
    EXPECT_EQ(requestsTo(kUnlike).size(), 1u);
    serve(kLike, R"({"data":"OK"})");
    fake.on(kLike, platform::FakeHttpResponse::hang());
    // No settle follows, as this like gets no answer. The control is looked at while the request
    // is under way: grey and closed to further taps.
    tapPart(*page->btn2);
    EXPECT_TRUE(tinted(*page, WorkInfo::BUSY_TINT));
    EXPECT_FALSE(page->btn2->touchable());
    // A reset has to clear the busy state by itself, since the hanging request will not end and do
    // it.
    page->reset();
    EXPECT_FALSE(page->likeBusy());
    EXPECT_FALSE(page->panel_mc->visible());
}

TEST_F(WorkPage, TheRecognitionRoadTakesTheRecordsIdAlsoOnTheSameScanAgain) {
    IndexLX::TOKEN = "tok";
    serve(kLike, R"({"data":"OK"})");
    // A source from recognition carries the recognition id as its work-id. Used as it stands, that
    // id would end up in the action addresses, so the page must put in 501 from the fetched
    // record.
    const JsonValue source = workSource(R"({"work-id":"a29138061cc4d519","uuidUsed":true})");
    auto page = showing("{}", source);
    EXPECT_EQ(page->source()["work-id"], JsonValue(501));
    // Only the work-id is replaced; the id 201 next to it stays as it came.
    EXPECT_EQ(page->source()["id"], JsonValue(201));
    // The same scan again: no load, and the fix from the held record.
    const std::size_t sent = fake.requests().size();
    // The source passed in still has the recognition id. As no load runs this time, no answer
    // arrives to trigger the replacement, and it has to be made from the record already held.
    page->build(source);
    settle();
    EXPECT_EQ(fake.requests().size(), sent);
    EXPECT_EQ(page->source()["work-id"], JsonValue(501));
    tapPart(*page->btn2);
    settle();
    // The like goes to 501, which shows that the address is built from the corrected id after the
    // second build as well.
    EXPECT_EQ(requestsTo(kLike).size(), 1u);
    EXPECT_EQ(page->notes_mc->path(), "http://demo.test/artworks/501/inquiries/");
}

// Unencoded, the slash in "5/0?1" would add a path segment and the question mark would start a
// query. They become %2F and %3F while the digits stay as they are.
TEST_F(WorkPage, TheWorkIdIsPercentEncodedIntoTheActionUrls) {
    IndexLX::TOKEN = "tok";
    auto page = showing("{}", workSource(R"({"work-id":"5/0?1"})"));
    tapPart(*page->btn2);
    settle();
    EXPECT_EQ(requestsTo("http://demo.test/artworks/5%2F0%3F1/like/").size(), 1u);
}

TEST_F(WorkPage, TheArtHuntReportNeedsATitle) {
    auto page =
        showing(R"({"arthunt":{"title":"Spring hunt","artworks_hunted":3,"artworks_count":7}})");
    ASSERT_EQ(reportsOf(BMEvent::MISC).size(), 1u);
    EXPECT_NE(reportsOf(BMEvent::MISC)[0].find("Spring hunt"), std::string::npos);
    // Both pages report into the same list, so the first page's entry has to go before the second
    // is checked.
    reports.clear();
    // An empty title counts as no hunt, even with a number of hunted works beside it.
    auto other = showing(R"({"arthunt":{"title":"","artworks_hunted":3}})");
    EXPECT_TRUE(reportsOf(BMEvent::MISC).empty());
}

TEST_F(WorkPage, TheGatePendingDimsNoteAndInquiryThenRunsTheChosenOperation) {
    IndexLX::TOKEN = "tok";
    // Sets the views but no settings, so the gate stays undecided while the page fills.
    gate();
    auto page = showing();
    EXPECT_DOUBLE_EQ(page->btn3->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(page->btn4->alpha(), 0.5);
    // A tap while the gate is undecided is dropped: no panel, no flow, and nothing that runs later
    // when the answer arrives.
    tapPart(*page->btn4);
    EXPECT_FALSE(page->notes_mc->isOpen());
    EXPECT_EQ(views->take(), "");
    // Answered with questions left: the flow first, then the inquiry panel.
    answerGate(kOneQuestion);
    // The page is already on screen when the gate is answered and must brighten its controls
    // without being built again.
    EXPECT_DOUBLE_EQ(page->btn4->alpha(), 1);
    tapPart(*page->btn4);
    // take() gives what was logged since the last call, so the question checked further down is
    // not mixed with the flow.
    EXPECT_EQ(views->take(), "buildFlow Blue Interior/Mara Quell, showFlow");
    EXPECT_FALSE(page->notes_mc->isOpen());
    gate()->flowCompleted();
    EXPECT_EQ(views->take(), "question 7");
    finishQuestions();
    // The inquiry panel opens on its own after the last answer, without a second tap on the
    // control.
    EXPECT_TRUE(page->notes_mc->isOpen());
    EXPECT_TRUE(gate()->checkQuestionsAnswered());
    // The inquiry panel counts as a pop-up too, so closing the pop-ups must close it.
    page->closePopups();
    EXPECT_FALSE(page->notes_mc->isOpen());
}

// The counterpart of the inquiry test. A held-back note ends in a report instead of a panel, and
// the gate must remember which of the two was asked for.
TEST_F(WorkPage, ANoteDeferredByTheGateIsReportedOnceTheQuestionsAreDone) {
    IndexLX::TOKEN = "tok";
    answerGate(kOneQuestion);
    auto page = showing();
    tapPart(*page->btn3);
    EXPECT_TRUE(typedSelects().empty());
    gate()->flowCompleted();
    finishQuestions();
    // Exactly one report, equal to the one a direct tap gives; repeating the held-back operation
    // would fail here.
    EXPECT_EQ(typedSelects(), std::vector<std::string>{described(kNote)});
    EXPECT_FALSE(page->notes_mc->isOpen());
}

TEST_F(WorkPage, AnsweredQuestionsOpenTheInquiryPanelDirectlyAndHidingClosesIt) {
    IndexLX::TOKEN = "tok";
    answerGate();
    auto page = showing();
    tapPart(*page->btn4);
    EXPECT_TRUE(page->notes_mc->isOpen());
    // Time for the slide to end, so the panel is measured at its resting place.
    host.advance(300);
    EXPECT_DOUBLE_EQ(page->notes_mc->y(), page->notes_mc->startY());
    EXPECT_EQ(views->take(), "") << "no flow shown";
    ASSERT_TRUE(page->notes_mc->input_mc);
    page->hideMe();
    // The panel counts as closed at once, while it is still sliding. It is hidden only after it
    // has moved down to 1136, the bottom edge of the screen.
    EXPECT_FALSE(page->notes_mc->isOpen());
    host.advance(300);
    EXPECT_DOUBLE_EQ(page->notes_mc->y(), 1136);
    EXPECT_FALSE(page->notes_mc->visible());
}

// The three pictures come from one page, so their order matters. The description has to be closed
// before the inquiry panel opens, or it would show in the last picture.
TEST_F(WorkPage, DrawsTheLikedPageItsDescriptionAndTheInquiryPanel) {
    IndexLX::TOKEN = "tok";
    answerGate();
    auto page = showing(R"({"liked":1})");
    const std::string references = EASELRY_SOURCE_DIR "/tests/main/references/";
    EXPECT_TRUE(
        testsupport::matchesReferencePng(host.frame().surface(), references + "artwork-liked.png"));
    tapPart(*page->btn0);
    // Waits for the window's entrance, so that a frame at rest is compared.
    settle(1500);
    EXPECT_TRUE(testsupport::matchesReferencePng(host.frame().surface(),
                                                 references + "artwork-description.png"));
    page->closePopups();
    tapPart(*page->btn4);
    settle(600);
    EXPECT_TRUE(testsupport::matchesReferencePng(host.frame().surface(),
                                                 references + "artwork-inquiry.png"));
}

}  // namespace
}  // namespace detailtest
