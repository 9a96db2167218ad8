/*
 * Injects faults into the demo server through its control interface and checks what then reaches
 * the client. Requests go through DemoTest's HTTP client or, where a broken answer or the exact
 * spelling of a header matters, over a RawExchange. A fault with a count ends after that many
 * matching requests; one without stays until it is deleted or the server is reset. Tests of
 * hanging and held requests first poll the server's log or its list of held requests, because
 * sending a request does not mean that the server has already taken it up.
 */
#include <thread>

#include "tests/demo/DemoTest.h"
#include "tests/demo/RawExchange.h"

namespace demo::testing {
namespace {

class FaultTest : public DemoTest {
protected:
    // One raw exchange with the server, read until it closes the connection.
    RawExchange::Reply exchange(const std::string& method, const std::string& target,
                                const std::string& body = "") {
        // readAll returns only when the server closes, so this helper does not suit a fault that
        // keeps the connection open. The hang and hold tests keep a RawExchange of their own for
        // that reason.
        RawExchange raw(server().port());
        raw.send(method, target, body);
        return RawExchange::parse(raw.readAll());
    }

    // Fetches the undisturbed answer as the reference for a later comparison. Call it before
    // injecting: afterwards this request would itself meet the fault and use up its count. A
    // failed request gives an empty text.
    std::string canonicalBody(const std::string& target) {
        auto result = get(target);
        return result ? result->body : "";
    }

    static std::vector<std::string> headerNames(const RawExchange::Reply& reply) {
        std::vector<std::string> names;
        for (const auto& [name, value] : reply.headers)
            names.push_back(name);
        return names;
    }
};

// Faults that replace the answer: what is on the wire afterwards.
struct ReplacedCase {
    std::string name;
    // Holds only what is special to the case; the test adds the route and the count. A braced list
    // of pairs that each begin with a string becomes a JSON object.
    Json fault;
    int status;
    std::string body;
    std::string contentType;
};

// A status fault without a body gets a standard one that repeats the code, as with 503. A body
// given as an object is sent as JSON, while a string goes out as it is, so {"data": arrives
// without quotes around it and is broken JSON. Where no status is given, the answer is a 200, and
// only notjson changes the content type.
TEST_F(FaultTest, ReplacingFaultsPutExactlyTheirAnswerOnTheWire) {
    const std::vector<ReplacedCase> cases{
        {"status with the canonical body",
         {{"kind", "status"}, {"status", 503}},
         503,
         R"({"code":503,"message":"Service unavailable"})",
         "application/json; charset=utf-8"},
        {"status with a custom body",
         {{"kind", "status"}, {"status", 500}, {"body", {{"code", 200}, {"data", "OK"}}}},
         500,
         R"({"code":200,"data":"OK"})",
         "application/json; charset=utf-8"},
        {"body",
         {{"kind", "body"}, {"body", {{"data", "ok"}}}},
         200,
         R"({"data":"ok"})",
         "application/json; charset=utf-8"},
        {"body as raw text",
         {{"kind", "body"}, {"body", "{\"data\":"}},
         200,
         "{\"data\":",
         "application/json; charset=utf-8"},
        {"notjson",
         {{"kind", "notjson"}},
         200,
         "<html><body>Bad Gateway</body></html>",
         "text/html"},
        {"notjson under a status",
         {{"kind", "notjson"}, {"status", 502}},
         502,
         "<html><body>Bad Gateway</body></html>",
         "text/html"},
        {"empty", {{"kind", "empty"}}, 200, "", "application/json; charset=utf-8"},
        {"empty under a status",
         {{"kind", "empty"}, {"status", 500}},
         500,
         "",
         "application/json; charset=utf-8"},
        {"bare-array", {{"kind", "bare-array"}}, 200, "[]", "application/json; charset=utf-8"},
    };
    std::string token = annToken();
    for (const ReplacedCase& test : cases) {
        SCOPED_TRACE(test.name);
        Json fault = test.fault;
        fault["route"] = "works-list/like-src";
        // With a count of 1 the fault is used up by the one request below, so no case leaks into
        // the next.
        fault["count"] = 1;
        inject(fault);
        auto reply = exchange("POST", "/api/artworks/502/like/", "token=" + token);
        EXPECT_EQ(reply.status, test.status);
        EXPECT_EQ(reply.body, test.body);
        auto type = reply.headers.find("Content-Type");
        ASSERT_NE(type, reply.headers.end());
        EXPECT_EQ(type->second, test.contentType);
    }
    // The handler never ran: the like was not recorded.
    Json record = json(get("/api/artworks/502/?token=" + token));
    EXPECT_EQ(record["data"]["liked"], false);
}

// The announced length matches the shortened body, so to HTTP the answer is complete and only the
// JSON inside is cut. The half is rounded down: a body of 101 bytes would arrive as 50.
TEST_F(FaultTest, TruncatedSendsTheFirstHalfOfTheRealBodyAsAWholeAnswer) {
    std::string body = canonicalBody("/api/exhibits/101/");
    inject({{"route", "exhibits/point-src"}, {"kind", "truncated"}, {"count", 1}});
    auto reply = exchange("GET", "/api/exhibits/101/");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, body.substr(0, body.size() / 2));
    EXPECT_EQ(reply.contentLength, static_cast<long long>(body.size() / 2));
}

TEST_F(FaultTest, DropClosesTheConnectionBeforeTheStatusLine) {
    inject({{"route", "exhibits/point-src"}, {"kind", "drop"}, {"count", 1}});
    RawExchange raw(server().port());
    raw.send("GET", "/api/exhibits/101/");
    // Nothing at all may arrive, not even a status line. The log shows that the request did reach
    // the server, and as back() looks at the newest entry, no other API request may come in
    // between.
    EXPECT_EQ(raw.readAll(), "");
    EXPECT_EQ(logEntries().back()["outcome"], "dropped");
}

TEST_F(FaultTest, DropsAfterTheHeadersSendLessBodyThanTheyAnnounce) {
    std::string body = canonicalBody("/api/exhibits/101/");
    // The number is how many bytes of the body arrive before the connection closes: none, or half
    // of them rounded down.
    const std::vector<std::pair<std::string, std::size_t>> cases{{"drop-after-headers", 0},
                                                                 {"drop-in-body", body.size() / 2}};
    for (const auto& [kind, received] : cases) {
        SCOPED_TRACE(kind);
        inject({{"route", "exhibits/point-src"}, {"kind", kind}, {"count", 1}});
        auto reply = exchange("GET", "/api/exhibits/101/");
        ASSERT_TRUE(reply.headersComplete);
        EXPECT_EQ(reply.status, 200);
        // The full length is announced although fewer bytes follow. That is the difference from
        // the truncated fault, and it is how a client can notice the loss.
        EXPECT_EQ(reply.contentLength, static_cast<long long>(body.size()));
        EXPECT_EQ(reply.body, body.substr(0, received));
    }
}

// The 30 ms are not measured, as that would depend on the machine. The log entry shows that the
// fault was applied, and the equal body that it changed nothing else.
TEST_F(FaultTest, DelayStillAnswersInFull) {
    std::string body = canonicalBody("/api/exhibits/101/");
    inject({{"route", "exhibits/point-src"}, {"kind", "delay"}, {"ms", 30}, {"count", 1}});
    auto reply = exchange("GET", "/api/exhibits/101/");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, body);
    EXPECT_EQ(logEntries().back()["fault"], "delay");
}

TEST_F(FaultTest, HangAnswersNothingUntilTheClientCloses) {
    inject({{"route", "exhibits/point-src"}, {"kind", "hang"}, {"count", 1}});
    RawExchange raw(server().port());
    raw.send("GET", "/api/exhibits/101/");
    // Reads the log afresh on each call and gives the outcome of the first entry hit by a hang.
    // While there is no such entry the text is empty, which the first loop below treats as not
    // hanging yet.
    auto outcome = [] {
        for (const Json& entry : logEntries())
            if (entry["fault"] == "hang") return entry["outcome"].get<std::string>();
        return std::string();
    };
    // Bounded by tries, not by time: a server that never marks the hang fails here.
    for (int tries = 0; outcome() != "hanging" && tries < 5000; ++tries)
        std::this_thread::yield();
    ASSERT_EQ(outcome(), "hanging");
    // This says something only after the log has confirmed the hang. Earlier, an empty socket
    // could simply mean that the server had not read the request yet.
    EXPECT_FALSE(raw.hasBytesWaiting());
    // Closing the client's end is what ends the hang; the log entry then moves from hanging to
    // closed-by-client.
    raw.close();
    for (int tries = 0; outcome() == "hanging" && tries < 5000; ++tries)
        std::this_thread::yield();
    EXPECT_EQ(outcome(), "closed-by-client");
    // The server goes on answering.
    EXPECT_EQ(exchange("GET", "/api/exhibits/101/").status, 200);
}

TEST_F(FaultTest, HoldListsTheRequestAndAnswersInFullWhenReleased) {
    const std::string body = canonicalBody("/api/exhibits/101/");
    inject({{"route", "exhibits/point-src"}, {"kind", "hold"}, {"count", 1}});
    RawExchange raw(server().port());
    // The token is there to show that the list leaves out the query. It belongs to no login and
    // does not change the answer, so the body fetched without it still serves as the reference.
    raw.send("GET", "/api/exhibits/101/?token=secret");
    // Each call is a new request on a connection of its own, so the list can be read while raw is
    // still waiting for its answer.
    auto held = [this] { return json(get("/__demo/held"))["data"]; };
    // Bounded by tries, not by time.
    for (int tries = 0; held().empty() && tries < 5000; ++tries)
        std::this_thread::yield();
    const Json listed = held();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["kind"], "hold");
    EXPECT_EQ(listed[0]["route"], "exhibits/point-src");
    EXPECT_EQ(listed[0]["method"], "GET");
    EXPECT_EQ(listed[0]["path"], "/api/exhibits/101/") << "no query, where a token may stand";
    EXPECT_EQ(listed[0]["port"], raw.localPort()) << "the client's end, to tell its requests apart";
    EXPECT_FALSE(raw.hasBytesWaiting());

    // A release for another route comes first, to show that releasing selects by route: it is
    // refused and the held request stays on the list.
    auto other = postJson("/__demo/release", {{"route", "home/tabs/tab[0]"}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404) << "nothing of that route is held";
    EXPECT_EQ(held().size(), 1u);
    auto released = postJson("/__demo/release", {{"route", "exhibits/point-src"}});
    ASSERT_TRUE(released);
    EXPECT_EQ(released->status, 200);
    EXPECT_EQ(json(released)["data"]["released"], 1);
    // Reading has to wait until after the release. Before it, readAll would block on an answer
    // that the server is still holding back.
    const auto reply = RawExchange::parse(raw.readAll());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, body);
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(exchange("GET", "/api/exhibits/101/").status, 200) << "count 1: the next one goes";
}

TEST_F(FaultTest, AHeldOrHangingRequestLeavesTheListWhenItsClientCloses) {
    for (const char* kind : {"hold", "hang"}) {
        SCOPED_TRACE(kind);
        inject({{"route", "exhibits/point-src"}, {"kind", kind}, {"count", 1}});
        auto held = [this] { return json(get("/__demo/held"))["data"].size(); };
        {
            // The test relies on the end of this block to close the client's socket. That alone
            // must take the request off the list, as no release is sent.
            RawExchange raw(server().port());
            raw.send("GET", "/api/exhibits/101/");
            for (int tries = 0; held() == 0 && tries < 5000; ++tries)
                std::this_thread::yield();
            ASSERT_EQ(held(), 1u);
        }
        for (int tries = 0; held() != 0 && tries < 5000; ++tries)
            std::this_thread::yield();
        EXPECT_EQ(held(), 0u);
    }
    // An empty object names no route, so the release is not limited to one. The refusal confirms
    // that neither kind left a request behind.
    auto none = postJson("/__demo/release", Json::object());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404) << "nothing is held";
}

TEST_F(FaultTest, VersionHeaderCanBeChangedRenamedOrLeftOut) {
    struct Case {
        std::string name;
        // Null means that no fault is injected at all. An empty object does inject a version
        // fault, but with neither name nor value, and that leaves the header out. A name alone
        // keeps the usual value and changes only the spelling.
        Json fault;
        std::vector<std::pair<std::string, std::string>> headers;  // what the wire carries
    };
    const std::vector<Case> cases{
        {"default", nullptr, {{"application-version", "1.0.9"}}},
        {"older accepted", {{"value", "1.0.7"}}, {{"application-version", "1.0.7"}}},
        {"rejected", {{"value", "1.0.8"}}, {{"application-version", "1.0.8"}}},
        {"empty", {{"value", ""}}, {{"application-version", ""}}},
        {"absent", Json::object(), {}},
        {"other letter case",
         {{"name", "Application-Version"}},
         {{"Application-Version", "1.0.9"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (!test.fault.is_null()) {
            Json fault = test.fault;
            fault["route"] = "home/tabs/tab[0]";
            fault["kind"] = "version";
            fault["count"] = 1;
            inject(fault);
        }
        auto reply = exchange("GET", "/api/home/exhibits/?page=1&");
        EXPECT_EQ(reply.status, 200);
        std::vector<std::pair<std::string, std::string>> seen;
        for (const auto& [name, value] : reply.headers) {
            std::string lower = name;
            // The lower-case copy finds the header under whatever spelling, while the name is
            // collected as it was sent, so the renamed case must show Application-Version exactly.
            // The cast is needed because tolower is undefined for negative values, which a plain
            // char can have.
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower == "application-version") seen.emplace_back(name, value);
        }
        EXPECT_EQ(seen, test.headers);
    }
}

// The wrong password is still refused by the login itself: the fault touches only the header, so
// the 401 stays.
TEST_F(FaultTest, VersionFaultsReachLoginErrorsToo) {
    inject({{"route", "register/login"}, {"kind", "version"}, {"value", "1.0.8"}, {"count", 1}});
    auto result = post("/api/login/", {{"email", "ann@example.org"}, {"password", "wrong"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 401);
    EXPECT_EQ(result->get_header_value("application-version"), "1.0.8");
}

TEST_F(FaultTest, IdenticalRepeatsTheFirstPageAfterTheStateChanged) {
    std::string token = annToken();
    std::string target = "/api/me/exhibits/?page=1&token=" + token;
    inject({{"route", "profile/my-exhibits/src"}, {"kind", "identical"}});
    // The first answer after the injection is the one that gets repeated, so it has to be read
    // before the like changes the list. The fault has no count, because it must last over several
    // requests.
    std::string first = get(target)->body;
    ASSERT_EQ(post("/api/exhibits/103/like/", {{"token", token}})->status, 200);
    EXPECT_EQ(get(target)->body, first);
    // Other pages are not held.
    EXPECT_NE(get("/api/me/exhibits/?page=2&token=" + token)->body, first);
    // With the fault gone the same target gives another body, which proves that the like had been
    // recorded and only its effect on page 1 was hidden.
    remove("/__demo/inject");
    EXPECT_NE(get(target)->body, first);
}

TEST_F(FaultTest, CountTokenAndAliasDecideWhichRequestsAreHit) {
    // Both logins come before the first fault. The token of one user then limits a fault to that
    // user's requests, while the other's pass untouched.
    std::string ann = annToken(), sam = samToken();
    // Two requests, then gone.
    inject({{"route", "exhibits/point-src"}, {"kind", "status"}, {"status", 500}, {"count", 2}});
    EXPECT_EQ(get("/api/exhibits/101/")->status, 500);
    EXPECT_EQ(get("/api/exhibits/101/")->status, 500);
    EXPECT_EQ(get("/api/exhibits/101/")->status, 200);
    // Only Sam's requests.
    inject({{"route", "exhibits/point-src"}, {"kind", "status"}, {"status", 403}, {"token", sam}});
    EXPECT_EQ(get("/api/exhibits/101/?token=" + ann)->status, 200);
    EXPECT_EQ(get("/api/exhibits/101/?token=" + sam)->status, 403);
    // A fault without a count does not wear off, so it is deleted before the next part of the
    // test.
    remove("/__demo/inject");
    EXPECT_EQ(get("/api/exhibits/101/?token=" + sam)->status, 200);
    // Another key of the same route: the tile target of the home screen.
    inject({{"route", "home/points/point[0]"}, {"kind", "bare-array"}, {"count", 1}});
    EXPECT_EQ(get("/api/exhibits/101/")->body, "[]");
    // A fault for another route leaves this one alone.
    inject({{"route", "events/point-src"}, {"kind", "bare-array"}});
    // This fault stays in place to the end of the test; the reset before the next one clears it.
    EXPECT_EQ(get("/api/exhibits/101/")->status, 200);
    EXPECT_NE(get("/api/exhibits/101/")->body, "[]");
}

TEST_F(FaultTest, MalformedInjectionsAreRefused) {
    // In order: not an object, no route, an unknown kind, a status fault without a status, a
    // status below 100, a body fault without a body, a negative delay and a count of 0.
    const std::vector<Json> cases{
        Json::array(),
        {{"kind", "status"}, {"status", 500}},
        {{"route", "exhibits/point-src"}, {"kind", "explode"}},
        {{"route", "exhibits/point-src"}, {"kind", "status"}},
        {{"route", "exhibits/point-src"}, {"kind", "status"}, {"status", 99}},
        {{"route", "exhibits/point-src"}, {"kind", "body"}},
        {{"route", "exhibits/point-src"}, {"kind", "delay"}, {"ms", -5}},
        {{"route", "exhibits/point-src"}, {"kind", "drop"}, {"count", 0}},
    };
    for (const Json& fault : cases) {
        auto result = postJson("/__demo/inject", fault);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 422) << fault.dump();
    }
    // Text that cannot be parsed gives 400, whereas readable JSON with unusable content gives 422
    // as above.
    EXPECT_EQ(client_->Post("/__demo/inject", "{not json", "application/json")->status, 400);
    // Several of the refused faults name this very route, so a plain 200 shows that none of them
    // was kept.
    EXPECT_EQ(get("/api/exhibits/101/")->status, 200);
}

// Uses servers of its own, because these faults are part of the options and must be in force from
// the first request, without a call to the control interface. The shared server is not affected.
TEST_F(FaultTest, InjectionsGivenAtStartApply) {
    DemoOptions options;
    options.dataDirectory = dataDirectory();
    options.startDay = CalendarDate::parse(kStartDay);
    options.injections = {
        Json{{"route", "arthunt-data/info-src"}, {"kind", "status"}, {"status", 500}}};
    DemoServer other(options);
    ASSERT_TRUE(other.start()) << other.error();
    httplib::Client client("127.0.0.1", other.port());
    EXPECT_EQ(client.Get("/api/arthunt/")->status, 500);
    // The fault is bound to its route at start as well, so other routes of the same server answer
    // normally.
    EXPECT_EQ(client.Get("/api/exhibits/101/")->status, 200);

    options.injections = {Json{{"route", "arthunt-data/info-src"}, {"kind", "nonsense"}}};
    DemoServer refused(options);
    // An unknown kind makes start() fail instead of being skipped, and the error has to quote the
    // offending word so that the mistake can be found.
    EXPECT_FALSE(refused.start());
    EXPECT_NE(refused.error().find("nonsense"), std::string::npos);
}

// The fault has no count and would go on giving 500, so only the reset can explain the 200.
// DemoTest::SetUp depends on this to keep the tests independent of each other.
TEST_F(FaultTest, ResetClearsInjections) {
    inject({{"route", "exhibits/point-src"}, {"kind", "status"}, {"status", 500}});
    ASSERT_EQ(post("/__demo/reset")->status, 200);
    EXPECT_EQ(get("/api/exhibits/101/")->status, 200);
}

}  // namespace
}  // namespace demo::testing
