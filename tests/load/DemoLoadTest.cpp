/*
 * Runs the demo server inside the test process and loads it with fifty client threads for about
 * ten seconds. The fixture starts the server, logs two users in and injects a 503 for one of them;
 * runClients then spreads the threads over both tokens, and the threads report into a shared Tally
 * that is judged after they have been joined. One test also compares open descriptors before and
 * after, the other keeps twenty half-sent requests open during the load.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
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
// With fifty clients this caps a run at 20000 requests; whichever of the two limits comes first
// ends a client's loop.
constexpr int kMaximumRequestsPerClient = 400;

// Reads the Linux /proc listing of this process. The descriptor that the iteration itself opens is
// in the count each time, so it cancels out when two counts are compared.
int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Shared by all client threads: the map is written under the mutex through wrong(), the counters
// are atomic. Reading the map without the lock is fine once the threads are joined.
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

// Gives an empty string when the request fails, the status is not 200 or the body is not a JSON
// object. Parsing is told not to throw, so bad text ends up in the last case. The first letter of
// the address picks the password.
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
    // The deadline is checked between requests, so one already under way may finish after it.
    for (int i = 0; i < kMaximumRequestsPerClient && std::chrono::steady_clock::now() < until;
         ++i) {
        // The index shifts each client's starting point: client 0 begins with target 0 and client
        // 1 with target 1, so the threads do not all ask for the same thing in step.
        const std::string& target = targets[static_cast<std::size_t>(i + index) % targets.size()];
        httplib::Result result =
            i % 5 == 4 ? client.Post("/api/exhibits/101/like/", httplib::Params{{"token", token}})
                       : client.Get(target);
        // Counts failed requests too, since it comes before the check of the result.
        ++tally.answered;
        if (!result) {
            tally.wrong(httplib::to_string(result.error()) + " " + target);
            continue;
        }
        // A 503 is excused only for the token that carries the injected fault and only on an
        // artwork target; the other user getting one means the fault leaked.
        const bool faulted = token == faultedToken && target.rfind("/api/artworks/", 0) == 0;
        if (faulted && result->status == 503) {
            ++tally.injected;
            continue;
        }
        if (result->status != 200) tally.wrong(std::to_string(result->status) + " " + target);
    }
}

// Sockets that send the start of a request and then a byte now and then, never finishing it:
// each holds whatever connection worker reads it, however long its reads may wait.
class StalledSockets {
public:
    StalledSockets(int port, int count) {
        for (int i = 0; i < count; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address)) {
                if (fd >= 0) ::close(fd);
                continue;
            }
            // The header block is never closed by an empty line, so the server keeps waiting for
            // the rest of the request.
            const std::string start = "GET /api/quizzes/ HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
            ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
            sockets_.push_back(fd);
        }
        // Started once the list of sockets is complete, so the thread can walk it without a lock.
        // MSG_NOSIGNAL turns a write to a socket the server has closed into an error; a SIGPIPE
        // would end the whole test process.
        trickle_ = std::thread([this] {
            while (!done_.load()) {
                for (int fd : sockets_)
                    ::send(fd, "a", 1, MSG_NOSIGNAL);
                std::unique_lock lock(mutex_);
                // Sleeps half a second between bytes, but wakes early when the destructor sets
                // done_.
                wake_.wait_for(lock, std::chrono::milliseconds(500),
                               [this] { return done_.load(); });
            }
        });
    }
    // The thread is joined before the sockets are closed, or it could write to a descriptor number
    // that has since been given to something else.
    ~StalledSockets() {
        done_ = true;
        wake_.notify_all();
        trickle_.join();
        for (int fd : sockets_)
            ::close(fd);
    }
    // Sockets that failed to connect were skipped, so this can be lower than the count asked for.
    std::size_t count() const { return sockets_.size(); }

private:
    std::vector<int> sockets_;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread trickle_;
};

class DemoLoad : public ::testing::Test {
protected:
    void SetUp() override {
        demo::DemoOptions options;
        options.dataDirectory = std::string(EASELRY_SOURCE_DIR) + "/demo/data";
        options.startDay = demo::CalendarDate::parse("2025-05-01");
        // Port 0 lets the system pick a free port; the clients take the real number from
        // server->port().
        options.port = 0;
        server = std::make_unique<demo::DemoServer>(options);
        ASSERT_TRUE(server->start()) << server->error();
        setup = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        setup->set_keep_alive(false);
        ann = loginToken(*setup, "ann@example.org");
        sam = loginToken(*setup, "sam@example.org");
        ASSERT_FALSE(ann.empty());
        ASSERT_FALSE(sam.empty());
        // Only Sam's artwork records fail, and every client that holds his token counts them.
        auto injected = setup->Post("/__demo/inject",
                                    nlohmann::json{{"route", "works-list/point-src"},
                                                   {"kind", "status"},
                                                   {"status", 503},
                                                   {"token", sam}}
                                        .dump(),
                                    "application/json");
        ASSERT_TRUE(injected);
        ASSERT_EQ(injected->status, 200) << injected->body;
        setup->Get("/img/ex101.jpg?w=64&h=64");  // the first drawing of a picture is the slow one
    }
    // gtest also calls this after a fatal failure in SetUp, when setup may still be empty. The
    // client goes before the server it talks to.
    void TearDown() override {
        setup.reset();
        if (server) server->stop();
    }

    void runClients(Tally& tally) {
        std::vector<std::thread> clients;
        // Odd clients hold Sam's token and even ones Ann's, 25 each. Tally cannot be copied, so it
        // is passed by reference and has to outlive the threads, which the joins below ensure.
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back(runClient, i, server->port(), i % 2 ? sam : ann, sam,
                                 std::ref(tally));
        for (std::thread& client : clients)
            client.join();
    }

    void expectOnlyTheirOwnAnswers(const Tally& tally) {
        EXPECT_TRUE(tally.unexpected.empty());
        for (const auto& [what, count] : tally.unexpected)
            ADD_FAILURE() << count << " x " << what;
        // Without at least one injected 503 the run would not show that faults stay with their
        // owner.
        EXPECT_GT(tally.injected.load(), 0);
        // A total of 500 across all clients, not ten for each of them.
        EXPECT_GE(tally.answered.load(), kClients * 10);
        auto alive = setup->Get("/api/quizzes/");
        ASSERT_TRUE(alive);
        EXPECT_EQ(alive->status, 200);
    }

    std::unique_ptr<demo::DemoServer> server;
    std::unique_ptr<httplib::Client> setup;
    std::string ann;
    std::string sam;
};

TEST_F(DemoLoad, FiftyClientsForTenSecondsGetOnlyTheirOwnAnswers) {
    // Idle keep-alive connections close within a second; count once they have.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const int descriptorsBefore = openDescriptors();

    Tally tally;
    runClients(tally);
    expectOnlyTheirOwnAnswers(tally);

    int descriptorsAfter = openDescriptors();
    // Gives the server up to five seconds (50 waits of 100 ms) to let go of its last connections
    // before the count is judged.
    for (int wait = 0; wait < 50 && descriptorsAfter > descriptorsBefore; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        descriptorsAfter = openDescriptors();
    }
    EXPECT_LE(descriptorsAfter, descriptorsBefore);
}

TEST_F(DemoLoad, TwentyStalledSocketsLeaveTheFiftyClientsAndTheControlRoutesServed) {
    // Lives until the end of the test body, so the stalled requests are still open during the load
    // and the final control request, and are closed before TearDown stops the server.
    StalledSockets stalled(server->port(), 20);
    ASSERT_EQ(stalled.count(), 20u);
    Tally tally;
    runClients(tally);
    expectOnlyTheirOwnAnswers(tally);
    auto log = setup->Get("/__demo/log");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->status, 200);
}

}  // namespace
