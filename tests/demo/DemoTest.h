#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <httplib.h>
#include "demo/src/DemoServer.h"
#include "demo/src/Json.h"

namespace demo::testing {

// One demo server for a whole test program, on a free port, dated 2025-05-01; each test starts
// from the seed state (POST /__demo/reset).
class DemoTest : public ::testing::Test {
public:
    using Form = std::vector<std::pair<std::string, std::string>>;

    static DemoServer& server();
    static std::string dataDirectory();
    static std::string sourcePath(const std::string& relative);
    static constexpr const char* kStartDay = "2025-05-01";
    static constexpr const char* kClock = "2025-05-01 12:00:00";

protected:
    void SetUp() override;

    httplib::Result get(const std::string& target);
    httplib::Result post(const std::string& target, const Form& form = {});
    httplib::Result postJson(const std::string& target, const Json& body);
    httplib::Result remove(const std::string& target);

    // The answer's body as JSON; a test failure and null when it is not JSON.
    static Json json(const httplib::Result& result);
    static Json logEntries();
    // Logs in and returns the token; empty (and a failure) when the login is refused.
    std::string login(const std::string& email, const std::string& password);
    std::string annToken() { return login("ann@example.org", "gallery42"); }
    std::string samToken() { return login("sam@example.org", "gallery43"); }
    void inject(const Json& fault);

    // The ids of a list answer's "data", in order.
    std::vector<int> dataIds(const std::string& target);
    static std::vector<int> idsOf(const Json& list);
    Json exhibitRecord(int id, const std::string& token);
    // One user's state, from the control interface.
    Json userState(int user);

    std::unique_ptr<httplib::Client> client_;
};

}  // namespace demo::testing
