/*
 * Runs one demo server for the whole test process and gives each test a new client and the seed
 * state. The server starts on first use with a fixed day and clock, so answers do not depend on
 * when the tests run. The request helpers go through client_, which exists only once SetUp has
 * run; logEntries makes its own client and so can be static. The JSON helpers build on json(),
 * which turns a failed or unreadable answer into a test failure and null.
 */
#include "tests/demo/DemoTest.h"

namespace demo::testing {

namespace {

DemoServer* startServer() {
    DemoOptions options;
    options.dataDirectory = DemoTest::dataDirectory();
    options.startDay = CalendarDate::parse(DemoTest::kStartDay);
    options.clock = [] { return std::string(DemoTest::kClock); };
    options.searchToken = "0123456789abcdef";
    // Being static, the server outlives this call, so the returned pointer stays valid for the
    // rest of the process. If it cannot start, the program aborts, since server() would have
    // nothing to refer to.
    static DemoServer server(options);
    if (!server.start()) {
        ADD_FAILURE() << "the demo server did not start: " << server.error();
        std::abort();
    }
    return &server;
}

}  // namespace

DemoServer& DemoTest::server() {
    static DemoServer* running = startServer();
    return *running;
}

std::string DemoTest::sourcePath(const std::string& relative) {
    return std::string(EASELRY_SOURCE_DIR) + "/" + relative;
}

std::string DemoTest::dataDirectory() {
    return sourcePath("demo/data");
}

void DemoTest::SetUp() {
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server().port());
    client_->set_keep_alive(false);
    // Pictures are drawn per request; a sanitizer build on a busy machine can pass the client's
    // default five seconds.
    client_->set_read_timeout(60, 0);
    // The reset also clears injected faults, so a test may leave one in place without disturbing
    // the next.
    auto reset = client_->Post("/__demo/reset");
    ASSERT_TRUE(reset);
    ASSERT_EQ(reset->status, 200);
}

httplib::Result DemoTest::get(const std::string& target) {
    return client_->Get(target);
}

httplib::Result DemoTest::post(const std::string& target, const Form& form) {
    httplib::Params params;
    for (const auto& [name, value] : form)
        params.emplace(name, value);
    return client_->Post(target, params);
}

httplib::Result DemoTest::postJson(const std::string& target, const Json& body) {
    return client_->Post(target, body.dump(), "application/json");
}

httplib::Result DemoTest::remove(const std::string& target) {
    return client_->Delete(target);
}

Json DemoTest::json(const httplib::Result& result) {
    if (!result) {
        ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
        return nullptr;
    }
    Json body = Json::parse(result->body, nullptr, false);
    if (body.is_discarded()) {
        ADD_FAILURE() << "not JSON: " << result->body.substr(0, 200);
        return nullptr;
    }
    return body;
}

Json DemoTest::logEntries() {
    httplib::Client control("127.0.0.1", server().port());
    // After a failed request json() returns null, and looking up a key in that temporary gives
    // null again instead of throwing.
    return json(control.Get("/__demo/log"))["data"];
}

std::string DemoTest::login(const std::string& email, const std::string& password) {
    auto result = post("/api/login/", {{"email", email}, {"password", password}});
    if (!result || result->status != 200) {
        ADD_FAILURE() << "login of " << email << " refused";
        return "";
    }
    return json(result)["token"].get<std::string>();
}

// A failed ASSERT here leaves only this helper; the calling test records the failure but runs on
// without its fault.
void DemoTest::inject(const Json& fault) {
    auto result = postJson("/__demo/inject", fault);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
}

std::vector<int> DemoTest::dataIds(const std::string& target) {
    Json answer = json(get(target));
    return idsOf(answer["data"]);
}

// Each element needs a numeric id. A null list has no elements, so a failed answer gives an empty
// vector.
std::vector<int> DemoTest::idsOf(const Json& list) {
    std::vector<int> out;
    for (const Json& element : list)
        out.push_back(element["id"].get<int>());
    return out;
}

Json DemoTest::exhibitRecord(int id, const std::string& token) {
    return json(get("/api/exhibits/" + std::to_string(id) + "/?token=" + token))["data"];
}

Json DemoTest::userState(int user) {
    return json(get("/__demo/state?user=" + std::to_string(user)))["data"];
}

}  // namespace demo::testing
