/*
 * Sends one request per entry of contractEndpoints() to the demo server and checks the status,
 * version header, required keys and exact values of each answer. A second test joins the keys of
 * that table with kElsewhere and compares them with the router's own routes, so a route added
 * without a case fails. Further tests pin down error bodies, the refusal of guests, the two URL
 * prefixes and repeatable answers. The last one checks the KeyPaths helper on a literal document,
 * without the server.
 */
#include <set>

#include "demo/src/Router.h"
#include "tests/demo/AppHttp.h"
#include "tests/demo/ContractEndpoints.h"
#include "tests/demo/DemoTest.h"
#include "tests/demo/KeyPaths.h"

namespace demo::testing {
namespace {

// Routes that answer no JSON, that nothing requests, or that other tests cover in depth.
const std::set<std::string> kElsewhere{
    "pictures",               // PictureTest
    "image-search",           // ImageSearchTest
    "profile/avatar-upload",  // AccountTest (multipart)
    "exhibits/add-to-map-src",
    "privacy-link",
    "bot-link",
    "register/images-root",
    "map/tiles/src",     // TileTest
    "map/tiles/labels",  // TileTest
};

// The search starts again from the front after each replacement, so the token must not contain
// "{T}" itself or the loop would not end. A text without the mark comes back unchanged.
std::string withToken(std::string text, const std::string& token) {
    for (auto at = text.find("{T}"); at != std::string::npos; at = text.find("{T}"))
        text.replace(at, 3, token);
    return text;
}

class ContractTest : public DemoTest {};

TEST_F(ContractTest, EveryEndpointAnswersWithTheKeysTheAppReads) {
    // One login serves the whole table. The state is reset per test, not per endpoint, so what one
    // entry writes is still there for the entries after it.
    std::string token = annToken();
    for (const Endpoint& endpoint : contractEndpoints()) {
        SCOPED_TRACE(endpoint.key);
        platform::HttpRequest request;
        request.url = server().baseUrl() + withToken(endpoint.target, token);
        request.method = endpoint.method == Method::Get    ? platform::HttpMethod::Get
                         : endpoint.method == Method::Post ? platform::HttpMethod::Post
                                                           : platform::HttpMethod::Delete;
        for (const auto& [name, value] : endpoint.form)
            request.variables.set(name, withToken(value, token));
        AppHttp::Reply reply = AppHttp::send(request);
        // A request without a reply, or a body that is not JSON, ends the whole test. A wrong
        // status, key or value is only recorded, and the loop goes on to the next endpoint.
        ASSERT_TRUE(reply.completed) << request.url;
        EXPECT_EQ(reply.status, 200) << request.url << "\n" << reply.body;
        EXPECT_EQ(reply.headers.value("application-version"), "1.0.9");
        Json body = Json::parse(reply.body, nullptr, false);
        ASSERT_FALSE(body.is_discarded()) << request.url << " is not JSON";
        for (const std::string& problem : KeyPaths::missing(body, endpoint.keys))
            ADD_FAILURE() << request.url << ": " << problem;
        // An absent member reads as null and so fails against a non-null expected value. value()
        // throws on anything but an object, so an entry with exact values needs an object as its
        // answer.
        for (const auto& [member, value] : endpoint.values)
            EXPECT_EQ(body.value(member, Json()), value) << request.url << " member " << member;
    }
}

TEST_F(ContractTest, EveryRouteOfTheServerIsDrivenHereOrElsewhere) {
    std::set<std::string> driven{kElsewhere};
    for (const Endpoint& endpoint : contractEndpoints())
        driven.insert(endpoint.key);
    // The check runs from routes to cases only: a listed key that matches no route does not fail
    // here.
    for (const Router::Route& route : server().router().routes())
        EXPECT_TRUE(driven.count(route.key)) << "no contract case for " << route.key;
}

TEST_F(ContractTest, ErrorBodiesCarryCodeAndMessageButNeverData) {
    std::string token = annToken();
    const std::vector<std::pair<std::string, int>> cases{
        {"/api/exhibits/999/?token=" + token, 404},
        {"/api/exhibits/abc/", 404},
        {"/api/maps/0/", 404},
        {"/api/me/?page=1&token=", 401},
        {"/api/me/maps/?token=tok-unknownunknownunknown00", 401},
        {"/api/galleries/?page=0&", 422},
        {"/api/nowhere/", 404},
    };
    for (const auto& [target, status] : cases) {
        SCOPED_TRACE(target);
        auto result = get(target);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status);
        Json body = json(result);
        // An absent code reads as 0, which equals none of the expected statuses.
        EXPECT_EQ(body.value("code", 0), status);
        EXPECT_TRUE(body.contains("message"));
        EXPECT_FALSE(body.contains("data"));
    }
}

TEST_F(ContractTest, AGuestIsRefusedWritesAndOwnListsWithTheLoginMessage) {
    const std::vector<std::pair<Method, std::string>> cases{
        {Method::Post, "/api/exhibits/101/like/"},   {Method::Post, "/api/artworks/501/notes/"},
        {Method::Post, "/api/galleries/3/visit/"},   {Method::Get, "/api/me/notes/?page=1&token="},
        {Method::Get, "/api/buyerquestions?token="}, {Method::Post, "/api/me/maps/"},
    };
    for (const auto& [method, target] : cases) {
        SCOPED_TRACE(target);
        // Both ways of being a guest are covered: the POST cases send an empty token in the form,
        // the GET cases an empty one in the query.
        auto result = method == Method::Get ? get(target) : post(target, {{"token", ""}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401);
        EXPECT_EQ(json(result), Json::parse(R"({"code":401,"message":"Please log in."})"));
    }
}

TEST_F(ContractTest, TheServiceAnswersAtTheRootAndUnderApi) {
    for (const char* target : {"/home/exhibits/?page=1&", "/api/home/exhibits/?page=1&"}) {
        auto result = get(target);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << target;
    }
}

// The bodies are compared as text, not as parsed JSON, so even a changed member order would fail.
TEST_F(ContractTest, AnswersAreByteIdenticalWhileTheStateIsUnchanged) {
    std::string token = annToken();
    for (const std::string& target : std::vector<std::string>{
             "/api/exhibits/101/?token=" + token, "/api/galleries/?page=1&area=2&",
             "/api/me/inquiries/?page=1&token=" + token}) {
        auto first = get(target), second = get(target);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->body, second->body) << target;
    }
}

// A path with [] must hold for each element: data[].image.src is missing because the second image
// is null, although data[0].image.src is there. Null itself counts as missing, as do an index past
// the end, [] on an empty array and a key looked up on an array, as in data.id. An empty object
// such as meta counts as present.
TEST(KeyPathsTest, ReportsEachKindOfMissingKey) {
    Json body = Json::parse(
        R"({"data":[{"id":1,"image":{"src":"x"}},{"id":2,"image":null}],"empty":[],"meta":{}})");
    const std::vector<std::pair<std::string, bool>> cases{
        {"data[].id", true},      {"data[].image.src", false}, {"data[0].image.src", true},
        {"data[1].image", false}, {"data[5].id", false},       {"empty[].id", false},
        {"meta", true},           {"meta.areas", false},       {"nothing", false},
        {"data.id", false},
    };
    for (const auto& [path, holds] : cases)
        EXPECT_EQ(KeyPaths::missing(body, {path}).empty(), holds) << path;
}

}  // namespace
}  // namespace demo::testing
