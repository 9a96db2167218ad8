/*
 * Sends requests through HttpClient to real servers on the local machine and compares the events a
 * loader reports, written as text lines by an HttpRecorder, with what each server did. A request
 * is loaded first, then the frame loop is pumped until its recorder has ended or the awaited state
 * is reached. Server handlers run on other threads: they record requests and hold or break
 * answers, and the test releases them or waits for what they saw. The frame loop belongs to the
 * whole process, so the fixture resets it before and after each test.
 */
#include "platform/net/CurlHttpTransport.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>

#include "platform/data/JsonValue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpLoader.h"
#include "platform/time/FrameLoop.h"
#include "tests/platform/net/HttpRecorder.h"
#include "tests/platform/net/LoopbackServer.h"

using namespace platform;
using platform::testing::DroppingServer;
using platform::testing::HttpRecorder;
using platform::testing::LoopbackServer;
using platform::testing::PostDroppingServer;
using platform::testing::SeenRequest;
using Lines = std::vector<std::string>;

namespace {

// The real client on libcurl against servers on 127.0.0.1. The loop runs on the real clock;
// waits are bounded by a frame count that only guards against a hang, never measures time.
class CurlHttpTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop().reset();
        loop().setClock(nullptr);
        // Routes are registered before the server starts to listen, so no request can meet a
        // half-filled table.
        addRoutes();
        server.start();
    }
    void TearDown() override {
        server.stop();
        loop().reset();
    }
    static FrameLoop& loop() { return FrameLoop::instance(); }

    // done() is asked before each frame and once more for the result, so it must have no side
    // effects. With 1 ms of sleep per frame the default 20000 allows at least 20 seconds, and
    // false means that the limit ran out.
    template <typename Done>
    bool pumpUntil(Done done, int frames = 20000) {
        for (int i = 0; i < frames && !done(); ++i) {
            loop().frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // The condition never holds, so exactly this many frames run. Used to give unwanted late
    // reports time to show up.
    void pumpFrames(int frames) {
        pumpUntil([] { return false; }, frames);
    }

    // recorder is built on *loader, and members are destroyed in reverse order, so it goes first;
    // keep loader declared above it.
    struct Run {
        std::shared_ptr<HttpLoader> loader;
        std::unique_ptr<HttpRecorder> recorder;
    };
    Run run(const HttpRequest& request) {
        Run result{HttpLoader::create(client), nullptr};
        result.recorder = std::make_unique<HttpRecorder>(*result.loader);
        result.loader->load(request);
        EXPECT_TRUE(pumpUntil([&] { return result.recorder->ended(); })) << request.url;
        return result;
    }
    Lines linesOf(const HttpRequest& request) { return run(request).recorder->lines; }

    void addRoutes();

    LoopbackServer server;
    HttpClient client{loop()};
    std::atomic<bool> clientGone{false};
};

void CurlHttpTransportTest::addRoutes() {
    // Answers with the n it was given, which lets a test match answers to requests. X-Multi goes
    // out twice, since set_header adds a header and does not replace one.
    auto echo = [this](const httplib::Request& request, httplib::Response& response) {
        server.record(request);
        response.set_header("application-version", "1.0.9");
        response.set_header("X-Multi", "one");
        response.set_header("X-Multi", "two");
        response.set_content("n=" + request.get_param_value("n"), "text/plain");
    };
    server.http->Get("/echo", echo);
    server.http->Post("/echo", echo);
    server.http->Delete("/echo", echo);
    server.http->Get("/status/500", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content(R"({"code":500,"message":"Server error."})", "application/json");
    });
    server.http->Get("/notjson", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body>Bad Gateway</body></html>", "text/html");
    });
    server.http->Get(
        R"(/sized/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "text/plain");
        });
    server.http->Get(
        R"(/unsized/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const std::size_t size = std::stoul(request.matches[1]);
            // Chunked, so no length is announced and the client learns the size only as data comes
            // in. For 5000 the provider is called with offsets 0, 512 and so on: nine full pieces
            // make 4608, the tenth brings the last 392, and done() ends the body.
            response.set_chunked_content_provider(
                "text/plain", [size](std::size_t offset, httplib::DataSink& sink) {
                    const std::string part(std::min<std::size_t>(size - offset, 512), 'y');
                    if (!part.empty()) sink.write(part.data(), part.size());
                    if (offset + part.size() >= size) sink.done();
                    return true;
                });
        });
    server.http->Get("/held", [this](const httplib::Request&, httplib::Response& response) {
        // The status and headers go out before the provider is called, so the client has them
        // while the body waits for the release.
        response.set_chunked_content_provider("text/plain",
                                              [this](std::size_t, httplib::DataSink& sink) {
                                                  server.waitForRelease();
                                                  sink.write("body", 4);
                                                  sink.done();
                                                  return true;
                                              });
    });
    server.http->Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "text/plain", [this](std::size_t, httplib::DataSink& sink) {
                // Writes until the client goes away; the test then knows it is gone.
                for (int i = 0; i < 20000; ++i) {
                    // A failed write is how the server finds out that the client has closed.
                    // Without one, the loop ends after 20000 rounds of 2 ms, about 40 seconds.
                    if (!sink.write("more", 4)) {
                        clientGone = true;
                        return false;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                sink.done();
                return true;
            });
    });
    server.http->Get("/cut", [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(100, "text/plain",
                                      [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          sink.write("0123456789", 10);
                                          return false;  // the connection closes with 90 bytes owed
                                      });
    });
    server.http->Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
        // Waits before anything is answered, so the client gets not even a status, unlike /held,
        // which stops after the headers.
        server.waitForRelease();
        response.set_content("late", "text/plain");
    });
    // /chain/5 leads to 4, 3, 2, 1 and 0: the number is the count of redirects before the answer
    // "end".
    server.http->Get(R"(/chain/(\d+))",
                     [](const httplib::Request& request, httplib::Response& response) {
                         const int left = std::stoi(request.matches[1]);
                         if (left == 0) {
                             response.set_content("end", "text/plain");
                         } else {
                             response.set_redirect("/chain/" + std::to_string(left - 1));
                         }
                     });
    server.http->Get("/to-ftp", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("ftp://127.0.0.1/file");
    });
}

// Base64, three bytes at a time into a 24-bit group, from which four 6-bit indexes are cut. When
// left is 1 or 2, left + 1 characters carry data and the others become =. A text of 14 bytes makes
// four full groups and a rest of 2 bytes, which gives three characters and one =.
std::string basic(const std::string& user, const std::string& password) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string text = user + ":" + password;
    std::string encoded;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        const std::size_t left = text.size() - i;
        // The cast to std::uint8_t comes first because char may be signed, and a byte above 0x7F
        // would spread its sign over the group.
        std::uint32_t group = std::uint8_t(text[i]) << 16;
        if (left > 1) group |= std::uint8_t(text[i + 1]) << 8;
        if (left > 2) group |= std::uint8_t(text[i + 2]);
        for (std::size_t k = 0; k < 4; ++k)
            encoded += k <= left ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return "Basic " + encoded;
}

}  // namespace

TEST_F(CurlHttpTransportTest, StatusAndHeadersArriveBeforeTheBody) {
    auto loader = HttpLoader::create(client);
    HttpRecorder recorder(*loader);
    HttpHeaders headers;
    loader->onStatus([&](const HttpStatusEvent& e) { headers = e.headers(); });
    loader->load(HttpRequest{.url = server.url("/held")});

    ASSERT_TRUE(pumpUntil([&] { return !recorder.lines.empty(); }));
    // 50 more frames with the body still held: a report that came too early would show in the next
    // comparison.
    pumpFrames(50);
    EXPECT_EQ(recorder.lines, (Lines{"status 200"})) << "the body is still held by the server";
    EXPECT_EQ(headers.value("content-type"), "text/plain");
    EXPECT_EQ(headers.value("Transfer-Encoding"), "chunked");

    server.release();
    ASSERT_TRUE(pumpUntil([&] { return recorder.ended(); }));
    // 4 bytes came, and the total is 0 because a chunked answer announces no length.
    EXPECT_EQ(recorder.lines, (Lines{"status 200", "progress 4/0", "complete body"}));
}

TEST_F(CurlHttpTransportTest, ResponseHeadersKeepRepeatsAndOrder) {
    Run result = run(HttpRequest{.url = server.url("/echo?n=1")});
    const HttpHeaders& headers = result.loader->responseHeaders();
    EXPECT_EQ(headers.value("Application-Version"), "1.0.9");
    std::vector<std::string> multi;
    // value() gives one string per name, so the repeats can only be seen by walking the entries.
    // sameName ignores case, as the server wrote X-Multi.
    for (const auto& [name, value] : headers.entries())
        if (HttpHeaders::sameName(name, "x-multi")) multi.push_back(value);
    EXPECT_EQ(multi, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(result.recorder->lines.back(), "complete n=1");
}

TEST_F(CurlHttpTransportTest, QueryFormAndRawBodiesArriveByteExact) {
    const UrlVariables variables{{"token", "tok 1/ü"}, {"q", "a&b=c"}};
    // The length is passed because the data holds a zero byte, where a string made from the bare
    // literal would end. It also holds dashes and line breaks, which must not be taken for the
    // boundary XyZ.
    const std::string binary("\x89PNG\r\n\0\xff\xd8--not-a-boundary\r\n", 28);
    const std::string multipart =
        "--XyZ\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n"
        "tok-1\r\n--XyZ\r\nContent-Disposition: form-data; "
        "name=\"avatar\"; filename=\"cam-img-2025-5-3-9-7-1.jpg\"\r\n"
        "Content-Type: image/jpeg\r\n\r\n" +
        binary + "\r\n--XyZ--\r\n";
    // GET and DELETE put the variables in the query, POST puts them in a form body. This URL
    // already ends in &, so they are appended directly; for the DELETE a ? is added. In both
    // places a blank becomes %20, / becomes %2F, and ü its two UTF-8 bytes %C3%BC.
    linesOf({.url = server.url("/echo?page=1&"), .variables = variables});
    linesOf({.url = server.url("/echo"), .method = HttpMethod::Post, .variables = variables});
    linesOf({.url = server.url("/echo"), .method = HttpMethod::Post});
    linesOf({.url = server.url("/echo"), .method = HttpMethod::Delete, .variables = variables});
    linesOf({.url = server.url("/echo"),
             .method = HttpMethod::Post,
             .body = HttpRequest::Body{"application/octet-stream", binary}});
    linesOf({.url = server.url("/echo"),
             .method = HttpMethod::Post,
             .body = HttpRequest::Body{"multipart/form-data; boundary=XyZ", multipart},
             .headers = {{"X-Mashape-Key", "k-1"}}});

    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/echo?page=1&token=tok%201%2F%C3%BC&q=a%26b%3Dc");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].target, "/echo");
    EXPECT_EQ(seen[1].body, "token=tok%201%2F%C3%BC&q=a%26b%3Dc");
    EXPECT_EQ(seen[1].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[2].body, "");
    // An empty POST has to say that its length is 0. The count() check keeps the end of the map
    // from being dereferenced when the header is absent.
    EXPECT_EQ(seen[2].headers.count("Content-Length")
                  ? seen[2].headers.find("Content-Length")->second
                  : "",
              "0");
    EXPECT_EQ(seen[3].method, "DELETE");
    EXPECT_EQ(seen[3].target, "/echo?token=tok%201%2F%C3%BC&q=a%26b%3Dc");
    EXPECT_EQ(seen[4].body, binary);
    EXPECT_EQ(seen[4].contentType, "application/octet-stream");

    const SeenRequest& upload = seen[5];
    EXPECT_EQ(upload.headers.find("X-Mashape-Key")->second, "k-1");
    ASSERT_EQ(upload.files.count("avatar"), 1u);
    const httplib::MultipartFormData& avatar = upload.files.find("avatar")->second;
    EXPECT_EQ(avatar.content, binary);
    EXPECT_EQ(avatar.filename, "cam-img-2025-5-3-9-7-1.jpg");
    EXPECT_EQ(avatar.content_type, "image/jpeg");
    ASSERT_EQ(upload.files.count("token"), 1u);
    EXPECT_EQ(upload.files.find("token")->second.content, "tok-1");
}

TEST_F(CurlHttpTransportTest, EachEndingFollowsTheContract) {
    DroppingServer dropping;
    HttpSettings settings;
    settings.maxResponseBytes = 1000;
    settings.totalTimeoutMs = 300;
    client.setSettings(settings);
    // A complete answer is compared line by line. Before a failure only the statuses are
    // compared: how many progress reports come first depends on how the bytes were cut.
    struct Case {
        const char* name;
        std::string url;
        Lines expected;
        std::string errorPart = "";
    };
    const std::string dropped = "http://127.0.0.1:" + std::to_string(dropping.port) + "/x";
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(DroppingServer::closedPort()) + "/x";
    // An HTTP error status is still a complete answer. The cap is inclusive: 1000 bytes pass. At
    // 1001 the announced length is enough to refuse before any status is reported, while the
    // chunked 5000 fails only after status 200. Five redirects are followed and the sixth is
    // refused. A refused connection and a redirect to another scheme are a network-error, the
    // other failures here an io-error.
    const std::vector<Case> cases = {
        {"server error completes",
         server.url("/status/500"),
         {"status 500", "progress 38/38", R"(complete {"code":500,"message":"Server error."})"}},
        {"non-JSON completes",
         server.url("/notjson"),
         {"status 200", "progress 37/37", "complete <html><body>Bad Gateway</body></html>"}},
        {"exactly the cap completes",
         server.url("/sized/1000"),
         {"status 200", "progress 1000/1000", "complete " + std::string(1000, 'x')}},
        {"announced over the cap",
         server.url("/sized/1001"),
         {"io-error"},
         "larger than 1000 bytes"},
        {"unannounced over the cap",
         server.url("/unsized/5000"),
         {"status 200", "io-error"},
         "larger than 1000 bytes"},
        {"dropped before the status", dropped, {"io-error"}},
        {"dropped after the headers", server.url("/cut"), {"status 200", "io-error"}},
        {"time-out", server.url("/hang"), {"io-error"}, "timed out"},
        {"refused connection", refused, {"network-error"}},
        {"redirect to another scheme", server.url("/to-ftp"), {"network-error"}},
        {"five redirects", server.url("/chain/5"), {"status 200", "progress 3/3", "complete end"}},
        {"six redirects", server.url("/chain/6"), {"io-error"}, "redirects"},
    };
    for (const Case& c : cases) {
        Lines lines = linesOf({.url = c.url});
        ASSERT_FALSE(lines.empty()) << c.name;
        if (lines.back().starts_with("complete")) {
            EXPECT_EQ(lines, c.expected) << c.name;
            continue;
        }
        const std::string failure = lines.back();
        EXPECT_NE(failure.find(c.errorPart), std::string::npos) << c.name << ": " << failure;
        std::erase_if(lines, [](const std::string& line) { return line.starts_with("progress"); });
        // Cuts the line at its first blank, so that only the kind, such as io-error, is compared
        // with the row.
        lines.back() = failure.substr(0, failure.find(' '));
        EXPECT_EQ(lines, c.expected) << c.name << ": " << failure;
    }
}

TEST_F(CurlHttpTransportTest, APostDroppedOnAReusedConnectionFailsAndIsSentOnce) {
    PostDroppingServer dropping;
    // The GET leaves an open connection behind for the POST to find.
    EXPECT_EQ(linesOf({.url = dropping.url("/first")}).back(), "complete ok");
    // A client may repeat a request on a fresh connection when a kept one closes without an
    // answer. For a POST that could carry out the same action twice, so the failure has to be
    // reported and the server must have counted one.
    Lines lines = linesOf({.url = dropping.url("/answers"), .method = HttpMethod::Post});
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("io-error")) << lines.back();
    EXPECT_EQ(dropping.posts.load(), 1) << "the POST was sent again";
}

TEST_F(CurlHttpTransportTest, ANonJsonAnswerIsAFailedParseForTheReader) {
    Run result = run(HttpRequest{.url = server.url("/notjson")});
    EXPECT_EQ(result.loader->status(), 200);
    EXPECT_FALSE(JsonValue::parse(result.loader->text()));
}

TEST_F(CurlHttpTransportTest, ClosingInTheMiddleOfTheBodyReportsNothingMore) {
    auto loader = HttpLoader::create(client);
    HttpRecorder recorder(*loader);
    // A shared pointer in the callback would be stored in the loader itself and keep it alive.
    HttpLoader* raw = loader.get();
    loader->onProgress([raw](const HttpProgressEvent&) { raw->close(); });
    loader->load(HttpRequest{.url = server.url("/trickle")});
    ASSERT_TRUE(pumpUntil([&] { return recorder.lines.size() >= 2; }));
    const Lines atClose = recorder.lines;
    // The server notices at its next failing write, which proves that the connection was really
    // closed and its data not merely ignored.
    ASSERT_TRUE(pumpUntil([&] { return clientGone.load(); })) << "the connection stays open";
    pumpFrames(20);
    EXPECT_EQ(recorder.lines, atClose);
    EXPECT_EQ(atClose.front(), "status 200");
    EXPECT_EQ(loader->state(), HttpLoader::State::Closed);
    EXPECT_EQ(client.activeCount(), 0u);
    EXPECT_EQ(client.transport().activeCount(), 0u);
}

TEST_F(CurlHttpTransportTest, ManyRequestsRunAtOnce) {
    std::vector<Run> runs;
    for (int i = 0; i < 12; ++i) {
        Run one{HttpLoader::create(client), nullptr};
        one.recorder = std::make_unique<HttpRecorder>(*one.loader);
        one.loader->load(
            HttpRequest{.url = server.url("/echo"), .variables = {{"n", std::to_string(i)}}});
        runs.push_back(std::move(one));
    }
    // No frame has been pumped since the loads, so all twelve are still counted as running.
    EXPECT_EQ(client.transport().activeCount(), 12u);
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(runs.begin(), runs.end(),
                           [](const Run& r) { return r.recorder->ended(); });
    }));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(runs[i].loader->text(), "n=" + std::to_string(i));
    EXPECT_EQ(client.transport().activeCount(), 0u);
}

TEST_F(CurlHttpTransportTest, BasicCredentialsGoToTheirHostOnly) {
    LoopbackServer other;
    other.http->Get("/echo", [&](const httplib::Request& request, httplib::Response& response) {
        other.record(request);
        response.set_content("other", "text/plain");
    });
    other.start();
    // Credentials are bound to a host name without a port. Both servers are on this machine, so
    // the second is addressed as localhost to count as another host.
    const std::string elsewhere = other.url("/echo", "localhost");
    server.http->Get("/away", [&](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(elsewhere);
    });
    server.http->Get("/home", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/echo");
    });
    client.setCredentials("127.0.0.1", "key-1", "secret-1");

    linesOf({.url = server.url("/echo")});
    linesOf({.url = server.url("/home")});
    Lines away = linesOf({.url = server.url("/away")});
    linesOf({.url = elsewhere});

    const auto seenHere = server.seen();
    // /home and /away record nothing, so the two requests here are the direct /echo and the one
    // reached from /home, where the redirect stays on the host and keeps the credentials.
    ASSERT_EQ(seenHere.size(), 2u);
    EXPECT_EQ(seenHere[0].authorization, basic("key-1", "secret-1"));
    EXPECT_EQ(seenHere[1].authorization, basic("key-1", "secret-1"));
    EXPECT_EQ(away.back(), "complete other");
    const auto seenThere = other.seen();
    ASSERT_EQ(seenThere.size(), 2u);
    EXPECT_EQ(seenThere[0].authorization, "") << "after a redirect to another host";
    EXPECT_EQ(seenThere[1].authorization, "") << "asked directly";
}

TEST_F(CurlHttpTransportTest, NoLogLineHoldsAToken) {
    const std::string token = "tok-abcdefghijklmnopqrstuvwx";
    std::vector<std::string> lines;
    client.setLogHook([&](const std::string& line) { lines.push_back(line); });
    client.setCredentials("127.0.0.1", "user", "pass-word-1");
    linesOf({.url = server.url("/echo?page=1&"), .variables = {{"token", token}}});
    linesOf(
        {.url = server.url("/echo"), .method = HttpMethod::Post, .variables = {{"token", token}}});
    // Here the token is part of the path, where no variable name marks it; secrets tells the
    // client what to mask.
    linesOf({.url = server.url("/echo/" + token + "/"), .secrets = {token}});
    linesOf(
        {.url = "http://127.0.0.1:" + std::to_string(DroppingServer::closedPort()) + "/" + token,
         .secrets = {token}});
    // Two lines for each of the four requests, the failed connection included. Checking the count
    // keeps the loop below from passing on an empty list.
    ASSERT_EQ(lines.size(), 8u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("pass-word-1"), std::string::npos) << line;
    }
    const auto seen = server.seen();
    // Only the first two requests reach the recording /echo handler: the third has no route, and
    // the fourth meets a closed port.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].target.find(token), std::string::npos) << "the wire still carries it";
}

TEST_F(CurlHttpTransportTest, CertificatesAreVerifiedAndAnAddedAuthorityIsTrusted) {
    const std::string folder =
        std::string(EASELRY_BINARY_DIR) + "/net-test-tls-" + std::to_string(::getpid());
    const std::string certificate = folder + "/server.pem";
    const std::string key = folder + "/server.key";
    const std::string command = "mkdir -p '" + folder +
                                "' && openssl req -x509 -newkey ec -pkeyopt "
                                "ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                key + "' -out '" + certificate + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "no openssl command to make a certificate";
    LoopbackServer secure(certificate, key);
    secure.http->Get("/echo", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    secure.start();

    Lines untrusted = linesOf({.url = secure.url("/echo")});
    ASSERT_EQ(untrusted.size(), 1u);
    EXPECT_TRUE(untrusted[0].starts_with("security-error")) << untrusted[0];

    HttpSettings settings;
    // A self-signed certificate is its own authority, so naming it here lets the same server pass
    // the check it failed above.
    settings.caFile = certificate;
    client.setSettings(settings);
    EXPECT_EQ(linesOf({.url = secure.url("/echo")}).back(), "complete secret");
    Lines wrongName = linesOf({.url = secure.url("/echo", "localhost")});
    EXPECT_TRUE(wrongName.back().starts_with("security-error")) << "the name must match too";
    std::filesystem::remove_all(folder);
}
