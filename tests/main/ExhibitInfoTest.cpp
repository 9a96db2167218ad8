// The exhibit and event page: the record's shapes, the date line, the label flow, the gallery
// label, the map and artworks buttons, and what its taps report or send.
#include <gtest/gtest.h>

#include <ostream>

#include "main/lx/IndexLX.h"
#include "main/lx/UserCalendar.h"
#include "platform/design/DesignChild.h"
#include "tests/main/DetailPageFixture.h"

namespace detailtest {
namespace {

using platform::JsonValue;

// Shared opening steps for the tests of the exhibit and event page. Those that need the answer in
// another form serve it themselves.
class ExhibitPage : public DetailPageFixture {
protected:
    // The page showing the record with the changes applied.
    std::shared_ptr<ExhibitInfo> showing(const std::string& changes = "{}", bool event = false) {
        // The answer must be in place before build asks for it, and the event flag is set before
        // the record arrives. Recording starts after the load has settled, so reports holds what
        // the taps of the test cause.
        serve(kRecordUrl, exhibitAnswer(changes));
        auto page = exhibitPage();
        page->setIsEvent(event);
        page->build(kRecordUrl);
        settle();
        record(*page);
        return page;
    }
    // Reads the date line through its container. A missing text field gives an empty string, the
    // same as a line left blank.
    std::string dateLine(const ExhibitInfo& page) {
        auto text = platform::child<platform::TextField>(*page.date_mc, "txt");
        return text ? text->text() : "";
    }
};

// Walks through the complete record once: texts, ids, button bar, like state, visit log and
// vertical order. The other tests change one part of this record and rely on the rest being as
// checked here.
TEST_F(ExhibitPage, TheRecordFillsThePanelAndLogsOneVisit) {
    auto page = showing();
    EXPECT_EQ(page->title_txt->text(), "LIGHT AND MATTER");
    ASSERT_EQ(page->authors().size(), 2u);
    auto first = platform::child<platform::TextField>(*page->authors()[0], "txt");
    auto second = platform::child<platform::TextField>(*page->authors()[1], "txt");
    // Every artist has a label of their own. The first carries the "BY:" lead, and a comma follows
    // each name except the last, so a lone artist has no comma.
    EXPECT_EQ(first->text(), "BY:  MARA QUELL,");
    EXPECT_EQ(second->text(), "IVO TARN");
    EXPECT_EQ(page->authorIds()[1], JsonValue(202));
    auto gallery = platform::child<platform::TextField>(*page->gallery_mc, "txt");
    EXPECT_EQ(gallery->text(), "SHOWING AT: NORTH HALL GALLERY");
    EXPECT_EQ(dateLine(*page), "3 MAY, 2025 - 29 JUN, 2025");
    EXPECT_NE(page->info_txt->text().find("Ten painters on northern light."), std::string::npos);
    EXPECT_TRUE(page->bpanel_mc->visible());
    EXPECT_TRUE(page->liked());
    EXPECT_EQ(loggedEvents(), std::vector<std::string>{"exhibit-page-visit"});
    // The flow runs top to bottom.
    EXPECT_LT(page->gallery_mc->y(), page->date_mc->y());
    EXPECT_LT(page->date_mc->y(), page->authors_mc->y());
    EXPECT_LT(page->authors_mc->y(), page->info_txt->y());
}

// Opening the shown record again must neither send a request nor log a second visit, or returning
// to a page would inflate the visit count.
TEST_F(ExhibitPage, TheSameUrlAgainKeepsThePageAndSendsNothing) {
    auto page = showing();
    const std::size_t sent = fake.requests().size();
    page->build(kRecordUrl);
    settle();
    EXPECT_EQ(fake.requests().size(), sent);
    EXPECT_EQ(loggedEvents().size(), 1u);
    EXPECT_EQ(page->title_txt->text(), "LIGHT AND MATTER");
}

// One form of answer and what the page makes of it. bottomBar tells whether the button bar shows,
// which happens only when the record was accepted.
struct ShapeCase {
    const char* name;
    std::string answer;
    std::string title;
    std::string date;
    bool bottomBar;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ExhibitShapes : public ExhibitPage, public ::testing::WithParamInterface<ShapeCase> {};

// A record is taken whole or not at all. With a null description the valid title and dates are not
// shown either, and the button bar stays hidden.
TEST_P(ExhibitShapes, EachShapeFillsItsOwnWayAndANullKeyFillsNothing) {
    const ShapeCase& c = GetParam();
    serve(kRecordUrl, c.answer);
    auto page = exhibitPage();
    page->build(kRecordUrl);
    settle();
    EXPECT_EQ(page->title_txt->text(), c.title);
    EXPECT_EQ(dateLine(*page), c.date);
    EXPECT_EQ(page->bpanel_mc->visible(), c.bottomBar);
}

// The older form has other key names and gives its dates in seconds since 1970. 1746230400 is
// midnight UTC on 3 May 2025 and 1751198400 is noon UTC on 29 June, so both forms lead to the same
// date line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExhibitShapes,
    ::testing::Values(
        ShapeCase{"Current", exhibitAnswer(), "LIGHT AND MATTER", "3 MAY, 2025 - 29 JUN, 2025",
                  true},
        ShapeCase{"Older", answerWith(json(R"({"id":105,"title":"Archive Show",
                      "image":"http://demo.test/img/ex105.jpg","author":"Ivo Tarn",
                      "author-id":202,"start-date":1746230400,"end-date":1751198400,
                      "video":"","info":"<p>From the archive.</p>"})")),
                  "ARCHIVE SHOW", "3 MAY, 2025 - 29 JUN, 2025", true},
        ShapeCase{"NullDescription", exhibitAnswer(R"({"description":null})"), "", "", false},
        ShapeCase{"MissingTitle", answerWith(json(R"({"id":1,"image":"x","opening_date":"",
                      "closing_date":"","description":""})")),
                  "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The two dates as the record gives them, and the line they should produce.
struct DateCase {
    const char* name;
    const char* opening;
    const char* closing;
    const char* line;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class ExhibitDateLine : public ExhibitPage, public ::testing::WithParamInterface<DateCase> {};

// The dates are pasted into a JSON object that replaces both keys of the record, so a case holds
// the bare date without quotes.
TEST_P(ExhibitDateLine, ShortFormsJoinedByADash) {
    const DateCase& c = GetParam();
    auto page = showing(std::string(R"({"opening_date":")") + c.opening + R"(","closing_date":")" +
                        c.closing + "\"}");
    EXPECT_EQ(dateLine(*page), c.line);
}

// The opening date decides whether there is a line at all: without it a closing date alone shows
// nothing. Leading zeros and times of day are dropped, and two equal days are still written out as
// a pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExhibitDateLine,
    ::testing::Values(DateCase{"Both", "2017-03-05", "2017-04-30", "5 MAR, 2017 - 30 APR, 2017"},
                      DateCase{"NoClosing", "2025-05-03", "", "3 MAY, 2025"},
                      DateCase{"NoOpening", "", "2025-05-03", ""},
                      DateCase{"WithTimes", "2025-05-15 18:30", "2025-05-15 20:00:00",
                               "15 MAY, 2025 - 15 MAY, 2025"}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares two pages, since the exact positions depend on the design. The first is taken off the
// stage before the second is built. Without a date line the artists must move up, not leave a gap.
TEST_F(ExhibitPage, NoOpeningDateMovesNothingForTheDateLine) {
    auto dated = showing();
    const double withDate = dated->authors_mc->y();
    host.stage().removeChildren();
    auto page = showing(R"({"opening_date":""})");
    EXPECT_LT(page->authors_mc->y(), withDate);
}

// Labels flow from left to right and start a new row when the space runs out. The names are long
// enough to force at least one wrap within the limit of 0.7 * 640 = 448.
TEST_F(ExhibitPage, ArtistLabelsWrapAt70PercentIndentedBySevenSpaces) {
    auto page = showing(R"({"artists":[{"id":1,"name":"Aurelia Montgomery-Vasquez"},
        {"id":2,"name":"Bartholomew Quint"},{"id":3,"name":"Constance Abernathy"}]})");
    ASSERT_EQ(page->authors().size(), 3u);
    const double limit = 0.7 * 640;
    double rowY = -1;
    int rows = 0;
    for (std::size_t i = 0; i < page->authors().size(); ++i) {
        const auto& view = page->authors()[i];
        auto text = platform::child<platform::TextField>(*view, "txt");
        // The width stands on both sides, so this limits where a label starts: at x 448 or further
        // left.
        EXPECT_LE(view->x() + text->width(), limit + text->width()) << i;
        // A changed y marks the start of a new row. rowY begins at -1, so the first label counts
        // as a row but is exempt from the indent, which belongs to wrapped rows.
        if (view->y() != rowY) {
            ++rows;
            if (rowY >= 0) {
                // rfind with position 0 can match only at the start, so this asks whether the text
                // begins with the seven spaces. The indent is part of the text, and the label
                // itself stays at x 0.
                EXPECT_EQ(text->text().rfind("       ", 0), 0u) << "a wrapped label is indented";
                EXPECT_DOUBLE_EQ(view->x(), 0);
            }
            rowY = view->y();
        }
    }
    EXPECT_GE(rows, 2);
    const auto& firstRow = page->authors()[0];
    const auto& secondRow = page->authors()[1];
    EXPECT_GT(secondRow->y(), firstRow->y());
}

// An empty artist list still gives one label, a dash, so the row does not vanish. It has no artist
// behind it, and a tap on it must not report one.
TEST_F(ExhibitPage, NoArtistsShowsADashThatOpensNothingAndDimsTheArtworksButton) {
    // Signed in, so that a tap is not turned into a request to log in. What stays unreported below
    // is then due to the missing artists.
    IndexLX::TOKEN = "tok-1";
    auto page = showing(R"({"artists":[]})");
    ASSERT_EQ(page->authors().size(), 1u);
    auto text = platform::child<platform::TextField>(*page->authors()[0], "txt");
    EXPECT_EQ(text->text(), "BY:  -");
    EXPECT_DOUBLE_EQ(page->bottomBtn0->alpha(), ExhibitInfo::DIMMED);
    EXPECT_FALSE(page->bottomBtn0->touchable());
    tapPart(*page->authors()[0]);
    tapPart(*page->share_btn);
    EXPECT_TRUE(reportsOf(BMEvent::POINTS_SELECT).size() <= 2u);
    for (const auto& report : reports) {
        EXPECT_FALSE(report.params.has("artist"));
        EXPECT_FALSE(report.params.has("share"));
    }
}

// Names are plain text, not markup: the tags in a name appear as characters on the page,
// upper-cased with the rest. An ampersand the record already wrote as "&amp;" is treated the same
// way and shows as "&AMP;".
TEST_F(ExhibitPage, NamesAreEscapedAndOnlyTextIsUpperCased) {
    auto page = showing(R"({"artists":[{"id":1,"name":"Tom & <b>Jerry</b>"}],
        "gallery":{"id":3,"title":"Galerie &amp; co"}})");
    auto text = platform::child<platform::TextField>(*page->authors()[0], "txt");
    EXPECT_EQ(text->text(), "BY:  TOM & <B>JERRY</B>");
    EXPECT_NE(text->htmlText().find("&amp;"), std::string::npos);
    auto gallery = platform::child<platform::TextField>(*page->gallery_mc, "txt");
    EXPECT_EQ(gallery->text(), "SHOWING AT: GALERIE &AMP; CO");
    // Works on markup, where tags and entities must survive. The colour attribute and "&nbsp;"
    // stay in lower case, and just "by:" and "x" between them change.
    EXPECT_EQ(ExhibitInfo::upperText("<font color='#1f2022'>by:</font> &nbsp;<u>x</u>"),
              "<font color='#1f2022'>BY:</font> &nbsp;<u>X</u>");
}

// A title too long for the label is shortened to end in three dots, and the arrow beside it must
// remain visible.
TEST_F(ExhibitPage, AGalleryLabelWiderThan330IsCut) {
    auto page =
        showing(R"({"gallery":{"id":3,"title":"The Very Long Name Of A Gallery By The Harbour"}})");
    auto gallery = platform::child<platform::TextField>(*page->gallery_mc, "txt");
    EXPECT_LE(gallery->width(), ExhibitInfo::GALLERY_MAX_WIDTH);
    // Taking the last three characters needs a text at least that long, which the fixed lead
    // "SHOWING AT: " guarantees.
    EXPECT_EQ(gallery->text().substr(gallery->text().size() - 3), "...");
    auto arrow = platform::findChild(*page->gallery_mc, "arrow_mc");
    EXPECT_TRUE(arrow->visible());
}

// A null gallery shows a dash. The label can still be touched, but there is no id to report, so
// the tap must not send a gallery.
TEST_F(ExhibitPage, NoGalleryShowsADashWithItsArrowAndATapReportsNothing) {
    IndexLX::TOKEN = "tok-1";
    auto page = showing(R"({"gallery":null})");
    auto gallery = platform::child<platform::TextField>(*page->gallery_mc, "txt");
    EXPECT_EQ(gallery->text(), "SHOWING AT: -");
    tapPart(*gallery);
    for (const auto& report : reports)
        EXPECT_FALSE(report.params.has("gallery"));
}

// onMap is raw JSON, so "\"0\"" is the text "0" while "0" is the number. removal tells which of
// the two map buttons should show.
struct MapCase {
    const char* name;
    const char* onMap;
    bool removal;
};

void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.name;
}

class ExhibitOnMap : public ExhibitPage, public ::testing::WithParamInterface<MapCase> {};

// The value is read as an integer even when given as text, and anything but zero means the exhibit
// is on the map. The two buttons exclude each other, so exactly one is visible in every case.
TEST_P(ExhibitOnMap, AnyNonZeroIntegerShowsTheRemovalButton) {
    auto page = showing(std::string(R"({"on_map":)") + GetParam().onMap + "}");
    EXPECT_EQ(page->removeFromMap_btn->visible(), GetParam().removal);
    EXPECT_EQ(page->addToMap_btn->visible(), !GetParam().removal);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExhibitOnMap,
                         ::testing::Values(MapCase{"Absent", "null", false},
                                           MapCase{"Zero", "0", false},
                                           MapCase{"ZeroAsText", "\"0\"", false},
                                           MapCase{"One", "1", true},
                                           MapCase{"TwoAsText", "\"2\"", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// shown and live are separate because two rules act on the same button: the number of artworks
// hides it, and a lack of artists disables it.
struct ArtworksCase {
    const char* name;
    std::string changes;
    bool shown;
    bool live;
};

void PrintTo(const ArtworksCase& c, std::ostream* os) {
    *os << c.name;
}

class ExhibitArtworksButton : public ExhibitPage,
                              public ::testing::WithParamInterface<ArtworksCase> {};

// The rules do not affect each other. With one artwork the button is hidden yet still touchable,
// and with no artists it stays visible but takes no taps.
TEST_P(ExhibitArtworksButton, HiddenBelowTwoArtworksDimmedWithoutArtists) {
    auto page = showing(GetParam().changes);
    EXPECT_EQ(page->bottomBtn0->visible(), GetParam().shown);
    EXPECT_EQ(page->bottomBtn0->touchable(), GetParam().live);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExhibitArtworksButton,
    ::testing::Values(ArtworksCase{"Five", R"({"artworks_count":5})", true, true},
                      ArtworksCase{"Two", R"({"artworks_count":2})", true, true},
                      ArtworksCase{"One", R"({"artworks_count":1})", false, true},
                      ArtworksCase{"Zero", R"({"artworks_count":0})", false, true},
                      ArtworksCase{"NullCountsAsZero", R"({"artworks_count":null})", false, true},
                      ArtworksCase{"NoArtists", R"({"artists":[]})", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a token, each of the four actions ends in a request to log in and goes no further. The
// record is left on the map, so the removal button is the one there to be tapped. The calendar is
// checked too, because an entry there would not appear among the requests.
TEST_F(ExhibitPage, AGuestsActionsAskForAnAccountAndSendNothing) {
    auto page = showing();
    const std::size_t sent = fake.requests().size();
    for (const auto& part :
         {page->like_btn, page->removeFromMap_btn, page->share_btn, page->addToCalendar_btn})
        tapPart(*part);
    EXPECT_EQ(reportsOf(BMEvent::NEED_TO_LOGIN).size(), 4u);
    EXPECT_EQ(fake.requests().size(), sent);
    EXPECT_TRUE(services.calendar->entries().empty());
}

// Taps five parts in turn and compares the reports in the same order. The record is taken off the
// map first, so that the add button is the visible one.
TEST_F(ExhibitPage, TapsReportTheArtistTheGalleryTheArtworksAndTheShare) {
    IndexLX::TOKEN = "tok-1";
    auto page = showing(R"({"on_map":0})");
    tapPart(*page->authors()[1]);
    tapPart(*page->gallery_mc);
    tapPart(*page->bottomBtn0);
    tapPart(*page->addToMap_btn);
    tapPart(*page->share_btn);
    std::vector<std::string> own;
    // Reports carrying "misc" are left out, as they are not what this test is about. The rest are
    // compared as text, with their keys in alphabetical order.
    for (const auto& report : reports)
        if (!report.params.has("misc")) own.push_back(report.params.describe());
    // The share report takes its title and names as the record spells them, not upper-cased as on
    // the panel, and names the first of the two artists.
    EXPECT_EQ(own, (std::vector<std::string>{
                       "{artist: 202}", "{gallery: 3}", "{exhibit: 101}",
                       "{addToMap: true, exhibit: 101}",
                       R"({artist: "Mara Quell", gallery: "North Hall Gallery", id: 101, )"
                       R"(share: true, title: "Light and Matter"})"}));
}

// The description of 6001 characters makes the content far taller than the page, so there is
// something to scroll. A press that starts on the share button and moves 60 pixels must count as a
// scroll and not share anything.
TEST_F(ExhibitPage, ADragOfSixtyPixelsIsNoTap) {
    IndexLX::TOKEN = "tok-1";
    auto page = showing(R"({"description":")" + std::string(3000, 'x') + " " +
                        std::string(3000, 'y') + "\"}");
    const platform::Point at = centreOf(*page->share_btn);
    tap(at.x, at.y, -60);
    for (const auto& report : reports)
        EXPECT_FALSE(report.params.has("share"));
}

// One like or unlike, the server's answer to it, and the state, icon colour and log that should
// remain afterwards.
struct LikeCase {
    const char* name;
    // Liked before the tap: the tap then asks to unlike.
    bool likedBefore;
    platform::FakeHttpResponse answer;
    bool likedAfter;
    std::uint32_t tint;
    // Whether the accepted like is logged as "like-exhibit".
    bool logged;
};

void PrintTo(const LikeCase& c, std::ostream* os) {
    *os << c.name;
}

class ExhibitLike : public ExhibitPage, public ::testing::WithParamInterface<LikeCase> {};

// The page changes at the tap and then waits for the answer, so a refused or lost request must put
// the former state back. Asking to unlike follows the same rule in reverse: a refusal leaves the
// exhibit liked.
TEST_P(ExhibitLike, OnlyAnOkAnswerKeepsTheNewState) {
    const LikeCase& c = GetParam();
    IndexLX::TOKEN = "tok-1";
    auto page = showing(c.likedBefore ? R"({"liked":1})" : R"({"liked":0})");
    // The state before the tap chooses the address, so a tap on a liked exhibit has to reach the
    // unlike one.
    const std::string url = c.likedBefore ? "http://demo.test/exhibits/101/unlike/"
                                          : "http://demo.test/exhibits/101/like/";
    fake.on(platform::HttpMethod::Post, url, c.answer);
    tapPart(*page->like_btn);
    settle();
    EXPECT_EQ(page->liked(), c.likedAfter);
    auto icon = platform::findChild(*page->like_btn, "icon_mc");
    // The tint is compared by its red and blue parts. For 0xF15B29 these are 241 and 41, for
    // 0xFFFFFF both are 255, which is enough to tell the two icon states apart.
    EXPECT_DOUBLE_EQ(icon->colorTransform().redOffset, (c.tint >> 16) & 0xFF);
    EXPECT_DOUBLE_EQ(icon->colorTransform().blueOffset, c.tint & 0xFF);
    auto sent = requestsTo(url);
    // One request even when the connection drops. A like is not repeated the way a page load is.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "token=tok-1");
    // Gathers the logged likes apart from the page visit. A call without parameters becomes a null
    // value, so it still counts and then fails the comparison of its id.
    std::vector<JsonValue> likes;
    for (const auto& call : services.analytics->calls())
        if (call.text == "like-exhibit") likes.push_back(call.parameters.value_or(JsonValue()));
    ASSERT_EQ(likes.size(), c.logged ? 1u : 0u);
    if (c.logged) {
        EXPECT_EQ(likes[0]["id"], JsonValue(101));
        EXPECT_EQ(likes[0]["name"].asString(), "Light and Matter");
    }
}

const platform::FakeHttpResponse kDropped =
    platform::FakeHttpResponse::failure(platform::HttpErrorKind::Network, "drop");

// Acceptance depends on the data text, in either case, and not on the HTTP status: the refused
// answers also carry 200. Just an accepted like is logged, while an accepted unlike is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExhibitLike,
    ::testing::Values(
        LikeCase{"Ok", false, platform::FakeHttpResponse::answer(200, R"({"data":"OK"})"), true,
                 0xF15B29, true},
        LikeCase{"OkInLowerCase", false,
                 platform::FakeHttpResponse::answer(200, R"({"data":"ok"})"), true, 0xF15B29, true},
        LikeCase{"Refused", false, platform::FakeHttpResponse::answer(200, R"({"data":"error"})"),
                 false, 0xFFFFFF, false},
        LikeCase{"NotJson", false, platform::FakeHttpResponse::answer(200, "<html></html>"), false,
                 0xFFFFFF, false},
        LikeCase{"Dropped", false, kDropped, false, 0xFFFFFF, false},
        LikeCase{"UnlikeOk", true, platform::FakeHttpResponse::answer(200, R"({"data":"OK"})"),
                 false, 0xFFFFFF, false},
        LikeCase{"UnlikeRefused", true,
                 platform::FakeHttpResponse::answer(200, R"({"data":"error"})"), true, 0xF15B29,
                 false},
        LikeCase{"UnlikeDropped", true, kDropped, true, 0xF15B29, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Who opens the event, and how many requests to log in the test expects in total. It taps two
// buttons, like and add to map, so a guest causes two and a signed-in user none.
struct EventButtonsCase {
    const char* name;
    // Empty for a guest.
    const char* token;
    // What a tap on each of the three buttons reports as "need-to-login".
    std::size_t gates;
};

void PrintTo(const EventButtonsCase& c, std::ostream* os) {
    *os << c.name;
}

class EventButtons : public ExhibitPage, public ::testing::WithParamInterface<EventButtonsCase> {};

// On an event the buttons look dimmed to everybody, but they differ underneath. A signed-in user
// cannot touch them, while a guest still can, because the tap has to lead to the login. Neither
// sends a request or an addToMap report.
TEST_P(EventButtons, LikeAndMapButtonsLookDisabledAndOnlyAGuestsTapLeadsToTheGate) {
    const EventButtonsCase& c = GetParam();
    IndexLX::TOKEN = c.token;
    auto page = showing(R"({"on_map":0})", true);
    const std::size_t sent = fake.requests().size();
    for (const auto& part : {page->like_btn, page->addToMap_btn, page->removeFromMap_btn}) {
        EXPECT_DOUBLE_EQ(part->alpha(), ExhibitInfo::DIMMED) << part->name();
        EXPECT_EQ(part->touchable(), c.gates > 0) << part->name();
    }
    tapPart(*page->like_btn);
    tapPart(*page->addToMap_btn);
    settle();
    EXPECT_EQ(reportsOf(BMEvent::NEED_TO_LOGIN).size(), c.gates);
    EXPECT_EQ(fake.requests().size(), sent);
    for (const auto& report : reports)
        EXPECT_FALSE(report.params.has("addToMap"));
}

INSTANTIATE_TEST_SUITE_P(Cases, EventButtons,
                         ::testing::Values(EventButtonsCase{"SignedIn", "tok-1", 0},
                                           EventButtonsCase{"Guest", "", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Logging in happens away from this page, so showMe has to work out the button states again
// without a new load. Going from an event to an exhibit on the same page object must also undo the
// dimming, or the buttons would stay disabled.
TEST_F(ExhibitPage, AGuestWhoSignsInComesBackToDisabledEventButtonsAndAnExhibitToLiveOnes) {
    auto page = showing("{}", true);
    ASSERT_TRUE(page->like_btn->touchable()) << "a guest's tap leads to the gate";
    IndexLX::TOKEN = "tok-1";
    page->showMe();
    EXPECT_FALSE(page->like_btn->touchable());
    EXPECT_FALSE(page->removeFromMap_btn->touchable());

    serve("http://demo.test/exhibits/102/", exhibitAnswer(R"({"id":102})"));
    // The flag is cleared before the new record is built, in the same order as when a page is
    // first opened.
    page->setIsEvent(false);
    page->build("http://demo.test/exhibits/102/");
    settle();
    for (const auto& part : {page->like_btn, page->addToMap_btn, page->removeFromMap_btn}) {
        EXPECT_DOUBLE_EQ(part->alpha(), 1) << part->name();
        EXPECT_TRUE(part->touchable()) << part->name();
    }
}

// The gallery as raw JSON, the label it should give, and the report of a tap written as describe
// prints it.
struct GalleryLabelCase {
    const char* name;
    const char* gallery;
    const char* label;
    // The report of a tap on the label; empty for none.
    const char* report;
};

void PrintTo(const GalleryLabelCase& c, std::ostream* os) {
    *os << c.name;
}

class ExhibitGalleryLabel : public ExhibitPage,
                            public ::testing::WithParamInterface<GalleryLabelCase> {};

// Title and id are judged separately. The title decides what the label says, the id whether a tap
// reports anything, so a label showing a dash can still open its gallery.
TEST_P(ExhibitGalleryLabel, TheTitleShowsWheneverGivenAndOnlyAnIdMakesATap) {
    const GalleryLabelCase& c = GetParam();
    IndexLX::TOKEN = "tok-1";
    auto page = showing(std::string(R"({"gallery":)") + c.gallery + "}");
    auto text = platform::child<platform::TextField>(*page->gallery_mc, "txt");
    EXPECT_EQ(text->text(), c.label);
    tapPart(*text);
    std::vector<std::string> found;
    // Keeps just the gallery reports, so anything else the tap may cause does not disturb the
    // comparison.
    for (const auto& report : reports)
        if (report.params.has("gallery")) found.push_back(report.params.describe());
    EXPECT_EQ(found, std::string(c.report).empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.report});
}

// A null id counts as no id, and an empty title as no title. In both cases the other value keeps
// its effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExhibitGalleryLabel,
    ::testing::Values(
        GalleryLabelCase{"TitleAndId", R"({"id":3,"title":"North Hall Gallery"})",
                         "SHOWING AT: NORTH HALL GALLERY", "{gallery: 3}"},
        GalleryLabelCase{"TitleWithoutId", R"({"title":"North Hall Gallery"})",
                         "SHOWING AT: NORTH HALL GALLERY", ""},
        GalleryLabelCase{"TitleWithANullId", R"({"id":null,"title":"North Hall Gallery"})",
                         "SHOWING AT: NORTH HALL GALLERY", ""},
        GalleryLabelCase{"IdWithoutTitle", R"({"id":3})", "SHOWING AT: -", "{gallery: 3}"},
        GalleryLabelCase{"EmptyTitle", R"({"id":3,"title":""})", "SHOWING AT: -", "{gallery: 3}"},
        GalleryLabelCase{"NoGallery", "null", "SHOWING AT: -", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Even for a signed-in user an event offers no like, removal or addition. The visit is the one
// thing logged.
TEST_F(ExhibitPage, AnEventSendsNoLikeOrRemovalAndReportsNoAddToMap) {
    IndexLX::TOKEN = "tok-1";
    auto page = showing(R"({"on_map":1})", true);
    const std::size_t sent = fake.requests().size();
    tapPart(*page->like_btn);
    tapPart(*page->removeFromMap_btn);
    settle();
    EXPECT_EQ(fake.requests().size(), sent);
    // The record is on the map, so the add button would be hidden and the tap would prove nothing.
    // Swapping the two by hand puts it in reach, and it must still stay silent.
    page->removeFromMap_btn->setVisible(false);
    page->addToMap_btn->setVisible(true);
    tapPart(*page->addToMap_btn);
    for (const auto& report : reports)
        EXPECT_FALSE(report.params.has("addToMap"));
    EXPECT_EQ(loggedEvents(), std::vector<std::string>{"exhibit-page-visit"});
}

// An accepted removal swaps the buttons, gives the add button its full opacity again, and reports
// MAP_LOADED once, so that listeners learn the map has changed.
TEST_F(ExhibitPage, ARemovalAnsweredOkBringsBackTheAddButton) {
    IndexLX::TOKEN = "tok-1";
    auto page = showing();
    fake.on(platform::HttpMethod::Post, "http://demo.test/exhibits/101/remove-from-map/",
            platform::FakeHttpResponse::answer(200, R"({"data":"ok"})"));
    tapPart(*page->removeFromMap_btn);
    settle();
    EXPECT_TRUE(page->addToMap_btn->visible());
    EXPECT_FALSE(page->removeFromMap_btn->visible());
    EXPECT_DOUBLE_EQ(page->addToMap_btn->alpha(), 1);
    EXPECT_EQ(reportsOf(BMEvent::MAP_LOADED).size(), 1u);
}

// The answers never end here and no settle follows the taps, so every check sees what the tap
// itself changed. The button states must not wait for the server.
TEST_F(ExhibitPage, ButtonsChangeAtTheTapWhileTheAnswersRun) {
    IndexLX::TOKEN = "tok-1";
    auto page = showing(R"({"liked":0})");
    // The closing parentheses call the lambda at once, so the fake receives a finished response
    // and not a function.
    fake.on(platform::HttpMethod::Post, "http://demo.test/exhibits/101/", [] {
        platform::FakeHttpResponse response;
        response.ending = platform::FakeHttpResponse::Ending::Hang;
        return response;
    }());
    tapPart(*page->like_btn);
    EXPECT_TRUE(page->liked());
    EXPECT_TRUE(page->likeRequestRunning());
    // A like still on its way does not block the next tap, which asks for the opposite and sends
    // its own request. Removal from the map behaves differently and goes dim until it is answered.
    tapPart(*page->like_btn);
    EXPECT_FALSE(page->liked()) << "a quick second tap asks to unlike";
    EXPECT_EQ(requestsTo("http://demo.test/exhibits/101/unlike/").size(), 1u);
    tapPart(*page->removeFromMap_btn);
    EXPECT_DOUBLE_EQ(page->removeFromMap_btn->alpha(), ExhibitInfo::DIMMED);
    EXPECT_FALSE(page->addToMap_btn->touchable());
    // Neither request will ever be answered, so reset has to let go of both by itself.
    page->reset();
    EXPECT_FALSE(page->likeRequestRunning());
    EXPECT_FALSE(page->mapRequestRunning());
}

// The first tap disables the removal until its answer comes, so the second finds nothing to act
// on. One request is sent, and the page still waits for it after settling.
TEST_F(ExhibitPage, ASecondRemovalTapWhileTheFirstIsOutSendsNothing) {
    IndexLX::TOKEN = "tok-1";
    auto page = showing();
    fake.on(platform::HttpMethod::Post, "http://demo.test/exhibits/101/remove-from-map/",
            platform::FakeHttpResponse::hang());
    tapPart(*page->removeFromMap_btn);
    tapPart(*page->removeFromMap_btn);
    settle();
    EXPECT_EQ(requestsTo("http://demo.test/exhibits/101/remove-from-map/").size(), 1u);
    EXPECT_TRUE(page->mapRequestRunning()) << "the first removal is still waited for";
}

// An answer other than ok undoes the waiting state. The removal button must be touchable again so
// that the user can retry, and no MAP_LOADED goes out because the map has not changed.
TEST_F(ExhibitPage, ARemovalAnsweredOtherwiseKeepsTheRemovalButton) {
    IndexLX::TOKEN = "tok-1";
    auto page = showing();
    fake.on(platform::HttpMethod::Post, "http://demo.test/exhibits/101/remove-from-map/",
            platform::FakeHttpResponse::answer(200, R"({"data":"not on a map"})"));
    tapPart(*page->removeFromMap_btn);
    settle();
    EXPECT_TRUE(page->removeFromMap_btn->visible());
    EXPECT_TRUE(page->removeFromMap_btn->touchable());
    EXPECT_TRUE(reportsOf(BMEvent::MAP_LOADED).empty());
}

}  // namespace
}  // namespace detailtest

namespace detailtest {
namespace {

// The id is placed into the address as a single path segment. In "7&x=1/.." the ampersand becomes
// %26, the equals sign %3D and the slash %2F, while the dots stay. Left as it is, the slash would
// split the id into two segments and the request would go to another address.
TEST_F(DetailPageFixture, TheRecordIdIsPercentEncodedIntoTheActionUrls) {
    IndexLX::TOKEN = "tok-1";
    serve(kRecordUrl, exhibitAnswer(R"({"id":"7&x=1/..","liked":0})"));
    auto page = exhibitPage();
    page->build(kRecordUrl);
    settle();
    tapPart(*page->like_btn);
    tapPart(*page->removeFromMap_btn);
    EXPECT_EQ(requestsTo("http://demo.test/exhibits/7%26x%3D1%2F../like/").size(), 1u);
    EXPECT_EQ(requestsTo("http://demo.test/exhibits/7%26x%3D1%2F../remove-from-map/").size(), 1u);
}

}  // namespace
}  // namespace detailtest
