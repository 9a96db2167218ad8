/*
 * Registers routes on a loopback server, points the app's static hosts and keys at it, fires a
 * request and steps frames until the controller reports none in flight. The checks then read what
 * the server recorded and which lines the client logged. One parameterised body covers the three
 * upkeep requests; two plain tests cover an id that must not be sent and a second host that must
 * not receive the login. Because the hosts, keys and HTTP client are shared by the whole process,
 * set-up installs them only once the fixture has settled, and tear-down resets the client before
 * the server stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/Index.h"
#include "main/Main.h"
#include "main/Welcome.h"
#include "platform/net/HttpClient.h"
#include "platform/pixels/Base64.h"
#include "tests/main/OlderGuideFixture.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/CaseName.h"

// The older search's upkeep requests against a server on 127.0.0.1, through the app's own HTTP
// client: the path, the host's basic login and nothing of it in the client's log.

using oldertest::OlderGuideFixture;
using platform::testing::LoopbackServer;

namespace {

constexpr const char* kKey = "abcdefghij0123456789";
constexpr const char* kSecret = "Secret0123456789";

class OlderUpkeep : public OlderGuideFixture {
protected:
    void SetUp() override {
        OlderGuideFixture::SetUp();
        // The server treats these paths as patterns. The last one accepts exactly one segment
        // after /v2/ref/, so /v2/ref/ref-42 matches and an id containing a slash does not.
        for (const char* path : {"/v2/echo/", "/v2/stats/refs", R"(/v2/ref/([^/]+))"}) {
            server.http->Get(path,
                             [this](const httplib::Request& request, httplib::Response& answer) {
                                 server.record(request);
                                 // Never read: even a refusal changes nothing.
                                 answer.status = 500;
                                 answer.set_content("<html>down</html>", "text/html");
                             });
        }
        server.http->Post("/v1/search",
                          [this](const httplib::Request& request, httplib::Response& answer) {
                              server.record(request);
                              answer.set_content(R"({"results":[]})", "application/json");
                          });
        server.start();
        start();
        host.advance(2500);
        guide->bubble()->hideMe();
        settle();
        // With no substitute transport installed, the requests travel over real sockets and reach
        // the loopback server.
        platform::HttpClient::instance().setTransport(nullptr);
        platform::HttpClient::instance().setLogHook(
            [this](const std::string& line) { logLines.push_back(line); });
        Index::USE_CATCHOOM = false;
        Main::RECOGNITION_HOST = server.url("");
        Main::API_KEY = kKey;
        Main::API_SECRET = kSecret;
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before logLines is destroyed.
        platform::HttpClient::instance().setLogHook(nullptr);
        platform::HttpClient::instance().reset();
        OlderGuideFixture::TearDown();
        server.stop();
    }
    // Frames until the request in flight has ended; the wire answers in its own time.
    void untilAnswered() {
        // The frame cap ends the wait even when no answer arrives; the caller's own checks then
        // fail instead of the test hanging.
        for (int frame = 0; frame < 2000 && guide->currentRequest() != Main::PhotoRequest::None;
             ++frame) {
            platform::HttpClient::instance().waitForActivity(20);
            host.step();
        }
        settle();
    }

    LoopbackServer server;
    std::vector<std::string> logLines;
};

struct UpkeepCase {
    std::string name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*send)(Main&);
    Main::PhotoRequest request;
    const char* target;
};
class OlderUpkeepRequests : public OlderUpkeep, public ::testing::WithParamInterface<UpkeepCase> {};

}  // namespace

TEST_P(OlderUpkeepRequests, GoWithTheHostsLoginAndTheirAnswersAreNotRead) {
    GetParam().send(*guide);
    EXPECT_EQ(guide->currentRequest(), GetParam().request);
    untilAnswered();
    EXPECT_EQ(guide->currentRequest(), Main::PhotoRequest::None);
    const auto seen = server.seen();
    // An assertion rather than an expectation, since the lines below index seen[0].
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, GetParam().target);
    // Basic login is the base64 form of key, colon and secret joined into one string.
    const std::string pair = std::string(kKey) + ":" + kSecret;
    EXPECT_EQ(seen[0].authorization, "Basic " + platform::Base64::encode(std::string_view(pair)));
    EXPECT_FALSE(guide->bubble()->visible()) << "a 500 to an upkeep request shows nothing";
    // Without this the loop below would pass on an empty log and prove nothing.
    ASSERT_FALSE(logLines.empty());
    for (const std::string& line : logLines) {
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, OlderUpkeepRequests,
    ::testing::Values(UpkeepCase{"the credentials check", [](Main& main) { main.login(); },
                                 Main::PhotoRequest::LoginCheck, "/v2/echo/"},
                      UpkeepCase{"the list of reference pictures",
                                 [](Main& main) { main.getList(); }, Main::PhotoRequest::ImagesList,
                                 "/v2/stats/refs"},
                      UpkeepCase{"one reference picture",
                                 [](Main& main) { main.checkImage("ref-42"); },
                                 Main::PhotoRequest::CheckImage, "/v2/ref/ref-42"}),
    testsupport::CaseName());

// Joined to /v2/ref/, this id would resolve to /v2/stats/refs, a different route. The refusal is
// visible at once, as no request becomes current, and the 200 ms leave time for a stray one to
// reach the server.
TEST_F(OlderUpkeep, AnIdThatLeavesItsPathSendsNothing) {
    guide->checkImage("../stats/refs");
    EXPECT_EQ(guide->currentRequest(), Main::PhotoRequest::None);
    host.advance(200);
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(OlderUpkeep, TheLoginGoesToItsHostOnly) {
    Main::IMAGE_SEARCH_HOST = server.url("", "localhost");
    guide->login();
    // The login must finish before the search starts, which fixes the order of seen[0] and seen[1]
    // below.
    untilAnswered();
    guide->scanImageCatchoom(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xD9});
    untilAnswered();
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].authorization.empty());
    EXPECT_EQ(seen[1].target, "/v1/search");
    EXPECT_TRUE(seen[1].authorization.empty()) << "another host never gets the pair";
}
