#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include "demo/src/DemoServer.h"

namespace {

// Bounded in count and time, on loopback only: many clients at once must get exactly the answers
// they would get alone, apart from the faults injected for them, and leave no socket behind.
constexpr int kClients = 50;
constexpr auto kDuration = std::chrono::seconds(10);
constexpr int kMaximumRequestsPerClient = 400;

int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

struct Tally {
    std::mutex mutex;
    std::map<std::string, int> unexpected;  // "status target" -> count
    std::atomic<int> answered{0};
    std::atomic<int> injected{0};

    void wrong(const std::string& what) {
        std::lock_guard lock(mutex);
        ++unexpected[what];
    }
};

std::string loginToken(httplib::Client& client, const std::string& email) {
    auto result = client.Post(
        "/api/login/", httplib::Params{{"email", email},
                                       {"password", email[0] == 'a' ? "gallery42" : "gallery43"}});
    if (!result || result->status != 200) return "";
    auto body = nlohmann::json::parse(result->body, nullptr, false);
    return body.is_object() ? body.value("token", "") : "";
}

void runClient(int index, int port, const std::string& token, const std::string& faultedToken,
               Tally& tally) {
    httplib::Client client("127.0.0.1", port);
    // One connection per request: a reused connection that the server closed as idle while
    // this thread waited for the processor is the client's race, not a fault of the server.
    client.set_keep_alive(false);
    client.set_read_timeout(60);
    client.set_write_timeout(60);
    const std::vector<std::string> targets{
        "/api/home/exhibits/?page=1&token=" + token, "/api/home/galleries/?page=1&token=" + token,
        "/api/exhibits/101/?token=" + token,         "/api/artworks/501/?token=" + token,
        "/api/galleries/3/?token=" + token,          "/api/me/notes/?page=1&token=" + token,
        "/api/me/maps/?page=1&token=" + token,       "/img/ex101.jpg?w=64&h=64",
    };
    const auto until = std::chrono::steady_clock::now() + kDuration;
    for (int i = 0; i < kMaximumRequestsPerClient && std::chrono::steady_clock::now() < until;
         ++i) {
        const std::string& target = targets[static_cast<std::size_t>(i + index) % targets.size()];
        httplib::Result result =
            i % 5 == 4 ? client.Post("/api/exhibits/101/like/", httplib::Params{{"token", token}})
                       : client.Get(target);
        ++tally.answered;
        if (!result) {
            tally.wrong(httplib::to_string(result.error()) + " " + target);
            continue;
        }
        const bool faulted = token == faultedToken && target.rfind("/api/artworks/", 0) == 0;
        if (faulted && result->status == 503) {
            ++tally.injected;
            continue;
        }
        if (result->status != 200) tally.wrong(std::to_string(result->status) + " " + target);
    }
}

TEST(DemoLoad, FiftyClientsForTenSecondsGetOnlyTheirOwnAnswers) {
    demo::DemoOptions options;
    options.dataDirectory = std::string(EASELRY_SOURCE_DIR) + "/demo/data";
    options.startDay = demo::CalendarDate::parse("2025-05-01");
    options.port = 0;
    demo::DemoServer server(options);
    ASSERT_TRUE(server.start()) << server.error();

    httplib::Client setup("127.0.0.1", server.port());
    setup.set_keep_alive(false);
    const std::string ann = loginToken(setup, "ann@example.org");
    const std::string sam = loginToken(setup, "sam@example.org");
    ASSERT_FALSE(ann.empty());
    ASSERT_FALSE(sam.empty());
    // Only Sam's artwork records fail, and every client that holds his token counts them.
    auto injected = setup.Post(
        "/__demo/inject",
        nlohmann::json{
            {"route", "works-list/point-src"}, {"kind", "status"}, {"status", 503}, {"token", sam}}
            .dump(),
        "application/json");
    ASSERT_TRUE(injected);
    ASSERT_EQ(injected->status, 200) << injected->body;
    setup.Get("/img/ex101.jpg?w=64&h=64");  // the first drawing of a picture is the slow one

    // Idle keep-alive connections close within a second; count once they have.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const int descriptorsBefore = openDescriptors();

    Tally tally;
    {
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back(runClient, i, server.port(), i % 2 ? sam : ann, sam,
                                 std::ref(tally));
        for (std::thread& client : clients)
            client.join();
    }

    EXPECT_TRUE(tally.unexpected.empty());
    for (const auto& [what, count] : tally.unexpected)
        ADD_FAILURE() << count << " x " << what;
    EXPECT_GT(tally.injected.load(), 0);
    EXPECT_GE(tally.answered.load(), kClients * 10);
    auto alive = setup.Get("/api/quizzes/");
    ASSERT_TRUE(alive);
    EXPECT_EQ(alive->status, 200);

    int descriptorsAfter = openDescriptors();
    for (int wait = 0; wait < 50 && descriptorsAfter > descriptorsBefore; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        descriptorsAfter = openDescriptors();
    }
    EXPECT_LE(descriptorsAfter, descriptorsBefore);
    server.stop();
}

}  // namespace
