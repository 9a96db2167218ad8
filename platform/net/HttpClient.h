#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpExchange.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpSettings.h"
#include "platform/net/HttpTransport.h"
#include "platform/time/FrameLoop.h"

namespace platform {

class HttpLoader;

// The process's HTTP service. It turns requests into exchanges (variables joined, credentials
// picked), hands them to a transport, and pumps that transport from the frame loop's Pump phase
// while any request runs. No threads: everything, reports included, happens on the loop.
//
// Screens use HttpLoader; tests swap the transport for a FakeHttpTransport.
class HttpClient {
public:
    using LogHook = std::function<void(const std::string& line)>;

    static HttpClient& instance();

    explicit HttpClient(FrameLoop& loop = FrameLoop::instance());
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // Requests still running end without a report.
    ~HttpClient();

    // The transport is not owned and must stay until it is replaced or the client is reset;
    // null restores the libcurl transport. Requests running on the old one end without a report.
    void setTransport(HttpTransport* transport);
    HttpTransport& transport();

    const HttpSettings& settings() const { return settings_; }
    void setSettings(HttpSettings settings) { settings_ = std::move(settings); }

    // Basic credentials for one host (compared without letter case, any port). They go only to
    // requests for that host, and never follow a redirect to another host.
    void setCredentials(std::string_view host, std::string user, std::string password);
    void removeCredentials(std::string_view host);

    // One line per request start and end. Values of token, password and secret variables and
    // the request's listed secrets are shown as ***; raw bodies only by size and type.
    void setLogHook(LogHook hook) { logHook_ = std::move(hook); }

    // What a request becomes on the wire; the transports send exactly this.
    HttpExchange prepare(const HttpRequest& request) const;

    std::size_t activeCount() const { return requests_.size(); }
    // While a request runs: blocks until its transport has something to deliver or maxMs of
    // real time have passed (a host on a virtual clock keeps pace with the wire this way).
    void waitForActivity(int maxMs);

    // Between tests: ends every request without a report and restores the defaults.
    void reset();

private:
    friend class HttpLoader;
    using RequestId = std::uint64_t;

    struct Running {
        std::weak_ptr<HttpLoader> loader;
        ExchangeId exchange = 0;
        // Refused before reaching the transport; the failure goes out with the next pump.
        bool refused = false;
        std::string method;
        std::string loggedUrl;
        std::vector<std::string> secrets;
    };

    RequestId start(HttpLoader& loader, const HttpRequest& request);
    void cancel(RequestId id);
    void deliver(RequestId id, HttpReport& report);
    void pump();
    void ensurePumping();
    void stopPumpingWhenIdle();
    void detachAll();
    void log(const std::string& line) const;

    // Loaders hold it weakly to learn when the client is gone.
    std::shared_ptr<HttpClient* const> handle_;
    FrameLoop& loop_;
    std::unique_ptr<HttpTransport> ownTransport_;
    HttpTransport* transport_ = nullptr;
    HttpSettings settings_;
    std::map<std::string, HttpExchange::Credentials> credentials_;
    LogHook logHook_;
    std::map<RequestId, Running> requests_;
    RequestId nextRequestId_ = 1;
    FrameListenerId pumpListener_ = 0;
    bool pumping_ = false;
};

}  // namespace platform
