#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#include "demo/src/DemoOptions.h"
#include "demo/src/DemoServices.h"
#include "demo/src/PictureCache.h"
#include "demo/src/Router.h"

namespace demo {

// The demo server: the product's JSON web service as the app expects it, with invented data,
// per-token state in memory, generated pictures, the image-search stand-in and fault injection
// for tests. It listens on 127.0.0.1 only and serves on threads of its own.
//
// The service answers both at the root and under "/api", so either form of the server address
// reaches it; pictures live under /img/ and the control interface under /__demo/.
class DemoServer {
public:
    explicit DemoServer(DemoOptions options);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Loads the data, binds and starts serving. False with error() set when it cannot.
    bool start();
    void stop();

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::string& error() const { return error_; }
    DemoServices& services() { return *services_; }
    const Router& router() const { return router_; }

private:
    void dispatch(const httplib::Request& request, httplib::Response& response, Method method);
    void serveControl(const httplib::Request& request, httplib::Response& response, Method method);
    void serveService(const httplib::Request& request, httplib::Response& response, Method method,
                      const std::string& path);
    void pause(int milliseconds) const;

    DemoOptions options_;
    std::shared_ptr<const Catalogue> catalogue_;
    std::unique_ptr<UserStore> users_;
    std::unique_ptr<ImageMatcher> matcher_;
    FaultTable faults_;
    HoldTable holds_;
    RequestLog log_;
    SearchQueue searchQueue_;
    PictureCache pictures_;
    std::unique_ptr<DemoServices> services_;
    Router router_;
    Router control_;
    httplib::Server http_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    int listenSocket_ = -1;
    std::string error_;
};

}  // namespace demo
