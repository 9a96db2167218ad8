// The about page, the more menu and the guestbook pop-up: their requests, states, layout rules
// and taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "main/lx/About.h"
#include "main/lx/GuestbookWin.h"
#include "main/lx/IndexLX.h"
#include "main/lx/More.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/device/HeadlessUrlOpener.h"
#include "platform/display/TextField.h"
#include "platform/net/FakeHttpResponse.h"
#include "tests/main/DetailPageFixture.h"
#include "ui/ButtonLook.h"

namespace detailtest {
namespace {

using platform::JsonValue;

constexpr const char* kAboutUrl = "http://demo.test/about/";
// The address is a template: [id] becomes the gallery number and [token] the URL-encoded
// IndexLX::TOKEN, so gallery 3 with the token "tok en" ends in 3/guestbook/?t=tok%20en.
constexpr const char* kCollect = "http://demo.test/galleries/[id]/guestbook/?t=[token]";

// Builds a complete record and lays the given JSON members over it, so a test names just the
// fields it changes. A null value stands in for a field that is lacking.
std::string aboutAnswer(const std::string& changes = "{}") {
    JsonValue record = json(R"({"image":{"src":"http://demo.test/img/curator.jpg"},
        "title":"Hello, I am Elena","subtitle":"Your curator in Harbour City",
        "description":"<p>Every week I walk the galleries.</p>",
        "instagram":"https://social.example/elena","facebook":"https://social.example/fb/elena",
        "twitter":"https://social.example/tw/elena"})");
    for (const auto& [key, value] : json(changes).members())
        record.set(key, value);
    return answerWith(record);
}

// Serves and builds an about page for the tests below. The answer and the picture have to be
// registered before build, which sends the request.
class Pages : public DetailPageFixture {
protected:
    // The parsed document is kept in the fixture, so it outlives the call and stays there for the
    // page built from its root node. The text has to be well formed.
    platform::XmlNode section(const std::string& text) {
        documents.push_back(platform::XmlDocument::parse(text).value());
        return documents.back().root();
    }
    std::shared_ptr<About> about(const std::string& changes = "{}") {
        serve(kAboutUrl, aboutAnswer(changes));
        servePicture("http://demo.test/img/curator.jpg", 64, 48);
        auto page = makePage<About>("About");
        page->build(section(std::string("<about><src>") + kAboutUrl + "</src></about>"));
        // Long enough for the answer to arrive and the reveal to finish, so callers see the page
        // at rest.
        settle(600);
        return page;
    }
    std::vector<std::string> opened() const { return services.urlOpener->opened(); }
    std::vector<platform::XmlDocument> documents;
};

TEST_F(Pages, TheAboutPageAsksOnceAndReplaysItsRevealOnEveryLaterOpening) {
    auto page = about();
    ASSERT_EQ(requestsTo(kAboutUrl).size(), 1u);
    EXPECT_EQ(requestsTo(kAboutUrl)[0].method, platform::HttpMethod::Post);
    EXPECT_FALSE(page->failed());
    EXPECT_EQ(page->title_txt->text(), "HELLO, I AM ELENA");
    EXPECT_EQ(page->subtitle_txt->text(), "YOUR CURATOR IN HARBOUR CITY");
    EXPECT_DOUBLE_EQ(page->title_txt->alpha(), 1);
    // A different address on purpose: had the second build sent a request, it would raise the
    // count under the host from 2 to 3 at the end.
    page->build(section("<about><src>http://demo.test/other/</src></about>"));
    EXPECT_DOUBLE_EQ(page->title_txt->alpha(), 0) << "the reveal starts again";
    settle(600);
    EXPECT_DOUBLE_EQ(page->title_txt->alpha(), 1);
    EXPECT_EQ(requestsTo("http://demo.test/").size(), 2u) << "the record and its picture only";
}

struct AboutLinksCase {
    const char* name;
    friend void PrintTo(const AboutLinksCase& c, std::ostream* os) { *os << c.name; }
    // JSON members laid over the complete record, as aboutAnswer takes them.
    const char* changes;
    // Each button's opacity once revealed, and what a tap on each opens ("" for nothing).
    std::array<double, 3> alpha;
    std::array<const char*, 3> opens;
};

class AboutLinks : public Pages, public ::testing::WithParamInterface<AboutLinksCase> {};

TEST_P(AboutLinks, AButtonWithoutItsLinkIsDimmedAndOpensNothing) {
    auto page = about(GetParam().changes);
    for (std::size_t at = 0; at < 3; ++at) {
        SCOPED_TRACE(at);
        EXPECT_DOUBLE_EQ(page->btns[at]->alpha(), GetParam().alpha[at]);
        // The list of opened addresses grows over the three taps, so each tap is judged by the
        // change and not by the total.
        const std::size_t before = opened().size();
        tapPart(*page->btns[at]);
        // An empty string in the table means that nothing may open. In the notAWebLink row the
        // button keeps full opacity and still opens nothing: dimming follows a missing link, while
        // the tap also looks at what kind of link it is.
        if (*GetParam().opens[at]) {
            ASSERT_EQ(opened().size(), before + 1);
            EXPECT_EQ(opened().back(), GetParam().opens[at]);
        } else {
            EXPECT_EQ(opened().size(), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, AboutLinks,
    ::testing::Values(
        AboutLinksCase{"allThree",
                       "{}",
                       {1, 1, 1},
                       {"https://social.example/elena", "https://social.example/fb/elena",
                        "https://social.example/tw/elena"}},
        AboutLinksCase{"emptyFirst",
                       R"({"instagram":""})",
                       {0.5, 1, 1},
                       {"", "https://social.example/fb/elena", "https://social.example/tw/elena"}},
        AboutLinksCase{"facebookWithoutTwitter",
                       R"({"twitter":null})",
                       {1, 1, 0.5},
                       {"https://social.example/elena", "https://social.example/fb/elena", ""}},
        AboutLinksCase{"notAWebLink",
                       R"x({"instagram":"javascript:alert(1)"})x",
                       {1, 1, 1},
                       {"", "https://social.example/fb/elena", "https://social.example/tw/elena"}}),
    [](const ::testing::TestParamInfo<AboutLinksCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(Pages, AShortDescriptionLeavesTheButtonsAtTheFootAndALongOnePushesThem) {
    auto page = about();
    const double buttonH = page->btns[0]->height();
    // With a short text the buttons sit 25 above the foot of the 1136 page. A button 70 high would
    // start at 1041 and the line at 1016.
    EXPECT_DOUBLE_EQ(page->buttonsY(), 1136 - buttonH - 25);
    EXPECT_DOUBLE_EQ(page->lineY(), static_cast<int>(page->buttonsY()) - 25);

    std::string long_text = "<p>";
    // Sixty sentences of 52 characters push the text past the place where the buttons would
    // otherwise stand.
    for (int at = 0; at < 60; ++at)
        long_text += "Every week I walk the galleries and pick the shows. ";
    long_text += "</p>";
    JsonValue changes = JsonValue::object();
    changes.set("description", long_text);
    auto tall = about(changes.dump());
    const double end = tall->info_txt->y() + tall->info_txt->height();
    // The position is cut to a whole number after adding 20: text that ends at 1500.6 puts the
    // line at 1520 and the buttons at 1545. Buttons 70 high would then end the content at 1625.
    EXPECT_DOUBLE_EQ(tall->lineY(), static_cast<int>(end + 20));
    EXPECT_DOUBLE_EQ(tall->buttonsY(), tall->lineY() + 25);
    EXPECT_DOUBLE_EQ(tall->contentEnd(), tall->buttonsY() + buttonH + 10);
    EXPECT_DOUBLE_EQ(tall->btns[0]->y(), tall->buttonsY());
}

TEST_F(Pages, AMissingFieldOrALostAnswerShowsTheFailureLook) {
    // The answer itself arrives intact here; one null field is enough for the page to count as
    // failed and hide its buttons and text.
    auto missing = about(R"({"subtitle":null})");
    EXPECT_TRUE(missing->failed());
    EXPECT_FALSE(missing->btns[0]->visible());
    EXPECT_FALSE(missing->info_txt->visible());

    // Drops the route that served the answer above, leaving the network failure as the one
    // registered for this address.
    fake.clearRoutes();
    fake.on(kAboutUrl, platform::FakeHttpResponse::failure(platform::HttpErrorKind::Network, "x"));
    auto lost = makePage<About>("About");
    lost->build(section(std::string("<about><src>") + kAboutUrl + "</src></about>"));
    settle();
    EXPECT_TRUE(lost->failed());
}

TEST_F(Pages, AFailedAboutPageAsksAgainAtItsNextOpeningAndThenOnlyReveals) {
    // A lost answer, then one that lacks a field, then a whole one.
    fake.on(kAboutUrl, platform::FakeHttpResponse::failure(platform::HttpErrorKind::Network, "x"));
    servePicture("http://demo.test/img/curator.jpg", 64, 48);
    auto page = makePage<About>("About");
    // Opens the same page object each time, so the number of requests tells whether it remembered
    // a failure or a success: 1, 2, 3, then still 3.
    const auto open = [&] {
        page->build(section(std::string("<about><src>") + kAboutUrl + "</src></about>"));
        settle(600);
    };
    open();
    ASSERT_TRUE(page->failed());
    ASSERT_EQ(requestsTo(kAboutUrl).size(), 1u);

    fake.clearRoutes();
    serve(kAboutUrl, aboutAnswer(R"({"title":null})"));
    // clearRoutes took the picture's route away as well, so it is registered again with each new
    // answer.
    servePicture("http://demo.test/img/curator.jpg", 64, 48);
    open();
    EXPECT_EQ(requestsTo(kAboutUrl).size(), 2u) << "a lost answer is asked for again";
    EXPECT_TRUE(page->failed());

    fake.clearRoutes();
    serve(kAboutUrl, aboutAnswer());
    servePicture("http://demo.test/img/curator.jpg", 64, 48);
    open();
    EXPECT_EQ(requestsTo(kAboutUrl).size(), 3u) << "so is an answer that lacks a field";
    EXPECT_FALSE(page->failed());
    EXPECT_EQ(page->title_txt->text(), "HELLO, I AM ELENA");
    EXPECT_TRUE(page->btns[0]->visible());
    EXPECT_DOUBLE_EQ(page->title_txt->alpha(), 1);

    // The record is now complete, so this opening just replays the reveal.
    open();
    EXPECT_EQ(requestsTo(kAboutUrl).size(), 3u) << "a shown record is not asked for again";
    EXPECT_DOUBLE_EQ(page->title_txt->alpha(), 1);
}

TEST_F(Pages, ADragReleasedOverAButtonOpensNothing) {
    JsonValue changes = JsonValue::object();
    std::string long_text;
    for (int at = 0; at < 80; ++at)
        long_text += "Every week I walk the galleries. ";
    changes.set("description", long_text);
    auto page = about(changes.dump());
    // The middle button has a valid link in this record, so a plain tap on it would have opened an
    // address.
    const platform::Point button = centreOf(*page->btns[1]);
    // The press begins 200 above the button's centre and moves down by 200, so the release lands
    // on the button although the gesture was a drag.
    tap(button.x, button.y - 200, 200);
    EXPECT_TRUE(opened().empty());
}

TEST_F(Pages, TheMoreMenuEntersEntryByEntryAndReportsTheEntryUnderTheRelease) {
    auto page = makePage<More>("More");
    ASSERT_EQ(page->entries().size(), 2u);
    EXPECT_DOUBLE_EQ(page->showMe(0), 0.2);
    // Reports are collected from here on, before the first tap, so one sent too early would be
    // caught.
    record(*page);
    const platform::Point about = centreOf(*page->entries()[0]);
    tap(about.x, about.y);
    EXPECT_TRUE(reports.empty()) << "an entry takes no taps during its entrance";
    settle(600);
    // Measured again because the entries move during their entrance; the earlier point is out of
    // date.
    const platform::Point aboutNow = centreOf(*page->entries()[0]);
    const platform::Point privacy = centreOf(*page->entries()[1]);
    EXPECT_NEAR(privacy.y - aboutNow.y, 136, 0.5) << "privacy takes the second slot";
    tap(aboutNow.x, aboutNow.y);
    // Pressed on the first entry and released on the second: the report has to name the entry
    // under the release, not the one that took the press.
    host.pointerDown(aboutNow.x, aboutNow.y);
    host.advance(16);
    host.pointerMove(privacy.x, privacy.y);
    host.advance(16);
    host.pointerUp(privacy.x, privacy.y);
    host.advance(16);
    // These two taps land above and below the entries, and the exact list that follows shows that
    // they add no report.
    tap(aboutNow.x, 60);
    tap(aboutNow.x, privacy.y + 300);
    EXPECT_EQ(reportsOf(BMEvent::POINTS_SELECT),
              (std::vector<std::string>{R"({id: "about"})", R"({id: "privacy"})"}));
    // The first entry was pressed and then left by the drag, so its highlight must not stay on.
    EXPECT_FALSE(platform::findChild(*page->entries()[0], "over_mc")->visible());
}

class Guestbook : public Pages {
protected:
    // Follows the order that the pop-up's user needs: build with the address template and gallery,
    // fill in the user, show, then wait for the entrance to end. Before that a tap on submit does
    // not reach the button.
    std::shared_ptr<GuestbookWin> open(int gallery = 3) {
        auto win = makePage<GuestbookWin>("GuestbookWin");
        win->build(section(std::string("<register><collect>") + kCollect + "</collect></register>"),
                   gallery);
        win->setInfo("Ann Lee", "ann@example.org");
        win->showMe();
        settle();
        return win;
    }
    // A path that leads to no text field gives an empty string, so the test fails on the
    // comparison and not on a null pointer.
    static std::string field(GuestbookWin& win, const char* path) {
        auto text = platform::child<platform::TextField>(*win.win_mc, path);
        return text ? text->text() : "";
    }
};

struct SignUpCase {
    const char* name;
    friend void PrintTo(const SignUpCase& c, std::ostream* os) { *os << c.name; }
    // A null body stands for a lost connection instead of an answer.
    const char* body;
    GuestbookWin::State state;
};

class GuestbookAnswers : public Guestbook, public ::testing::WithParamInterface<SignUpCase> {};

TEST_P(GuestbookAnswers, TheAnswerSetsTheStateAndThePopUpClosesThreeSecondsLater) {
    // The space in the token shows whether the token is encoded when it goes into the address.
    IndexLX::TOKEN = "tok en";
    const std::string url = "http://demo.test/galleries/3/guestbook/?t=tok%20en";
    if (GetParam().body) {
        serve(url, GetParam().body);
    } else {
        fake.on(url, platform::FakeHttpResponse::failure(platform::HttpErrorKind::Io, "x"));
    }
    auto win = open();
    tapPart(*win->submit_btn);
    ASSERT_EQ(requestsTo(url).size(), 1u);
    // The token travels in the address alone, so the posted body must not repeat it.
    EXPECT_TRUE(requestsTo(url)[0].body.find("token") == std::string::npos);
    settle(100);
    EXPECT_EQ(win->state(), GetParam().state);
    // Off: its grey look, whose label keeps its contrast, not a faded accent.
    auto offLook = ButtonLook::offLookOf(*win->submit_btn);
    ASSERT_TRUE(offLook);
    EXPECT_TRUE(offLook->visible());
    EXPECT_FALSE(win->submit_btn->touchable());
    // The disabled button stays, under the mark's sheet: the message reads alone.
    const char* mark = GetParam().state == GuestbookWin::State::Sent ? "sent_mc" : "error_mc";
    auto sheet = platform::findChild(*win->win_mc, std::string(mark) + "/sheet_mc");
    ASSERT_TRUE(sheet);
    // Both rectangles are taken in stage coordinates, since the sheet and the button sit under
    // different parents. The four comparisons below then say that the sheet covers the button on
    // every side.
    const platform::Rect covered = sheet->getBounds(host.stage());
    const platform::Rect button = win->submit_btn->getBounds(host.stage());
    EXPECT_TRUE(win->submit_btn->visible());
    EXPECT_LE(covered.x, button.x);
    EXPECT_LE(covered.y, button.y);
    EXPECT_GE(covered.x + covered.width, button.x + button.width);
    EXPECT_GE(covered.y + covered.height, button.y + button.height);
    // The sign-up is logged once on success and not at all for a refusal, unreadable text or a
    // lost answer.
    const auto events = loggedEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "guestbook-signup"),
              GetParam().state == GuestbookWin::State::Sent ? 1 : 0);
    // With the 100 ms above this makes 2900 ms, just short of the three seconds; the next 300 ms
    // pass them.
    settle(2800);
    EXPECT_TRUE(win->visible());
    settle(300);
    EXPECT_FALSE(win->visible());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GuestbookAnswers,
    ::testing::Values(SignUpCase{"ok", R"({"data":"OK"})", GuestbookWin::State::Sent},
                      SignUpCase{"alreadySigned", R"({"data":"already signed"})",
                                 GuestbookWin::State::Error},
                      SignUpCase{"notJson", "<html></html>", GuestbookWin::State::Error},
                      SignUpCase{"lost", nullptr, GuestbookWin::State::Error}),
    [](const ::testing::TestParamInfo<SignUpCase>& info) { return std::string(info.param.name); });

TEST_F(Guestbook, TheWindowEndsAboveTheGalleryHomesButtonPanel) {
    // The gallery home's panel is 236 high at the foot of the 1136 page.
    constexpr double kPanelTop = 1136 - 236;
    auto win = open();
    const platform::Rect window = win->win_mc->getBounds(host.stage());
    // Together with the next check this keeps the window between 96 and 900 on the page, clear of
    // the panel's buttons.
    EXPECT_GT(window.y, 96) << "under the top bar";
    EXPECT_LE(window.y + window.height, kPanelTop);
}

TEST_F(Guestbook, TheFormShowsTheUserAndAWideNameIsCut) {
    auto win = open();
    EXPECT_EQ(win->state(), GuestbookWin::State::Form);
    EXPECT_EQ(field(*win, "name_mc/txt"), "Ann Lee");
    EXPECT_EQ(field(*win, "mail_mc/txt"), "ann@example.org");
    // Eighty wide letters cannot fit the field, whatever the exact width of the font. The shown
    // text has to be shorter than that and end in three dots.
    win->setInfo(std::string(80, 'W'), "a@b.c");
    const std::string cut = field(*win, "name_mc/txt");
    EXPECT_LT(cut.size(), 80u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
}

TEST_F(Guestbook, WithoutAGalleryTheRequestCarriesMinusOne) {
    IndexLX::TOKEN = "t";
    auto win = open(-1);
    tapPart(*win->submit_btn);
    // The number is put into the address as it is, so the request still goes out when no gallery
    // is known.
    ASSERT_EQ(requestsTo("http://demo.test/galleries/-1/guestbook/").size(), 1u);
}

TEST_F(Guestbook, ClosingWhileSendingLetsTheAnswerCloseTheNextShowing) {
    IndexLX::TOKEN = "t";
    const std::string url = "http://demo.test/galleries/3/guestbook/?t=t";
    // This answer never arrives, which holds the pop-up in its loading state for the whole test.
    fake.on(url, platform::FakeHttpResponse::hang());
    auto win = open();
    tapPart(*win->submit_btn);
    EXPECT_EQ(win->state(), GuestbookWin::State::Loading);
    tapPart(*win->submit_btn);
    EXPECT_EQ(requestsTo(url).size(), 1u) << "submit is disabled while loading";
    tapPart(*win->cross_btn);
    EXPECT_FALSE(win->visible());
    EXPECT_TRUE(win->sending()) << "closing does not cancel the sign-up";
    // Showing the window again resets the form and brings the submit button back, although the
    // first request is still open.
    win->showMe();
    settle();
    EXPECT_EQ(win->state(), GuestbookWin::State::Form);
    EXPECT_DOUBLE_EQ(win->submit_btn->alpha(), 1);
    EXPECT_FALSE(ButtonLook::offLookOf(*win->submit_btn)->visible());
    EXPECT_TRUE(win->submit_btn->touchable());
}

TEST_F(Guestbook, AnAnswerAfterTheCrossStillSetsItsStateAndClosesTheReopenedPopUp) {
    IndexLX::TOKEN = "t";
    const std::string url = "http://demo.test/galleries/3/guestbook/?t=t";
    auto slow = platform::FakeHttpResponse::answer(200, R"({"data":"ok"})");
    // The delay leaves time to close the pop-up and open it again before the answer comes.
    slow.delayMs = 1000;
    fake.on(url, slow);
    auto win = open();
    tapPart(*win->submit_btn);
    tapPart(*win->cross_btn);
    EXPECT_FALSE(win->visible());
    settle(300);
    win->showMe();
    // 300 ms before the reopening and 700 ms after it add up to the 1000 ms delay, so the answer
    // has just arrived.
    settle(700);
    EXPECT_EQ(win->state(), GuestbookWin::State::Sent) << "the late answer's state";
    const auto events = loggedEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "guestbook-signup"), 1);
    EXPECT_TRUE(win->closing());
    // The three seconds run from the answer: still open at 2900 ms, closed at 3100 ms. Counted
    // from the reopening, they would already have ended before the first of these checks.
    settle(2900);
    EXPECT_TRUE(win->visible());
    settle(200);
    EXPECT_FALSE(win->visible()) << "3000 ms after the answer";
}

TEST_F(Guestbook, ATapDuringTheEntranceReachesTheBackdropAndCloses) {
    auto win = makePage<GuestbookWin>("GuestbookWin");
    win->build(section(std::string("<register><collect>") + kCollect + "</collect></register>"), 3);
    // There is deliberately no settle after this, so the entrance is still running when the press
    // comes.
    win->showMe();
    const platform::Point submit = centreOf(*win->submit_btn);
    host.pointerDown(submit.x, submit.y);
    host.advance(16);
    host.pointerUp(submit.x, submit.y);
    host.advance(16);
    // The press was aimed at the submit button, yet the pop-up closes and nothing is sent, as the
    // check of the whole host below confirms.
    EXPECT_FALSE(win->visible());
    EXPECT_TRUE(requestsTo("http://demo.test/").empty());
}

}  // namespace
}  // namespace detailtest
