/*
 * Covers two analytics implementations: one that records calls in memory for comparison, and one
 * that appends JSON lines to a file and can post them to an endpoint. The desktop tests swap a
 * fake transport into the shared HTTP client, log events, advance the frame loop so that answers
 * arrive, then compare the file, the requests and the lines still waiting.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <vector>

#include "DeviceTestFixture.h"
#include "platform/device/DesktopAnalytics.h"
#include "platform/device/HeadlessAnalytics.h"
#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AtomicFile.h"

using namespace platform;

namespace {

constexpr const char* SERVICE_KEY = "K3Y9SERVICE0KEY12345";
// Requests to this address are answered by the fake transport's routes, so no server has to listen
// there.
constexpr const char* ENDPOINT = "http://127.0.0.1:9/analytics";

JsonValue params(std::initializer_list<std::pair<const char*, JsonValue>> members) {
    JsonValue object = JsonValue::object();
    for (const auto& [key, value] : members)
        object.set(key, value);
    return object;
}

// A line that isn't valid JSON fails the test and is left out, so the indexes of later lines shift
// down by one.
std::vector<JsonValue> linesOf(const std::string& text) {
    std::vector<JsonValue> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        auto parsed = JsonValue::parse(line);
        EXPECT_TRUE(parsed) << line;
        if (parsed) lines.push_back(*parsed);
    }
    return lines;
}

class AnalyticsTest : public DeviceTest {
protected:
    // The client is one shared instance, so it is reset before the fake goes in to drop what an
    // earlier test left behind.
    void SetUp() override {
        DeviceTest::SetUp();
        HttpClient::instance().reset();
        HttpClient::instance().setTransport(&transport);
    }
    // The client holds a plain pointer to this fixture's transport. It has to be cleared here,
    // before the fixture and its transport are destroyed.
    void TearDown() override {
        HttpClient::instance().reset();
        HttpClient::instance().setTransport(nullptr);
        DeviceTest::TearDown();
    }

    // A file that can't be read counts as no lines, so a test fails on its line count instead of
    // on an empty optional.
    std::vector<JsonValue> fileLines(const DesktopAnalytics& analytics) {
        return linesOf(AtomicFile::read(analytics.file()).value_or(""));
    }

    FakeHttpTransport transport;
};

}  // namespace

TEST(HeadlessAnalyticsTest, RecordsCallsAndTellsNoParametersFromAnEmptyObject) {
    using Op = HeadlessAnalytics::Operation;
    HeadlessAnalytics analytics;
    analytics.startSession(SERVICE_KEY);
    analytics.setUserId("77");
    analytics.setAppVersion("1.0.17");
    analytics.logEvent("login");
    // An empty object is a different call from no parameters at all: the record keeps the object
    // here and nullopt for the login above.
    analytics.logEvent("search-by-word", JsonValue::object());
    analytics.logEvent("exhibit-page-visit", params({{"id", 42}, {"name", "Light"}}));
    analytics.endSession();

    EXPECT_EQ(analytics.calls(),
              (std::vector<HeadlessAnalytics::Call>{
                  {Op::StartSession, SERVICE_KEY, std::nullopt},
                  {Op::SetUserId, "77", std::nullopt},
                  {Op::SetAppVersion, "1.0.17", std::nullopt},
                  {Op::LogEvent, "login", std::nullopt},
                  {Op::LogEvent, "search-by-word", JsonValue::object()},
                  {Op::LogEvent, "exhibit-page-visit", params({{"id", 42}, {"name", "Light"}})},
                  {Op::EndSession, "", std::nullopt},
              }));
}

TEST_F(AnalyticsTest, DesktopAppendsOneJsonLinePerSessionChangeAndEvent) {
    DesktopAnalytics analytics({});
    EXPECT_EQ(analytics.file(), AppStorage::directory() / "analytics.jsonl");
    analytics.startSession(SERVICE_KEY);
    analytics.setUserId("77");
    analytics.setAppVersion("1.0.17");
    analytics.logEvent("login");
    analytics.logEvent("search-by-word", JsonValue::object());
    analytics.logEvent("exhibit-page-visit", params({{"id", 42}, {"name", "Light \"quoted\"\n"}}));
    analytics.endSession();

    auto lines = fileLines(analytics);
    // Seven calls give five lines: session start, three events, session end. Setting the user or
    // the version writes no line, but the values appear on the lines that follow.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["kind"].asString(), "session-start");
    EXPECT_FALSE(lines[0].has("user"));
    EXPECT_EQ(lines[1]["event"].asString(), "login");
    EXPECT_FALSE(lines[1].has("parameters"));
    EXPECT_EQ(lines[1]["user"].asString(), "77");
    EXPECT_EQ(lines[1]["version"].asString(), "1.0.17");
    EXPECT_EQ(lines[1]["session"], lines[0]["session"]);
    EXPECT_EQ(lines[1]["at"].asInt(), 1'700'000'000'000);
    EXPECT_EQ(lines[2]["parameters"], JsonValue::object());
    // The line break inside the name must be escaped in the file. Written raw, it would split the
    // record in two and break both the parsing and the count of 5.
    EXPECT_EQ(lines[3]["parameters"]["name"].asString(), "Light \"quoted\"\n");
    EXPECT_EQ(lines[4]["kind"].asString(), "session-end");

    const std::string text = *AtomicFile::read(analytics.file());
    EXPECT_EQ(text.find(SERVICE_KEY), std::string::npos) << "the service key stays out";
    struct stat info {};
    ::stat(analytics.file().c_str(), &info);
    // Only the owner may read or write the log. The mask removes the file type bits from the mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(transport.requests().empty()) << "no endpoint, nothing posted";
}

TEST_F(AnalyticsTest, DesktopPostsLinesToTheEndpointAndKeepsThoseThatFailed) {
    // Equal routes: the latest added answers first, and this one only once.
    transport.on(HttpMethod::Post, ENDPOINT, FakeHttpResponse::answer(204, ""));
    // The trailing 1 limits this route to a single answer, so the first post gets 503 and later
    // ones fall through to the 204 above.
    transport.on(HttpMethod::Post, ENDPOINT, FakeHttpResponse::answer(503, ""), 1);
    DesktopAnalytics analytics({{}, ENDPOINT});

    analytics.logEvent("first");
    loop().frame();  // answered 503: the line waits
    EXPECT_EQ(analytics.pendingLines(), 1u);
    // This starts a new post at once, carrying the failed line as well as the new one, in their
    // original order. The third event comes too late for that body and goes out alone once the
    // post is answered, which makes three requests.
    analytics.logEvent("second");
    analytics.logEvent("third");  // queued behind the running post
    loop().frame();
    loop().frame();

    ASSERT_EQ(transport.requests().size(), 3u);
    auto bodyEvents = [&](std::size_t index) {
        std::vector<std::string> names;
        for (auto& line : linesOf(transport.requests()[index].body))
            names.push_back(line["event"].asString());
        return names;
    };
    EXPECT_EQ(bodyEvents(0), (std::vector<std::string>{"first"}));
    EXPECT_EQ(bodyEvents(1), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(bodyEvents(2), (std::vector<std::string>{"third"}));
    EXPECT_EQ(transport.requests()[0].headers.value("Content-Type"), "application/x-ndjson");
    EXPECT_EQ(analytics.pendingLines(), 0u);
    // The file gets each event once, however often its line was posted.
    EXPECT_EQ(fileLines(analytics).size(), 3u);
}

TEST_F(AnalyticsTest, AnEndpointThatIsNotAWebAddressIsNeverPosted) {
    DesktopAnalytics analytics({{}, "file:///tmp/analytics"});
    analytics.logEvent("login");
    loop().frame();
    EXPECT_TRUE(transport.requests().empty());
    // Lines for an unusable endpoint must not queue up, since no post would ever clear them.
    EXPECT_EQ(analytics.pendingLines(), 0u);
}
