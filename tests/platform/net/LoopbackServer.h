#pragma once

#include <httplib.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {

// What a loopback server saw of one request.
struct SeenRequest {
    std::string method;
    std::string target;
    std::string contentType;
    std::string body;
    std::string authorization;
    std::map<std::string, std::string> headers;
    std::multimap<std::string, httplib::MultipartFormData> files;
};

// A cpp-httplib server on 127.0.0.1 at a free port, run in its own thread for one test.
// Connections close after each answer, so stopping never waits on an idle keep-alive.
class LoopbackServer {
public:
    LoopbackServer() : http(std::make_unique<httplib::Server>()) { init(); }
    // Speaks TLS with the given certificate and key files.
    LoopbackServer(const std::string& certificate, const std::string& key)
        : http(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())),
          scheme_("https") {
        init();
    }
    ~LoopbackServer() { stop(); }

    // Call after adding the routes.
    void start() {
        port = http->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http->listen_after_bind(); });
        for (int i = 0; i < 5000 && !http->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        release();
        if (!thread_.joinable()) return;
        http->stop();
        thread_.join();
    }

    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return scheme_ + "://" + host + ":" + std::to_string(port) + path;
    }

    void record(const httplib::Request& request) {
        SeenRequest seen;
        seen.method = request.method;
        seen.target = request.target;
        seen.contentType = request.get_header_value("Content-Type");
        seen.body = request.body;
        seen.authorization = request.get_header_value("Authorization");
        for (const auto& [name, value] : request.headers)
            seen.headers.emplace(name, value);
        for (const auto& [name, file] : request.files)
            seen.files.emplace(name, file);
        std::lock_guard lock(mutex_);
        seen_.push_back(std::move(seen));
    }
    std::vector<SeenRequest> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    // Handlers that must hold an answer wait here until the test releases them (or stops).
    bool waitForRelease(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return released_.wait_for(lock, limit, [this] { return releasedFlag_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        releasedFlag_ = true;
        released_.notify_all();
    }

    std::unique_ptr<httplib::Server> http;
    int port = 0;

private:
    void init() { http->set_keep_alive_max_count(1); }

    std::string scheme_ = "http";
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasedFlag_ = false;
    std::vector<SeenRequest> seen_;
};

// Accepts connections on 127.0.0.1 and closes each at once, before any status line.
class DroppingServer {
public:
    DroppingServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 8);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            while (!stopping_) {
                pollfd entry{fd_, POLLIN, 0};
                if (::poll(&entry, 1, 10) <= 0) continue;
                const int connection = ::accept(fd_, nullptr, nullptr);
                if (connection >= 0) ::close(connection);
            }
        });
    }
    ~DroppingServer() {
        stopping_ = true;
        thread_.join();
        ::close(fd_);
    }

    // A port that was free a moment ago and has no listener now.
    static int closedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    int port = 0;

private:
    int fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace platform::testing
