#pragma once

#include <map>
#include <memory>

#include "platform/net/HttpTransport.h"

namespace platform {

// The real transport: libcurl's multi interface, driven without blocking from pump(). libcurl's
// callbacks only collect; reports go out after libcurl has returned, so a listener may close
// or start requests freely. Only http and https are spoken, also after a redirect; certificates
// are verified; at most HttpSettings::kMaxRedirects redirects are followed.
class CurlHttpTransport final : public HttpTransport {
public:
    CurlHttpTransport();
    ~CurlHttpTransport() override;

    ExchangeId start(HttpExchange exchange, Sink sink) override;
    void cancel(ExchangeId id) override;
    void pump() override;
    void waitForActivity(int maxMs) override;
    std::size_t activeCount() const override { return transfers_.size(); }
    void collect() override;
    std::vector<Open> unanswered() const override;

private:
    struct Transfer;

    void finish(Transfer& transfer, int curlCode);
    void release(Transfer& transfer);

    void* multi_ = nullptr;
    std::map<ExchangeId, std::unique_ptr<Transfer>> transfers_;
    ExchangeId nextId_ = 1;
    bool pumping_ = false;
};

}  // namespace platform
