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

// A socket listening on 127.0.0.1 at a free port, which is stored in port.
inline int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 8);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Answers every GET and keeps its connection open; closes the connection on every POST before
// any status line. Counts the POSTs that arrive.
class PostDroppingServer {
public:
    PostDroppingServer() {
        fd_ = listenOnLoopback(port);
        accepting_ = std::thread([this] {
            while (!stopping_) {
                pollfd entry{fd_, POLLIN, 0};
                if (::poll(&entry, 1, 10) <= 0) continue;
                const int connection = ::accept(fd_, nullptr, nullptr);
                if (connection < 0) continue;
                std::lock_guard lock(mutex_);
                serving_.emplace_back([this, connection] { serve(connection); });
            }
        });
    }
    ~PostDroppingServer() {
        stopping_ = true;
        accepting_.join();
        std::lock_guard lock(mutex_);
        for (std::thread& thread : serving_)
            thread.join();
        ::close(fd_);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    int port = 0;
    std::atomic<int> posts{0};

private:
    void serve(int connection) {
        std::string pending;
        while (!stopping_) {
            const std::size_t end = pending.find("\r\n\r\n");
            if (end != std::string::npos) {
                if (pending.starts_with("POST")) {
                    ++posts;
                    break;
                }
                pending.erase(0, end + 4);
                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                if (::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) break;
                continue;
            }
            pollfd entry{connection, POLLIN, 0};
            if (::poll(&entry, 1, 10) <= 0) continue;
            char buffer[4096];
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(connection);
    }

    int fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::thread accepting_;
    std::vector<std::thread> serving_;
};

// Accepts connections on 127.0.0.1 and closes each at once, before any status line.
class DroppingServer {
public:
    DroppingServer() {
        fd_ = listenOnLoopback(port);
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
