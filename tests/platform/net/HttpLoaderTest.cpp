#include "platform/net/HttpLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/FakeHttpTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "tests/platform/net/HttpRecorder.h"

using namespace platform;
using platform::testing::HttpRecorder;
using Lines = std::vector<std::string>;

namespace {

class HttpLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop().reset();
        loop().setClock(&clock);
        client.setTransport(&fake);
    }
    void TearDown() override {
        loop().reset();
        loop().setClock(nullptr);
    }
    static FrameLoop& loop() { return FrameLoop::instance(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            loop().frame();
    }
    std::shared_ptr<HttpLoader> get(const std::string& url) {
        auto loader = HttpLoader::create(client);
        loader->load(HttpRequest{.url = url});
        return loader;
    }

    VirtualClock clock;
    FakeHttpTransport fake;
    HttpClient client{loop()};
};

FakeHttpResponse chunked(std::string body, std::size_t chunk) {
    FakeHttpResponse response = FakeHttpResponse::answer(200, std::move(body));
    response.chunkBytes = chunk;
    return response;
}

FakeHttpResponse ending(FakeHttpResponse::Ending how, std::string body = "") {
    FakeHttpResponse response = FakeHttpResponse::answer(200, std::move(body));
    response.ending = how;
    return response;
}

}  // namespace

TEST_F(HttpLoaderTest, ReportsComeInOrderAndEveryStatusCompletesWithItsBody) {
    struct Case {
        const char* name;
        FakeHttpResponse response;
        Lines expected;
    };
    FakeHttpResponse unannounced = chunked("abcd", 2);
    unannounced.announceLength = false;
    const std::vector<Case> cases = {
        {"ok", FakeHttpResponse::answer(200, "{}"), {"status 200", "progress 2/2", "complete {}"}},
        {"not found",
         FakeHttpResponse::answer(404, "nf"),
         {"status 404", "progress 2/2", "complete nf"}},
        {"server error",
         FakeHttpResponse::answer(500, R"({"code":200,"data":"OK"})"),
         {"status 500", "progress 24/24", R"(complete {"code":200,"data":"OK"})"}},
        {"empty", FakeHttpResponse::answer(204, ""), {"status 204", "complete "}},
        {"chunks",
         chunked("abcdef", 2),
         {"status 200", "progress 2/6", "progress 4/6", "progress 6/6", "complete abcdef"}},
        {"no length", unannounced, {"status 200", "progress 2/0", "progress 4/0", "complete abcd"}},
        {"refused",
         FakeHttpResponse::failure(HttpErrorKind::Network, "refused"),
         {"network-error refused"}},
        {"dropped after headers",
         ending(FakeHttpResponse::Ending::FailAfterStatus),
         {"status 200", "io-error connection dropped"}},
        {"dropped mid-body",
         ending(FakeHttpResponse::Ending::FailAfterStatus, "half"),
         {"status 200", "progress 4/4", "io-error connection dropped"}},
    };
    for (const Case& c : cases) {
        fake.clearRoutes();
        fake.on("http://h/", c.response);
        auto loader = get("http://h/x");
        HttpRecorder recorder(*loader);
        frames(10);
        EXPECT_EQ(recorder.lines, c.expected) << c.name;
        EXPECT_FALSE(loader->isLoading()) << c.name;
    }
}

TEST_F(HttpLoaderTest, TheLoaderKeepsTheStatusHeadersAndBodyForLateReaders) {
    fake.on("http://h/", FakeHttpResponse::answer(
                             201, "body", {{"Application-Version", "1.0.9"}, {"X-A", "1"}}));
    auto loader = get("http://h/x");
    int statusSeenInComplete = 0;
    loader->onComplete([&](const HttpCompleteEvent& e) { statusSeenInComplete = e.status(); });
    frames(1);
    EXPECT_EQ(loader->state(), HttpLoader::State::Completed);
    EXPECT_EQ(loader->status(), 201);
    EXPECT_EQ(statusSeenInComplete, 201);
    EXPECT_EQ(loader->responseHeaders().value("application-version"), "1.0.9");
    EXPECT_EQ(loader->text(), "body");
    EXPECT_EQ(std::string(loader->bytes().begin(), loader->bytes().end()), "body");
}

TEST_F(HttpLoaderTest, NothingIsReportedFromInsideLoad) {
    fake.on("http://h/", FakeHttpResponse::answer(200, "x"));
    auto refused = get("ftp://h/file");
    auto answered = get("http://h/x");
    HttpRecorder refusedRecorder(*refused);
    HttpRecorder answeredRecorder(*answered);
    EXPECT_TRUE(refusedRecorder.lines.empty());
    EXPECT_TRUE(answeredRecorder.lines.empty());
    frames(1);
    EXPECT_EQ(refusedRecorder.lines, (Lines{"network-error not an absolute http or https URL"}));
    EXPECT_EQ(answeredRecorder.lines.back(), "complete x");
    EXPECT_EQ(fake.requests().size(), 1u) << "a refused URL never reaches the transport";
}

TEST_F(HttpLoaderTest, ADelayedAnswerWaitsOnTheLoopClockAndAHangingOneNeverEnds) {
    FakeHttpResponse slow = FakeHttpResponse::answer(200, "late");
    slow.delayMs = 500;
    fake.on("http://h/slow", slow);
    fake.on("http://h/hang", FakeHttpResponse::hang());
    auto late = get("http://h/slow");
    auto stuck = get("http://h/hang");
    HttpRecorder lateRecorder(*late);
    HttpRecorder stuckRecorder(*stuck);

    clock.advance(499);
    frames(3);
    EXPECT_TRUE(lateRecorder.lines.empty());
    clock.advance(1);
    frames(1);
    EXPECT_EQ(lateRecorder.lines.back(), "complete late");

    clock.advance(3'600'000);
    frames(5);
    EXPECT_TRUE(stuckRecorder.lines.empty());
    EXPECT_TRUE(stuck->isLoading());
    stuck->close();
    EXPECT_EQ(fake.activeCount(), 0u);
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(HttpLoaderTest, ClosingFromInsideAListenerStopsEveryLaterReport) {
    struct Case {
        std::string closeOn;
        Lines expected;
    };
    for (const Case& c : {
             Case{HttpStatusEvent::kType, {"status 200"}},
             Case{HttpProgressEvent::kType, {"status 200", "progress 2/6"}},
             Case{
                 HttpCompleteEvent::kType,
                 {"status 200", "progress 2/6", "progress 4/6", "progress 6/6", "complete abcdef"}},
         }) {
        fake.clearRoutes();
        fake.on("http://h/", chunked("abcdef", 2));
        auto loader = get("http://h/x");
        HttpRecorder recorder(*loader);
        HttpLoader* raw = loader.get();
        loader->addEventListener(c.closeOn, [raw](Event&) { raw->close(); });
        frames(10);
        EXPECT_EQ(recorder.lines, c.expected) << c.closeOn;
        EXPECT_EQ(fake.activeCount(), 0u) << c.closeOn;
        loader->close();
        EXPECT_EQ(recorder.lines, c.expected) << "closing again changes nothing";
    }
}

TEST_F(HttpLoaderTest, ClosingBeforeTheFirstFrameAndAfterTheEndIsSafe) {
    fake.on("http://h/", FakeHttpResponse::answer(200, "x"));
    auto early = get("http://h/early");
    HttpRecorder earlyRecorder(*early);
    early->close();
    auto done = get("http://h/done");
    HttpRecorder doneRecorder(*done);
    frames(3);
    done->close();
    EXPECT_TRUE(earlyRecorder.lines.empty());
    EXPECT_EQ(early->state(), HttpLoader::State::Closed);
    EXPECT_EQ(done->state(), HttpLoader::State::Completed);
    EXPECT_EQ(done->text(), "x");
    EXPECT_EQ(fake.cancelledCount(), 1u);
}

TEST_F(HttpLoaderTest, ALoadStartedFromAListenerReportsOnlyItsOwnAnswer) {
    fake.on("http://h/first", chunked("aaaa", 2));
    fake.on("http://h/second", FakeHttpResponse::answer(200, "b"));
    auto loader = get("http://h/first");
    HttpRecorder recorder(*loader);
    HttpLoader* raw = loader.get();
    bool reloaded = false;
    loader->onProgress([&](const HttpProgressEvent&) {
        if (reloaded) return;
        reloaded = true;
        raw->load(HttpRequest{.url = "http://h/second"});
    });
    frames(10);
    EXPECT_EQ(recorder.lines,
              (Lines{"status 200", "progress 2/4", "status 200", "progress 1/1", "complete b"}));
}

TEST_F(HttpLoaderTest, DroppingTheLastReferenceInsideAListenerEndsTheRequest) {
    fake.on("http://h/", chunked("abcdef", 2));
    auto loader = get("http://h/x");
    std::weak_ptr<HttpLoader> watch = loader;
    int reports = 0;
    loader->addEventListener(HttpStatusEvent::kType, [&](Event&) {
        ++reports;
        loader.reset();
    });
    loader->addEventListener(HttpProgressEvent::kType, [&](Event&) { ++reports; });
    frames(10);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(fake.activeCount(), 0u);
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(HttpLoaderTest, ManyRequestsRunAtOnceAndEachGetsItsOwnAnswer) {
    std::vector<std::shared_ptr<HttpLoader>> loaders;
    std::vector<std::string> completions;
    for (int i = 0; i < 20; ++i) {
        FakeHttpResponse response = FakeHttpResponse::answer(200, "body" + std::to_string(i));
        response.delayMs = (20 - i) * 10;
        fake.on("http://h/item/" + std::to_string(i) + "/", response);
        auto loader = get("http://h/item/" + std::to_string(i) + "/");
        loader->onComplete(
            [&completions](const HttpCompleteEvent& e) { completions.push_back(e.text()); });
        loaders.push_back(loader);
    }
    for (int step = 0; step < 25; ++step) {
        clock.advance(10);
        loop().frame();
    }
    ASSERT_EQ(completions.size(), 20u);
    EXPECT_EQ(completions.front(), "body19");
    EXPECT_EQ(completions.back(), "body0");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(loaders[i]->text(), "body" + std::to_string(i));
}

TEST_F(HttpLoaderTest, PumpingResumesAfterTheLoopWasReset) {
    fake.on("http://h/", FakeHttpResponse::answer(200, "x"));
    auto first = get("http://h/1");
    loop().reset();
    loop().setClock(&clock);
    auto second = get("http://h/2");
    frames(1);
    EXPECT_EQ(first->text(), "x");
    EXPECT_EQ(second->text(), "x");
}

TEST_F(HttpLoaderTest, VariablesAndBodiesGoOnTheWireAsTheMethodWants) {
    struct Case {
        const char* name;
        HttpRequest request;
        std::string url;
        std::string body;
        std::string contentType;
    };
    const UrlVariables variables{{"token", "tok 1"}, {"area", "2"}};
    const std::vector<Case> cases = {
        {"get",
         {.url = "http://h/a/?page=1&", .variables = variables},
         "http://h/a/?page=1&token=tok%201&area=2",
         "",
         ""},
        {"get without variables", {.url = "http://h/a/?"}, "http://h/a/?", "", ""},
        {"delete",
         {.url = "http://h/maps/3", .method = HttpMethod::Delete, .variables = variables},
         "http://h/maps/3?token=tok%201&area=2",
         "",
         ""},
        {"post form",
         {.url = "http://h/login?x=1", .method = HttpMethod::Post, .variables = variables},
         "http://h/login?x=1",
         "token=tok%201&area=2",
         "application/x-www-form-urlencoded"},
        {"post without variables",
         {.url = "http://h/like/", .method = HttpMethod::Post},
         "http://h/like/",
         "",
         "application/x-www-form-urlencoded"},
        {"post raw body",
         {.url = "http://h/upload",
          .method = HttpMethod::Post,
          .variables = {{"token", "t"}},
          .body = HttpRequest::Body{"multipart/form-data; boundary=XyZ",
                                    std::string("--XyZ\r\n\0\xff\r\n--XyZ--\r\n", 20)}},
         "http://h/upload?token=t",
         std::string("--XyZ\r\n\0\xff\r\n--XyZ--\r\n", 20),
         "multipart/form-data; boundary=XyZ"},
    };
    for (const Case& c : cases) {
        fake.clearRequests();
        auto loader = HttpLoader::create(client);
        loader->load(c.request);
        ASSERT_EQ(fake.requests().size(), 1u) << c.name;
        const HttpExchange& sent = fake.requests()[0];
        EXPECT_EQ(sent.method, c.request.method) << c.name;
        EXPECT_EQ(sent.url, c.url) << c.name;
        EXPECT_EQ(sent.body, c.body) << c.name;
        EXPECT_EQ(sent.headers.value("Content-Type"), c.contentType) << c.name;
    }
}

TEST_F(HttpLoaderTest, RequestHeadersPassWithoutLineBreaks) {
    auto loader = HttpLoader::create(client);
    loader->load(
        HttpRequest{.url = "http://h/",
                    .headers = {{"X-Mashape-Key", "key"}, {"X-Bad", "a\r\nInjected: yes"}}});
    const HttpHeaders& sent = fake.requests().at(0).headers;
    EXPECT_EQ(sent.value("x-mashape-key"), "key");
    EXPECT_EQ(sent.value("X-Bad"), "aInjected: yes");
}

TEST_F(HttpLoaderTest, CredentialsGoOnlyToTheirHost) {
    client.setCredentials("API.Example.org", "key", "secret");
    struct Case {
        std::string url;
        bool credentials;
    };
    for (const Case& c : {
             Case{"https://api.example.org/v2/search", true},
             Case{"http://API.EXAMPLE.ORG:8080/x", true},
             Case{"https://example.org/", false},
             Case{"https://api.example.org.evil.test/", false},
             Case{"https://evil.test/?host=api.example.org", false},
             Case{"https://key:secret@other.test/", false},
         }) {
        fake.clearRequests();
        auto loader = get(c.url);
        ASSERT_EQ(fake.requests().size(), 1u);
        EXPECT_EQ(fake.requests()[0].credentials.has_value(), c.credentials) << c.url;
        if (c.credentials) {
            EXPECT_EQ(fake.requests()[0].credentials->user, "key");
            EXPECT_EQ(fake.requests()[0].credentials->password, "secret");
        }
    }
    client.removeCredentials("api.example.org");
    fake.clearRequests();
    auto loader = get("https://api.example.org/v2/search");
    EXPECT_FALSE(fake.requests().at(0).credentials);
}

TEST_F(HttpLoaderTest, SettingsTravelWithEveryExchange) {
    HttpSettings settings;
    settings.connectTimeoutMs = 1234;
    settings.maxResponseBytes = 99;
    settings.caFile = "/etc/private-ca.pem";
    client.setSettings(settings);
    auto loader = get("https://h/");
    EXPECT_EQ(fake.requests().at(0).settings, settings);
}

TEST_F(HttpLoaderTest, NoLogLineHoldsATokenOrAPassword) {
    std::vector<std::string> lines;
    client.setLogHook([&](const std::string& line) { lines.push_back(line); });
    fake.on("http://h/", FakeHttpResponse::answer(200, "ok"));
    fake.on("http://h/fail", FakeHttpResponse::failure(HttpErrorKind::Io, "lost tok-secret42"));
    const std::string token = "tok-secret42";

    std::vector<std::shared_ptr<HttpLoader>> loaders;
    const std::vector<HttpRequest> requests = {
        {.url = "http://h/list/?page=1&", .variables = {{"token", token}}},
        {.url = "http://h/login",
         .method = HttpMethod::Post,
         .variables = {{"email", "ann@example.org"}, {"password", "gallery42"}}},
        {.url = "http://h/like/", .method = HttpMethod::Post, .variables = {{"token", token}}},
        {.url = "http://h/maps/" + token + "/", .secrets = {token}},
        {.url = "http://h/fail/" + token, .secrets = {token}},
        {.url = "http://h/upload",
         .method = HttpMethod::Post,
         .body = HttpRequest::Body{"multipart/form-data; boundary=b", "token=" + token}},
        {.url = "http://h/closed?token=" + token},
    };
    for (const HttpRequest& request : requests) {
        auto loader = HttpLoader::create(client);
        loader->load(request);
        loaders.push_back(loader);
    }
    loaders.back()->close();
    frames(3);

    ASSERT_GE(lines.size(), 2 * requests.size());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("gallery42"), std::string::npos) << line;
    }
    EXPECT_THAT(lines, ::testing::Contains("GET http://h/list/?page=1&token=***"));
    EXPECT_THAT(lines, ::testing::Contains(
                           "POST http://h/login form email=ann%40example.org&password=***"));
    EXPECT_THAT(lines, ::testing::Contains("200 GET http://h/maps/***/ 2 bytes"));
    EXPECT_THAT(lines, ::testing::Contains("io-error GET http://h/fail/***: lost ***"));
    EXPECT_THAT(lines, ::testing::Contains(
                           "POST http://h/upload body 18 bytes multipart/form-data; boundary=b"));
    EXPECT_THAT(lines, ::testing::Contains("closed GET http://h/closed?token=***"));
}

TEST_F(HttpLoaderTest, ALoaderOutlivingItsClientEndsQuietly) {
    auto shortLived = std::make_unique<HttpClient>(loop());
    shortLived->setTransport(&fake);
    fake.on("http://h/", FakeHttpResponse::answer(200, "x"));
    auto loader = HttpLoader::create(*shortLived);
    HttpRecorder recorder(*loader);
    loader->load(HttpRequest{.url = "http://h/"});
    shortLived.reset();
    EXPECT_EQ(loader->state(), HttpLoader::State::Closed);
    EXPECT_EQ(fake.activeCount(), 0u);
    loader->load(HttpRequest{.url = "http://h/"});
    frames(3);
    EXPECT_TRUE(recorder.lines.empty());
    EXPECT_EQ(loader->state(), HttpLoader::State::Closed);
}

TEST_F(HttpLoaderTest, SwitchingTransportsEndsRunningRequestsQuietly) {
    fake.on("http://h/", FakeHttpResponse::hang());
    auto loader = get("http://h/");
    HttpRecorder recorder(*loader);
    FakeHttpTransport other;
    other.on("http://h/", FakeHttpResponse::answer(200, "other"));
    client.setTransport(&other);
    frames(2);
    EXPECT_TRUE(recorder.lines.empty());
    EXPECT_EQ(loader->state(), HttpLoader::State::Closed);
    EXPECT_EQ(fake.activeCount(), 0u);
    loader->load(HttpRequest{.url = "http://h/"});
    frames(1);
    EXPECT_EQ(recorder.lines.back(), "complete other");
    client.setTransport(&fake);
}

TEST_F(HttpLoaderTest, RoutesMatchTheLongestPrefixAndRetireAfterTheirCount) {
    fake.on("http://h/api/", FakeHttpResponse::answer(200, "general"));
    fake.on("http://h/api/exhibits/", FakeHttpResponse::answer(200, "exhibits"));
    fake.on("http://h/api/exhibits/", FakeHttpResponse::failure(HttpErrorKind::Io, "drop"), 2);
    fake.on(HttpMethod::Post, "http://h/api/", FakeHttpResponse::answer(200, "posted"));
    std::vector<std::string> results;
    for (const HttpRequest& request : std::vector<HttpRequest>{
             {.url = "http://h/api/exhibits/1"},
             {.url = "http://h/api/exhibits/1"},
             {.url = "http://h/api/exhibits/1"},
             {.url = "http://h/api/artists/1"},
             {.url = "http://h/api/artists/1", .method = HttpMethod::Post},
             {.url = "http://h/other"},
         }) {
        auto loader = HttpLoader::create(client);
        HttpRecorder recorder(*loader);
        loader->load(request);
        frames(1);
        results.push_back(recorder.lines.back());
    }
    EXPECT_EQ(results, (Lines{"io-error drop", "io-error drop", "complete exhibits",
                              "complete general", "complete posted", "complete "}));
}
