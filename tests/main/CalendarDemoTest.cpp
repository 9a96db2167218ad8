// The calendar opened through the controller against the demo server, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "main/ConfigDocument.h"
#include "main/lx/CalendarList.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "platform/net/Url.h"
#include "tests/main/DetailDemoFixture.h"

namespace {

using platform::JsonValue;

// Each helper asks the controller for the calendar again instead of keeping a reference, and what
// was requested is read back from the demo server's log. A check can so compare the rows on screen
// with the requests that brought them.
class CalendarDemo : public detaildemo::DetailDemo {
protected:
    CalendarList& calendar() { return *controller().calendarPage(); }
    // A failed ASSERT leaves only this helper, not the calling test, so callers check the rows or
    // tabs themselves before they use them.
    void openFromHome() {
        controller().goCalendar();
        ASSERT_TRUE(waitFor([&] { return !calendar().loading(); }));
        settle();
    }
    // Keeps the order of the log, so front() stands for the first calendar request and back() for
    // the latest. The rfind at position 0 is a prefix test.
    std::vector<JsonValue> calendarRequests() {
        std::vector<JsonValue> found;
        for (const JsonValue& entry : logged("/"))
            if (entry["route"].asString().rfind("calendar/", 0) == 0) found.push_back(entry);
        return found;
    }
    static std::string query(const JsonValue& entry, const std::string& name) {
        for (const JsonValue& item : entry["query"].elements())
            if (item[0].asString() == name) return item[1].asString();
        return "<none>";
    }
    // The index is checked before it is used. A negative one turns into a huge unsigned number and
    // fails the same check.
    void tapTab(int index) {
        const auto points = calendar().tabs_mc->getPoints();
        ASSERT_LT(static_cast<std::size_t>(index), points.size());
        auto item = platform::findChild(*points[static_cast<std::size_t>(index)], "btn_btn");
        ASSERT_TRUE(item);
        tapPart(*item);
    }
};

TEST_F(CalendarDemo, FromHomeTheRowsComeByOpeningDateAndARowOpensItsPageAndBackAsksNothing) {
    openFromHome();
    ASSERT_FALSE(calendar().cards().empty());
    EXPECT_TRUE(calendar().tabsBuilt());
    EXPECT_TRUE(calendar().tabs_mc->visible());
    EXPECT_TRUE(calendar().ttitle_mc->visible());
    // Starts below any real date number, so the first dated row passes. Rows without a number are
    // skipped, as they have nothing to compare.
    double previous = -1e18;
    for (const auto& row : calendar().cards()) {
        if (!row->data["dateNumber"].isNumber()) continue;
        EXPECT_GE(row->data["dateNumber"].asNumber(), previous);
        previous = row->data["dateNumber"].asNumber();
    }
    EXPECT_DOUBLE_EQ(calendar().cards().front()->y(), CalendarList::FIRST_ROW_Y);
    EXPECT_EQ(query(calendarRequests().front(), "date_filter"), "<none>")
        << "no date filter before the first tap";

    const auto row = calendar().cards().front();
    const bool event = row->data["event"].asBool();
    // Counted before the row is opened. The same count after going back proves that the list was
    // kept and not requested again.
    const std::size_t asked = calendarRequests().size();
    tapPart(*row);
    ASSERT_TRUE(waitFor([&] { return controller().hscroll() == PageId::EXHIBIT_INFO; }));
    EXPECT_EQ(exhibit().fromPage(), PageId::CALENDAR);
    ASSERT_TRUE(waitFor([&] { return shown(); }));
    // The kind of the first row depends on the demo's data, so the expected path follows its event
    // flag.
    EXPECT_EQ(exhibit().url().find(event ? "/events/" : "/exhibits/") != std::string::npos, true)
        << exhibit().url();
    settle();
    controller().backClick();
    settle();
    EXPECT_EQ(controller().hscroll(), PageId::CALENDAR);
    EXPECT_EQ(calendarRequests().size(), asked) << "the list as it was";
}

TEST_F(CalendarDemo, ADateTabAsksForItsFilterAndAReopeningKeepsIt) {
    openFromHome();
    ASSERT_TRUE(calendar().tabsBuilt());
    tapTab(1);
    ASSERT_TRUE(waitFor([&] { return !calendar().loading(); }));
    EXPECT_EQ(query(calendarRequests().back(), "date_filter"), "opening");
    controller().backClick();
    settle();
    openFromHome();
    EXPECT_EQ(query(calendarRequests().back(), "date_filter"), "opening")
        << "the tab chosen before";
}

// Each tab's rows come under that tab's own heading, with room between the tabs and it.
TEST_F(CalendarDemo, EachDateTabShowsItsOwnHeadingClearOfTheTabs) {
    openFromHome();
    ASSERT_TRUE(calendar().tabsBuilt());
    // Returns the texts of the heading fields that exist and are visible. Exactly one is expected
    // per tab, so two headings shown at once fail as surely as none.
    auto shownHeadings = [&] {
        std::vector<std::string> texts;
        for (const char* name : {"txt0", "txt1", "txt2"})
            if (auto text = platform::child<platform::TextField>(*calendar().ttitle_mc, name);
                text && text->visible())
                texts.push_back(text->text());
        return texts;
    };
    std::vector<std::string> seen;
    for (int tab : {0, 1, 2}) {
        SCOPED_TRACE(tab);
        // Tab 0 is already selected after opening, so only tabs 1 and 2 are tapped.
        if (tab > 0) {
            tapTab(tab);
            ASSERT_TRUE(waitFor([&] { return !calendar().loading(); }));
            settle();
        }
        ASSERT_FALSE(calendar().cards().empty());
        ASSERT_TRUE(calendar().ttitle_mc->visible());
        const auto texts = shownHeadings();
        ASSERT_EQ(texts.size(), 1u);
        // A heading left over from an earlier tab would already be in the list and count as 1.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), texts.front()), 0) << texts.front();
        seen.push_back(texts.front());
    }
    EXPECT_NE(seen[0].find("NOW SHOWING"), std::string::npos) << seen[0];
    EXPECT_NE(seen[1].find("OPENING"), std::string::npos) << seen[1];
    EXPECT_NE(seen[2].find("CLOSING"), std::string::npos) << seen[2];
    // Both bounds are taken in the calendar's own coordinates, which makes them comparable. With
    // tabs at y 100 and 40 high, the heading would have to start at 154 or lower.
    const platform::Rect tabs = calendar().tabs_mc->getBounds(calendar());
    const platform::Rect heading = calendar().ttitle_mc->getBounds(calendar());
    EXPECT_GE(heading.y, tabs.y + tabs.height + 14) << "room under the tabs";
    const auto& first = calendar().cards().front();
    ASSERT_TRUE(first->over_mc);
    EXPECT_LE(heading.y + heading.height, first->over_mc->getBounds(calendar()).y)
        << "above the first row";
}

TEST_F(CalendarDemo, ADateTabWithoutRowsDropsTheHeadingAndTheEndMargin) {
    openFromHome();
    ASSERT_FALSE(calendar().cards().empty());
    ASSERT_TRUE(calendar().ttitle_mc->visible());
    // Injected after the first load has finished, so the single empty answer goes to the request
    // of the tapped tab and the rows to be cleared are already there.
    inject(
        R"({"route":"calendar/src","kind":"body","body":{"exhibitions":{"data":[]},"events":{"data":[]}},"count":1})");
    tapTab(2);
    ASSERT_TRUE(waitFor([&] { return !calendar().loading(); }));
    // Long enough for the empty view to fade in, which the empty-answer test below finds complete
    // after 420 ms.
    host.advance(500);
    EXPECT_TRUE(calendar().cards().empty());
    EXPECT_FALSE(calendar().ttitle_mc->visible());
    // What is left in the content: its top line and the hidden centre spinner.
    const platform::Rect content = calendar().points_mc->getBounds(*calendar().points_mc);
    const platform::Rect spinner = calendar().preloader_mc->getBounds(*calendar().points_mc);
    // The content may reach down to the spinner's lower edge but no further. A spinner at y 300
    // with height 40 allows 340, and the floor of 1 leaves room for the top line.
    EXPECT_LE(content.y + content.height, std::max(1.0, spinner.y + spinner.height))
        << "no end margin left to drag";
    EXPECT_DOUBLE_EQ(calendar().emptyView()->alpha(), 1);
}

TEST_F(CalendarDemo, ATabTappedWhileARequestRunsReleasesItAndLoadsTheTab) {
    openFromHome();
    controller().backClick();
    settle();
    // Opening again reloads; the built tabs take taps while that request runs.
    inject(R"({"route":"calendar/src","kind":"hold","count":1})");
    controller().goCalendar();
    // A fixed idle, because waiting for the end of loading would not work while the answer is
    // held. The next check makes sure that the tap really meets a running request.
    idle(20);
    ASSERT_TRUE(calendar().loading());
    tapTab(1);
    ASSERT_TRUE(waitFor([&] { return !calendar().loading(); }));
    // The held answer is let go, had it not been dropped with its connection.
    platform::TestServerControl::release(detaildemo::demoServer().baseUrl(), "calendar/src");
    idle(40);
    EXPECT_FALSE(calendar().cards().empty());
    EXPECT_EQ(calendar().tabs_mc->id(), 1);
    EXPECT_TRUE(calendar().tabs_mc->touchable());
    const auto sent = calendarRequests();
    // The three are the first opening, the held reload and the tapped tab, in that order.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(query(sent.back(), "date_filter"), "opening");
    // The count is taken with the tab's rows in place. Rows appended by a late answer to the held
    // reload would make it grow during the idle time that follows.
    const std::size_t rows = calendar().cards().size();
    idle(100);
    EXPECT_EQ(calendar().cards().size(), rows) << "the released answer adds nothing";
}

TEST_F(CalendarDemo, FromAGalleryNodeTheListShowsThatGallerysCalendar) {
    controller().topBar()->setSubMode(true);
    // The configured template has a placeholder for the gallery, and the filled-in address is
    // passed on as the source of a section made for this call. The logged path must begin with
    // that gallery's calendar, hence the comparison with position 0.
    const std::string src = platform::Url::replaceFirst(
        controller().conf().child("calendar").childText("gallery-src"), "[gallery_id]", "3");
    controller().goCalendar(ConfigDocument::newSection("calendar", "src", src));
    ASSERT_TRUE(waitFor([&] { return !calendar().loading(); }));
    const auto sent = calendarRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["path"].asString().find("/galleries/3/calendar"), 0u) << sent[0].dump();
}

TEST_F(CalendarDemo, AnEmptyAnswerFadesInTheEmptyViewAfterASixthOfASecondAndBuildsNoTabs) {
    inject(
        R"({"route":"calendar/src","kind":"body","body":{"exhibitions":{"data":[]},"events":{"data":[]}},"count":1})");
    // Opened directly and not through openFromHome, whose settle would come between the end of
    // loading and the first look at the alpha.
    controller().goCalendar();
    ASSERT_TRUE(waitFor([&] { return !calendar().loading(); }));
    ASSERT_TRUE(calendar().emptyView());
    EXPECT_DOUBLE_EQ(calendar().emptyView()->alpha(), 0);
    // A sixth of a second is about 167 ms, so at 120 ms the view is still hidden. The next step
    // brings the total to 420 ms, by which time the fade has to be over.
    host.advance(120);
    EXPECT_DOUBLE_EQ(calendar().emptyView()->alpha(), 0) << "still waiting";
    host.advance(300);
    EXPECT_DOUBLE_EQ(calendar().emptyView()->alpha(), 1);
    EXPECT_FALSE(calendar().tabsBuilt());
    EXPECT_FALSE(calendar().tabs_mc->visible());
}

TEST_F(CalendarDemo, AnAnswerWith500ShowsNoRowsAndNoEmptyView) {
    inject(R"({"route":"calendar/src","kind":"status","status":500,"count":1})");
    controller().goCalendar();
    ASSERT_TRUE(waitFor([&] { return !calendar().loading(); }));
    // An empty answer would have its view fully shown by now. A failed one must leave it hidden,
    // so that an error isn't presented as a calendar without entries.
    host.advance(500);
    EXPECT_TRUE(calendar().cards().empty());
    EXPECT_DOUBLE_EQ(calendar().emptyView()->alpha(), 0);
}

}  // namespace
