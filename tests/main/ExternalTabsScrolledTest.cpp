/*
 * Checks the scrolled tab strip against a fake HTTP transport, so answers, delays and hangs are
 * scripted and no server is needed. A test registers answers by URL, calls load, then moves the
 * host's clock so that the answer can arrive. What the strip did is read back from its tab labels,
 * its preloader and empty signs, the recorded INFO_LOADED events and the requests the transport
 * noted. The transport and the token are process-wide, so the fixture sets them before the strip
 * is built and clears them afterwards.
 */
#include "main/lx/ExternalTabsScrolled.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "tests/main/ToolkitWidgetsFixture.h"

using platform::FakeHttpResponse;

namespace {

// Routes are registered under this bare URL, although the strip may add a token query to it when
// sending.
constexpr const char* kMaps = "http://127.0.0.1/maps";

class ExternalTabsScrolledTest : public ToolkitWidgetsFixture {
protected:
    void SetUp() override {
        ToolkitWidgetsFixture::SetUp();
        // The client gets a pointer to a fixture member, so TearDown has to take it out again
        // before the fixture is destroyed.
        platform::HttpClient::instance().setTransport(&transport);
        IndexLX::TOKEN = "tok en/1";
        strip = build<ExternalTabsScrolled>("externalTabsScrolled");
        // A fatal failure here skips the test body, while TearDown still runs.
        ASSERT_NE(strip, nullptr);
        host->stage().addChild(strip);
        strip->init(640, 80, 80, 1);
        // Recording starts after init, so reports hold what load causes and nothing from the
        // setup.
        record(*strip, {BMEvent::INFO_LOADED});
    }
    void TearDown() override {
        strip.reset();
        platform::HttpClient::instance().setTransport(nullptr);
        platform::HttpClient::instance().reset();
        IndexLX::TOKEN.clear();
        ToolkitWidgetsFixture::TearDown();
    }
    // Enough for answers without a delay; the test with a 200 ms answer advances the clock by 400
    // itself.
    void settle() { host->advance(100); }
    // Returns the text as shown, which is upper case even where the record's title is not, in the
    // order of the tabs.
    std::vector<std::string> labels() {
        std::vector<std::string> names;
        for (const auto& item : strip->tabs_mc->getPoints())
            names.push_back(platform::child<platform::TextField>(*item, "label_mc/txt")->text());
        return names;
    }

    // Declared before the strip, so it is destroyed after it.
    platform::FakeHttpTransport transport;
    std::shared_ptr<ExternalTabsScrolled> strip;
};

// Case must be folded for accented letters too. Folding ASCII alone would put É and Ö before é and
// ö, giving ÉTUDES, Öde, éditions, öl. The order is by character code and not by alphabet, so Zoo
// comes before É.
TEST_F(ExternalTabsScrolledTest, TitlesSortIgnoringCaseBeyondAscii) {
    transport.on(kMaps, FakeHttpResponse::answer(
                            200, R"({"data":[{"id":1,"title":"\u00c9TUDES"},)"
                                 R"({"id":2,"title":"\u00e9ditions"},{"id":3,"title":"Zoo"},)"
                                 R"({"id":4,"title":"\u00f6l"},{"id":5,"title":"\u00d6de"}]})"));
    strip->load(kMaps);
    settle();
    EXPECT_EQ(labels(), (std::vector<std::string>{"ZOO", "\u00c9DITIONS", "\u00c9TUDES", "\u00d6DE",
                                                  "\u00d6L"}));
}

TEST_F(ExternalTabsScrolledTest, ShowsTheRecordsSortedByTitle) {
    transport.on(kMaps, FakeHttpResponse::answer(
                            200, R"({"data":[{"id":2,"title":"b"},{"id":7,"title":"A"},)"
                                 R"({"id":4,"title":"c"}]})"));
    strip->load(kMaps);
    // The clock has not moved yet, so this is the state between sending and answer.
    EXPECT_TRUE(strip->preloader_mc->visible());
    EXPECT_TRUE(strip->isLoading());
    settle();
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(strip->preloader_mc->visible());
    EXPECT_FALSE(strip->empty_mc->visible());
    // A plain load reports once, at its end; starting it reports nothing.
    EXPECT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::INFO_LOADED}));
    auto selected = strip->getSelectedData();
    ASSERT_TRUE(selected);
    EXPECT_EQ((*selected)["id"].asInt(), 7);
    EXPECT_EQ((*selected)["title"].asString(), "A");

    // The tab id is an index into the sorted records. The ids arrive as 2, 7, 4 and sort to 7, 2,
    // 4, so index 2 gives 4.
    strip->tabs_mc->setId(2);
    EXPECT_EQ((*strip->getSelectedData())["id"].asInt(), 4);
    EXPECT_FALSE(strip->isLoading());
    EXPECT_FALSE(strip->lastPath());
}

TEST_F(ExternalTabsScrolledTest, TheSamePathWhileLoadingMakesNoSecondRequest) {
    FakeHttpResponse slow = FakeHttpResponse::answer(200, R"({"data":[{"title":"x"}]})");
    slow.delayMs = 200;
    transport.on(kMaps, slow);
    strip->load(kMaps);
    strip->load(kMaps);
    // This report comes from the repeated load, before the clock moves; the answer later adds the
    // second one.
    EXPECT_EQ(reports.size(), 1u) << "reported at once";
    host->advance(400);
    EXPECT_EQ(transport.requests().size(), 1u);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(labels(), (std::vector<std::string>{"X"}));

    strip->load(kMaps);
    host->advance(400);
    EXPECT_EQ(transport.requests().size(), 2u) << "after the answer the same path loads again";
}

// The first route never answers, so its request is still running when the second load starts. The
// aborted request must not report, which leaves one event for two loads.
TEST_F(ExternalTabsScrolledTest, AnotherPathAbortsTheRunningRequest) {
    transport.on("http://127.0.0.1/first", FakeHttpResponse::hang());
    transport.on("http://127.0.0.1/second",
                 FakeHttpResponse::answer(200, R"({"data":[{"title":"s"}]})"));
    strip->load("http://127.0.0.1/first");
    settle();
    strip->load("http://127.0.0.1/second");
    settle();
    EXPECT_EQ(transport.cancelledCount(), 1u);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(labels(), (std::vector<std::string>{"S"}));
}

// A [token] placeholder is replaced by the percent-encoded token, with the space as %20 and the
// slash as %2F. Without a placeholder the token goes into the query. An empty token still replaces
// the placeholder, which leaves two slashes in a row and adds no query.
TEST_F(ExternalTabsScrolledTest, TheTokenTravelsInThePathOrAsAVariable) {
    struct Case {
        const char* name;
        std::string token;
        std::string path;
        std::string sentUrl;
    };
    const std::vector<Case> cases = {
        {"in the path, encoded", "tok en/1", "http://127.0.0.1/maps?token=[token]",
         "http://127.0.0.1/maps?token=tok%20en%2F1"},
        {"a guest's empty token", "", "http://127.0.0.1/maps/[token]/list",
         "http://127.0.0.1/maps//list"},
        {"as a variable", "abc", "http://127.0.0.1/maps", "http://127.0.0.1/maps?token=abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's request, so index 0 below belongs to this case.
        transport.clearRequests();
        IndexLX::TOKEN = c.token;
        strip->load(c.path);
        settle();
        ASSERT_EQ(transport.requests().size(), 1u);
        EXPECT_EQ(transport.requests()[0].url, c.sentUrl);
    }
}

// The server error carries a usable record on purpose: the status alone must lead to the empty
// state. INFO_LOADED is expected after failures too, so a listener waiting for the end of a load
// is not left hanging.
TEST_F(ExternalTabsScrolledTest, AnythingButRecordsEndsInTheEmptyState) {
    struct Case {
        const char* name;
        FakeHttpResponse response;
    };
    const std::vector<Case> cases = {
        {"a server error", FakeHttpResponse::answer(500, R"({"data":[{"title":"a"}]})")},
        {"no records", FakeHttpResponse::answer(200, R"({"data":[]})")},
        {"no data", FakeHttpResponse::answer(200, R"({"meta":{}})")},
        {"data that is not a list", FakeHttpResponse::answer(200, R"({"data":"a"})")},
        {"not JSON", FakeHttpResponse::answer(200, "<html>busy</html>")},
        {"a dropped connection",
         FakeHttpResponse::failure(platform::HttpErrorKind::Network, "refused")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // The cases share one URL, so the old route goes before the new answer is registered.
        transport.clearRoutes();
        transport.on(kMaps, c.response);
        strip->load(kMaps);
        settle();
        EXPECT_TRUE(strip->empty_mc->visible());
        EXPECT_FALSE(strip->preloader_mc->visible());
        EXPECT_TRUE(strip->tabs_mc->getPoints().empty());
        EXPECT_FALSE(strip->getSelectedData());
        EXPECT_EQ(reportTypes(), (std::vector<std::string>{BMEvent::INFO_LOADED}));
        EXPECT_FALSE(strip->isLoading());
    }
}

// The listener calls load from inside the dispatch of the first answer. The strip must have
// finished with the old request by then; clearing its loading state after the dispatch would wipe
// out the state of the new one.
TEST_F(ExternalTabsScrolledTest, AListenerMayLoadAgainWhenItHearsTheAnswer) {
    transport.on(kMaps, FakeHttpResponse::answer(200, R"({"data":[{"title":"one"}]})"));
    transport.on("http://127.0.0.1/other", FakeHttpResponse::hang());
    bool reloaded = false;
    strip->addEventListener(BMEvent::INFO_LOADED, [&](platform::Event&) {
        // Keeps a later INFO_LOADED from starting yet another load.
        if (reloaded) return;
        reloaded = true;
        strip->load("http://127.0.0.1/other");
    });
    strip->load(kMaps);
    settle();
    EXPECT_TRUE(strip->isLoading()) << "the new request is in flight";
    EXPECT_TRUE(strip->preloader_mc->visible());
}

}  // namespace
