/*
 * Sends the demo server oversized, malformed and oddly framed requests and checks that each
 * refusal has its expected status and that good requests still work afterwards. Most tests go
 * through the fixture's HTTP client. Those that depend on the exact bytes sent build the request
 * text themselves and pass it to a RawExchange, and two start the server as a separate program and
 * read its exit status and output. The email and JSON depth rules are also tested by direct calls,
 * with no server between. The fixture's server is shared state, so some tests compare it before
 * and after, or reset it.
 */
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "demo/src/AccountRoutes.h"
#include "demo/src/JsonBody.h"
#include "demo/src/RequestChecks.h"
#include "tests/demo/DemoTest.h"
#include "tests/demo/RawExchange.h"

namespace demo::testing {
namespace {

class HardeningTest : public DemoTest {
protected:
    httplib::Result postMultipart(const std::string& target,
                                  const httplib::MultipartFormDataItems& items) {
        // An item is name, content, file name and content type. Text fields leave the last two
        // empty, and a file part fills them in.
        return client_->Post(target, items);
    }
    httplib::Result postForm(const std::string& target, const std::string& body) {
        return client_->Post(target, body, "application/x-www-form-urlencoded");
    }
};

// A depth of 3 gives "[[[]]]" and 0 gives an empty string. The depth must not be negative, because
// the cast would turn it into an enormous length and the string constructor would throw.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// The program's exit status and what it printed, both streams together.
std::pair<int, std::string> runServerProgram(const std::string& arguments) {
    // A server that wrongly starts would serve for ever: it gets ten seconds.
    std::string command =
        "timeout 10 " + std::string(EASELRY_DEMO_SERVER) + " " + arguments + " 2>&1";
    // The command goes through a shell, which splits the arguments at spaces, so callers pass them
    // as they would be typed.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    char buffer[512];
    // Reading goes on until fread returns 0 at the end of the output. Closing the pipe earlier
    // could cut the program off in the middle of its output.
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    // pclose gives a wait status, not an exit code, so it has to be unpacked. A run ended by a
    // signal comes back as -1. One stopped by the ten second limit comes back as 124, the exit
    // code of timeout itself, so it can't pass for the 0 or 1 that the tests expect.
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(HardeningEmail, AddressesAreCheckedInOnePass) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    // The 60000 letter address is expected to be valid: this check judges only the form of an
    // address, and length is limited elsewhere, as the next test shows.
    const std::vector<Case> cases{
        {"plain", "ann@example.org", true},
        {"subdomain", "a.b@mail.example.org", true},
        {"no_at", "ann.example.org", false},
        {"two_ats", "ann@x@example.org", false},
        {"empty_name", "@example.org", false},
        {"no_dot_in_domain", "ann@example", false},
        {"dot_ends_domain", "ann@example.", false},
        {"dot_starts_domain", "ann@.org", false},
        {"space", "ann lee@example.org", false},
        {"tab", "ann@exam\tple.org", false},
        {"sixty_kilobytes", std::string(60000, 'a') + "@example.org", true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(AccountRoutes::isEmailAddress(test.text), test.valid) << test.name;
}

// Three limits meet here. A text field over the cap gets 422 with the field named under "errors",
// an urlencoded body over the library's own limit gets 413 before its fields matter, and a field
// exactly at the cap passes.
TEST_F(HardeningTest, LongTextFieldsAreRefusedInEitherFormOfForm) {
    const std::string huge = std::string(60000, 'a') + "@example.org";
    // This is six characters over the cap, the length of "@x.org". It is still short enough to fit
    // in an urlencoded body, so the field check answers and not the body limit.
    const std::string overCap = std::string(RequestChecks::kMaximumTextCharacters, 'a') + "@x.org";
    for (const char* target : {"/api/login/", "/api/register/", "/api/password/recover/"}) {
        SCOPED_TRACE(target);
        for (const std::string& email : {huge, overCap}) {
            auto multipart = postMultipart(
                target,
                {{"name", "X", "", ""}, {"email", email, "", ""}, {"password", "secret1", "", ""}});
            // A Result is empty when the exchange itself failed, and reading the status would then
            // be invalid, so the test stops here in that case.
            ASSERT_TRUE(multipart);
            EXPECT_EQ(multipart->status, 422);
            EXPECT_TRUE(json(multipart)["errors"].contains("email"));
        }
        auto urlencoded =
            post(target, {{"name", "X"}, {"email", overCap}, {"password", "secret1"}});
        ASSERT_TRUE(urlencoded);
        EXPECT_EQ(urlencoded->status, 422);
        EXPECT_TRUE(json(urlencoded)["errors"].contains("email"));
        // Beyond its own cap on urlencoded bodies the HTTP library refuses the whole body.
        auto whole = post(target, {{"name", "X"}, {"email", huge}, {"password", "secret1"}});
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->status, 413);
        EXPECT_EQ(json(whole)["message"], "The request is too large.");
    }
    // At the cap the field is read and checked as usual.
    std::string atCap(RequestChecks::kMaximumTextCharacters - 12, 'a');
    auto accepted = post("/api/password/recover/", {{"email", atCap + "@example.org"}});
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
    // Ann can still get a token, so the refused logins and registrations have not locked her out.
    EXPECT_FALSE(annToken().empty());
}

TEST_F(HardeningTest, BinaryPartsStayOutsideTheTextChecks) {
    std::ifstream file(sourcePath("demo/photos/artwork-501.jpg"), std::ios::binary);
    // Stream buffer iterators copy the bytes as they are, without skipping white space. The extra
    // parentheses around the first argument keep the line from being parsed as a function
    // declaration.
    std::string photo((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The photo has to be larger than the text cap, or its acceptance would prove nothing. This
    // also stops the test if the file could not be read, since the string is then empty.
    ASSERT_GT(photo.size(), RequestChecks::kMaximumTextCharacters);
    std::string ann = annToken();
    auto result = postMultipart(
        "/api/me/avatar/",
        {{"token", ann, "", ""}, {"avatar", photo, "cam-img-2025-5-1-12-0-0.jpg", "image/jpeg"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
}

// Both far too deep bodies and the exact limit are tried. The answer has to be a plain 400, and
// the server has to go on answering the requests that follow.
TEST_F(HardeningTest, DeeplyNestedJsonIsRefusedByTheControlInterface) {
    for (const char* target : {"/__demo/inject", "/__demo/search-queue", "/__demo/state"}) {
        auto result = client_->Post(target, nested(10000), "application/json");
        ASSERT_TRUE(result) << target;
        EXPECT_EQ(result->status, 400) << target;
    }
    // The outer object and the "answers" list are two levels by themselves, so the brackets add
    // depth - 2 more. deep(128) is 1 + 1 + 126 levels and is accepted, while deep(129) is one too
    // many.
    auto deep = [](int depth) { return "{\"answers\":[" + nested(depth - 2) + "]}"; };
    EXPECT_EQ(client_->Post("/__demo/search-queue", deep(128), "application/json")->status, 200);
    EXPECT_EQ(client_->Post("/__demo/search-queue", deep(129), "application/json")->status, 400);
    // The body of depth 128 was accepted by the search queue, so the demo is reset before the test
    // ends.
    EXPECT_EQ(client_->Post("/__demo/reset")->status, 200);
}

TEST(HardeningJson, DepthIsCountedFromTheOutermostValue) {
    JsonBody::Problem problem = JsonBody::Problem::None;
    EXPECT_TRUE(JsonBody::parse(nested(JsonBody::kMaximumDepth), &problem));
    // One level beyond the maximum has to be reported as TooDeep, while the cut-off text below is
    // NotJson. The problem is read only after a parse that failed.
    EXPECT_FALSE(JsonBody::parse(nested(JsonBody::kMaximumDepth + 1), &problem));
    EXPECT_EQ(problem, JsonBody::Problem::TooDeep);
    EXPECT_FALSE(JsonBody::parse("{\"a\":", &problem));
    EXPECT_EQ(problem, JsonBody::Problem::NotJson);
    EXPECT_TRUE(JsonBody::parse("\"[[[[\"", &problem));  // brackets in a string nest nothing
}

TEST_F(HardeningTest, TextThatIsNotUtf8IsRefusedAndChangesNothing) {
    std::string ann = annToken();
    // The user's maps and notes are copied before the bad requests and compared afterwards, which
    // shows that the refused posts stored nothing.
    Json mapsBefore = userState(42)["maps"];
    Json notesBefore = userState(42)["notes"];
    struct Case {
        const char* name;
        bool isPost;
        std::string target;
        std::string body;
    };
    // The byte FF occurs nowhere in UTF-8. C3 opens a two byte character but 28 can't continue
    // one, and E9 opens a three byte character that is cut short by the end of the text. The rows
    // place such bytes in the path, the query and form bodies.
    const std::vector<Case> cases{
        {"path", false, "/api/me/notes/%FF/?page=1&token=" + ann, ""},
        {"query", false, "/api/me/notes/?page=1&q=%C3%28&token=" + ann, ""},
        {"note", true, "/api/artworks/505/notes/", "token=" + ann + "&note=caf%E9"},
        {"map_title", true, "/api/me/maps/", "token=" + ann + "&title=Weekend%FF"},
    };
    for (const Case& test : cases) {
        auto result = test.isPost ? postForm(test.target, test.body) : get(test.target);
        ASSERT_TRUE(result) << test.name;
        EXPECT_EQ(result->status, 422) << test.name << " " << result->body;
    }
    EXPECT_EQ(userState(42)["maps"], mapsBefore);
    EXPECT_EQ(userState(42)["notes"], notesBefore);
    // The same two lists are read with clean parameters, so that the 422 answers above are down to
    // the bytes and not to the token or the routes.
    EXPECT_EQ(get("/api/me/notes/?page=1&token=" + ann)->status, 200);
    EXPECT_EQ(get("/api/me/maps/?page=1&token=" + ann)->status, 200);

    auto log = get("/__demo/log");
    ASSERT_TRUE(log);
    ASSERT_EQ(log->status, 200);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. The refused title is still
    // logged, with its bad byte replaced, so the log itself stays valid text.
    EXPECT_NE(log->body.find("Weekend\xEF\xBF\xBD"), std::string::npos);
}

// The port is taken by the fixture's server. A second one is tried first as an object in this
// process, where start() returns false and error() names the address, then as a program, which has
// to exit with 1 and print the reason.
TEST_F(HardeningTest, ASecondServerOnATakenPortFailsClearly) {
    DemoOptions options;
    options.dataDirectory = dataDirectory();
    options.port = server().port();
    DemoServer second(options);
    EXPECT_FALSE(second.start());
    EXPECT_NE(second.error().find("cannot listen on 127.0.0.1:" + std::to_string(server().port())),
              std::string::npos);

    auto [status, output] = runServerProgram("--port " + std::to_string(server().port()) +
                                             " --data " + dataDirectory());
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("cannot listen"), std::string::npos) << output;
    // The first server still answers every request.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(get("/api/quizzes/")->status, 200);
}

// One row of the body cap tests. The size counts the whole body, including the fixed fields of a
// form, and the last member is the status expected in the reply.
struct BodyCapCase {
    const char* name;
    const char* target;
    const char* contentType;
    std::size_t bytes;
    bool chunked;
    int status;
};

// GoogleTest finds this by argument-dependent lookup and calls it to print a parameter. Without it
// a failure would show the raw bytes of the struct.
void PrintTo(const BodyCapCase& row, std::ostream* out) {
    *out << row.name;
}

// A body as the HTTP library alone would take it: in 64 KB chunks, or with its length.
std::string requestWithBody(const BodyCapCase& row, const std::string& body) {
    // "Connection: close" asks the server to hang up after its reply, which lets a reader that
    // waits for the end of the stream finish.
    std::string text =
        std::string("POST ") + row.target +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: " + row.contentType +
        "\r\n";
    if (!row.chunked)
        return text + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // In place of a total length, each chunk is its size in hexadecimal, a line break, the data
    // and another line break. A body of 60 bytes is one chunk headed "3c", and 9 MB makes 144 full
    // chunks headed "10000".
    text += "Transfer-Encoding: chunked\r\n\r\n";
    constexpr std::size_t kChunk = 64 * 1024;
    for (std::size_t at = 0; at < body.size(); at += kChunk) {
        const std::string piece = body.substr(at, kChunk);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        text += size + piece + "\r\n";
    }
    // A chunk of size zero ends the body. For an empty body the loop adds nothing and this is all
    // that follows the headers.
    return text + "0\r\n\r\n";
}

class HardeningBodyCap : public HardeningTest, public ::testing::WithParamInterface<BodyCapCase> {};

// The 8 MB cap, and 8 KB for an urlencoded form, hold however the body is sent; under them a
// chunked body is read like any other.
TEST_P(HardeningBodyCap, TheCapHoldsForEveryTransferEncoding) {
    const BodyCapCase& row = GetParam();
    std::string body;
    if (std::string(row.contentType) == "application/x-www-form-urlencoded") {
        // These fields are 48 bytes long and log in by themselves, and the note is filled with "n"
        // up to the wanted size: 12 letters for a row of 60 bytes, 8952 for one of 9000.
        body = "email=ann%40example.org&password=gallery42&note=";
        // The sizes are unsigned, so std::min keeps the subtraction from wrapping round to a huge
        // count. A row that asked for fewer than 48 bytes would get the 48 byte body.
        body += std::string(row.bytes - std::min(row.bytes, body.size()), 'n');
    } else {
        body = std::string(row.bytes, 'x');
    }
    RawExchange exchange(server().port());
    exchange.sendRaw(requestWithBody(row, body));
    RawExchange::Reply reply = RawExchange::parse(exchange.readAll());
    EXPECT_EQ(reply.status, row.status) << reply.body;
    if (row.status == 413) {
        EXPECT_EQ(nlohmann::json::parse(reply.body, nullptr, false)["message"],
                  "The request is too large.");
    }
}

constexpr std::size_t kMebibyte = 1024 * 1024;

// The row names become part of the test names, so they have to be unique and made of letters,
// digits and underscores. The 200 of the first row shows that the login fields were read out of a
// chunked body. The large bodies carry no token and still get 413, so their size is what decides.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HardeningBodyCap,
    ::testing::Values(BodyCapCase{"chunked_form_is_read", "/api/login/",
                                  "application/x-www-form-urlencoded", 60, true, 200},
                      BodyCapCase{"chunked_form_over_8_kb", "/api/login/",
                                  "application/x-www-form-urlencoded", 9000, true, 413},
                      BodyCapCase{"chunked_body_over_8_mb", "/api/exhibits/101/like/",
                                  "application/octet-stream", 9 * kMebibyte, true, 413},
                      BodyCapCase{"body_of_length_over_8_mb", "/api/exhibits/101/like/",
                                  "application/octet-stream", 9 * kMebibyte, false, 413}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HardeningTest, AChunkedMultipartBodyKeepsItsParts) {
    // Inside the body each delimiter is the boundary with two more dashes in front, and the last
    // one also ends in two dashes. The header names the boundary without them.
    const std::string boundary = "----cut";
    const std::string body =
        "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\nann@example.org\r\n--" +
        boundary + "\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\ngallery42\r\n--" +
        boundary + "--\r\n";
    const std::string type = "multipart/form-data; boundary=" + boundary;
    RawExchange exchange(server().port());
    // requestWithBody reads only the target, content type and chunked flag of the row, so the size
    // of 0 is not used. The row holds a bare pointer into the type string, which therefore has to
    // outlive the call.
    exchange.sendRaw(
        requestWithBody({"multipart", "/api/login/", type.c_str(), 0, true, 200}, body));
    RawExchange::Reply reply = RawExchange::parse(exchange.readAll());
    EXPECT_EQ(reply.status, 200) << reply.body;
    // Login needs both the email and the password, so a token in the reply shows that both parts
    // survived the chunking.
    EXPECT_FALSE(nlohmann::json::parse(reply.body, nullptr, false).value("token", "").empty())
        << reply.body;
}

TEST_F(HardeningTest, APostWithoutABodyIsAnEmptyOne) {
    // Getting a token leaves entries in the log. Their presence is asserted first, so that the
    // empty log at the end can only come from the reset.
    annToken();
    ASSERT_FALSE(logEntries().empty());
    RawExchange exchange(server().port());
    exchange.send("POST", "/__demo/reset");
    RawExchange::Reply reply = RawExchange::parse(exchange.readAll());
    EXPECT_EQ(reply.status, 200) << reply.body;
    EXPECT_TRUE(logEntries().empty());
}

// Asking for help is a success and exits with 0, unlike the failed start on a taken port.
TEST(HardeningProgram, HelpPrintsTheOptions) {
    auto [status, output] = runServerProgram("--help");
    EXPECT_EQ(status, 0);
    for (const char* option : {"--port", "--data", "--today", "--search-token", "--inject"})
        EXPECT_NE(output.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace demo::testing
