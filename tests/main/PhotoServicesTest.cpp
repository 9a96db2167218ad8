/*
 * Runs whole photo searches against scripted HTTP answers and checks what was sent, which bubble
 * the user ends up with and whether the progress dialogs are gone. A test sets the switches and
 * answers first, then starts a search and lets simulated time pass, because answers arrive over
 * frames. The visual search posts the picture, gets a token, polls with it and may hand the photo
 * on to the usual search. The other tests cover cancelling, the time-out, a security failure and
 * the loading of monument details by id.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/main/PhotoFixture.h"
#include "tests/support/CaseName.h"

// The switched-off searches behind their switches, the monument details and the road's
// time-out, through the fake transport.

namespace {

using namespace phototest;
using platform::FakeHttpResponse;
using platform::HttpMethod;

constexpr const char* kOlderUrl = "http://127.0.0.1:8765/older/v2/search";
constexpr const char* kVisualRequestUrl = "http://127.0.0.1:8765/visual/image_requests";
// Ends in a slash because the token from the first answer is appended to it.
constexpr const char* kVisualPollUrl = "http://127.0.0.1:8765/visual/image_responses/";

class PhotoServices : public PhotoHooks {
protected:
    // Returns the requests whose address starts with the prefix, in the order of the transport's
    // list. Polls need this, as their addresses end in a token.
    std::vector<platform::HttpExchange> sentTo(const std::string& prefix) const {
        std::vector<platform::HttpExchange> found;
        for (const auto& exchange : transport.requests()) {
            // rfind with position 0 tries a match only at the very start, so this is a starts-with
            // test.
            if (exchange.url.rfind(prefix, 0) == 0) found.push_back(exchange);
        }
        return found;
    }

    // Sends a small JPEG to the visual search and lets the answers come, frame by frame.
    void visualSearch() {
        // The bytes are just the JPEG start and end markers with no picture between them.
        controller().scanImageCamfind(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xD9});
        // The limit stops a search that never finishes from hanging the test. It has to leave room
        // for the longest run here, the one with 1001 polls.
        for (int frame = 0; frame < 3000 && controller().photoSearching(); ++frame)
            host.step();
        // Another 100 ms for whatever follows the end of the search, such as the bubble.
        host.advance(100);
    }
};

TEST_F(PhotoServices, OlderSearchTakesItsOwnPartAndTheHostsLoginAndReadsFoundAndId) {
    // With this switch off the photo goes to the older search, so the answer is scripted at that
    // address.
    Index::USE_CATCHOOM = false;
    Main::API_KEY = "abcdefghij0123456789";
    Main::API_SECRET = "Secret0123456789";
    transport.on(HttpMethod::Post, kOlderUrl,
                 FakeHttpResponse::answer(200, R"({"found":true,"id":"work7"})"));
    takePhoto();
    const auto sent = sentTo(kOlderUrl);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("name=\"image_file\"; filename=\"search.jpg\""), std::string::npos);
    ASSERT_TRUE(sent[0].credentials);
    EXPECT_EQ(sent[0].credentials->user, "abcdefghij0123456789");
    // The usual search must not be asked as well.
    EXPECT_TRUE(searches().empty());
    EXPECT_EQ(bubbleState(), "found");
    EXPECT_EQ(controller().lastAddedImageObj()["id"].asString(), "work7");
}

TEST_F(PhotoServices, VisualSearchRequestThenPollThenFoundByTheFallbackSearchOnce) {
    Index::USE_CAMFIND = true;
    Index::USE_CAMFIND_FIRST = true;
    Main::CAMFIND_KEY = "k";
    transport.on(HttpMethod::Post, kVisualRequestUrl,
                 FakeHttpResponse::answer(200, R"({"token":"tok_1"})"));
    // Scripted without the token, yet it has to serve the poll address that ends in tok_1.
    transport.on(HttpMethod::Get, kVisualPollUrl,
                 FakeHttpResponse::answer(200, R"({"status":"completed","name":"blue lake"})"));
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, kFound));
    visualSearch();

    const auto request = sentTo(kVisualRequestUrl);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].headers.value("X-Mashape-Key"), "k");
    const std::string& body = request[0].body;
    const std::size_t image = body.find("name=\"image_request[image]\"; filename=\"query.jpg\"");
    const std::size_t language = body.find("name=\"image_request[language]\"\r\n\r\nen\r\n");
    const std::size_t locale = body.find("name=\"image_request[locale]\"\r\n\r\nen_US\r\n");
    // These checks come before the order is compared: npos is the largest size_t, so a missing
    // locale would otherwise pass as coming last.
    ASSERT_NE(image, std::string::npos);
    ASSERT_NE(language, std::string::npos);
    ASSERT_NE(locale, std::string::npos);
    EXPECT_LT(image, language);
    EXPECT_LT(language, locale);
    // No location is sent along with the picture.
    EXPECT_EQ(body.find("latitude"), std::string::npos);

    const auto polls = sentTo(kVisualPollUrl);
    ASSERT_EQ(polls.size(), 1u);
    EXPECT_EQ(polls[0].url, std::string(kVisualPollUrl) + "tok_1");
    // No monument list in this app: a completed name finds nothing, and the photo goes once to
    // the search in use.
    EXPECT_EQ(searches().size(), 1u);
    EXPECT_EQ(bubbleState(), "found");
}

TEST_F(PhotoServices, NotCompletedToThePollAndEveryRepeatFallsBackExactlyOnce) {
    Index::USE_CAMFIND = true;
    Index::USE_CAMFIND_FIRST = true;
    transport.on(HttpMethod::Post, kVisualRequestUrl,
                 FakeHttpResponse::answer(200, R"({"token":"tok_1"})"));
    // This status contains the word "completed", so comparing only a part of it would end the run
    // after one poll.
    transport.on(HttpMethod::Get, kVisualPollUrl,
                 FakeHttpResponse::answer(200, R"({"status":"not completed"})"));
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, R"({"results":[]})"));
    visualSearch();
    // One poll and 1000 repeats.
    EXPECT_EQ(sentTo(kVisualPollUrl).size(), 1001u);
    EXPECT_EQ(searches().size(), 1u);
    EXPECT_EQ(bubbleState(), "not-found");
}

// A poll's status and how the run ends.
struct PollCase {
    const char* name;
    FakeHttpResponse poll;
    const char* bubble;
    // The fallback search is sent.
    bool fallback;
    // The bubble closes by itself.
    bool closes;
};

class PhotoPolls : public PhotoServices, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PhotoPolls, EachStatusEndsTheRunItsWay) {
    const PollCase& row = GetParam();
    Index::USE_CAMFIND = true;
    Index::USE_CAMFIND_FIRST = true;
    // A dialog is opened beforehand, so the later check for none proves that the end of the run
    // closed it.
    services.dialogs->showProgress(MainLX::PROGRESS_DIALOG, "Searching", "Looking");
    transport.on(HttpMethod::Post, kVisualRequestUrl,
                 FakeHttpResponse::answer(200, R"({"token":"tok_1"})"));
    transport.on(HttpMethod::Get, kVisualPollUrl, row.poll);
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, R"({"results":[]})"));
    visualSearch();
    EXPECT_EQ(bubbleState(), row.bubble);
    EXPECT_EQ(searches().size(), row.fallback ? 1u : 0u);
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
    EXPECT_EQ(controller().bottomBar()->scannerState(), 0);
    // Six seconds are enough for a bubble that closes by itself to go; the others must still be
    // there.
    host.advance(6000);
    EXPECT_EQ(bubbleShown(), !row.closes);
}

// Only the unreadable answer goes on to the fallback search, whose empty result then gives
// "not-found". A status that can be read, or a failed request such as the 502, ends the run with
// its own error bubble, and that one stays open.
INSTANTIATE_TEST_SUITE_P(
    Table, PhotoPolls,
    ::testing::Values(
        PollCase{"skipped", FakeHttpResponse::answer(200, R"({"status":"skipped"})"), "blurryError",
                 false, false},
        PollCase{"high demand", FakeHttpResponse::answer(200, R"({"status":"high demand"})"),
                 "overloadError", false, false},
        PollCase{"unlisted status", FakeHttpResponse::answer(200, R"({"status":"weird"})"),
                 "serverError", false, false},
        PollCase{"not JSON", FakeHttpResponse::answer(200, "oops"), "not-found", true, true},
        PollCase{"gateway failure", FakeHttpResponse::answer(502, "Bad Gateway"), "serverError",
                 false, false}),
    testsupport::CaseName());

TEST_F(PhotoServices, AnUnsafePollTokenIsNeverPolled) {
    Index::USE_CAMFIND = true;
    Index::USE_CAMFIND_FIRST = false;
    // Appended to the poll address, this token would climb out of its path, so the run has to end
    // before any poll is sent.
    transport.on(HttpMethod::Post, kVisualRequestUrl,
                 FakeHttpResponse::answer(200, R"({"token":"../../users"})"));
    visualSearch();
    EXPECT_TRUE(sentTo(kVisualPollUrl).empty());
    // Not first: no fallback search, the not-found ending.
    EXPECT_TRUE(searches().empty());
    EXPECT_EQ(bubbleState(), "not-found");
}

TEST_F(PhotoServices, CancelEndsOnlyAVisualSearch) {
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::hang());
    takePhoto();
    // The usual search is under way here, and cancelClick must leave it running.
    controller().cancelClick();
    EXPECT_TRUE(controller().photoSearching());

    transport.on(HttpMethod::Post, kVisualRequestUrl, FakeHttpResponse::hang());
    controller().scanImageCamfind(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xD9});
    // One frame lets the visual search get under way before it is cancelled.
    host.step();
    controller().cancelClick();
    EXPECT_FALSE(controller().photoSearching());
    EXPECT_EQ(controller().currentRequest(), MainLX::PhotoRequest::None);
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
}

TEST_F(PhotoServices, ASearchNeverAnsweredEndsAtTheTimeOutAsAServerError) {
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::hang());
    takePhoto();
    ASSERT_TRUE(controller().photoSearching());
    ASSERT_FALSE(services.dialogs->progressDialogs().empty());
    // The wait is read from the client's settings, so the test follows a changed time-out. The
    // hanging request has to be cancelled too, not just forgotten.
    host.advance(platform::HttpClient::instance().settings().totalTimeoutMs);
    EXPECT_FALSE(controller().photoSearching());
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
    EXPECT_EQ(bubbleState(), "serverError");
    EXPECT_EQ(transport.cancelledCount(), 1u);
}

TEST_F(PhotoServices, MonumentDetailsFoundEndInTheFoundBubble) {
    transport.on(HttpMethod::Get, "http://127.0.0.1:8765/monuments/obelon-api/api/v1/monuments/m7",
                 FakeHttpResponse::answer(
                     200, R"({"code":200,"data":[{"id":"m7","title":"Arch","image":"a.jpg"}]})"));
    // loadExternalInfo is called directly with a match that holds only an id. That id becomes the
    // last part of the address, and the found entry carries it through to lastAddedImageObj.
    platform::JsonValue match = platform::JsonValue::object();
    match.set("id", "m7");
    controller().loadExternalInfo(match);
    host.advance(200);
    EXPECT_EQ(bubbleState(), "found");
    EXPECT_EQ(controller().lastAddedImageObj()["id"].asString(), "m7");
}

TEST_F(PhotoServices, AnUnsafeMonumentIdIsNeverRequested) {
    platform::JsonValue match = platform::JsonValue::object();
    match.set("id", "m7/../../admin");
    controller().loadExternalInfo(match);
    host.advance(200);
    // The id is refused before anything goes out, so the transport's list is empty, and the bubble
    // is "error", not "serverError".
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(bubbleState(), "error");
}

}  // namespace

namespace {

TEST_F(PhotoServices, AnUntrustedServerClosesTheDialogsAndShowsNothing) {
    transport.on(HttpMethod::Post, kSearchUrl,
                 FakeHttpResponse::failure(platform::HttpErrorKind::Security, "bad certificate"));
    takePhoto();
    EXPECT_FALSE(controller().photoSearching());
    EXPECT_TRUE(services.dialogs->progressDialogs().empty());
    EXPECT_FALSE(bubbleShown()) << "no bubble for a server that could not be trusted";
    // The road is over: the next photo goes out again.
    transport.on(HttpMethod::Post, kSearchUrl, FakeHttpResponse::answer(200, kFound));
    takePhoto();
    // Both photos count, including the one whose request failed.
    EXPECT_EQ(searches().size(), 2u);
    EXPECT_EQ(bubbleState(), "found");
}

}  // namespace
