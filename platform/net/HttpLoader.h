#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/net/HttpCompleteEvent.h"
#include "platform/net/HttpErrorEvent.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpProgressEvent.h"
#include "platform/net/HttpReport.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpStatusEvent.h"

namespace platform {

class HttpClient;

// One request at a time, reported as events: HttpStatusEvent (status and headers, before the
// body), HttpProgressEvent, then HttpCompleteEvent with the body whatever the status, or else
// HttpErrorEvent. Reports arrive from the frame loop's pump phase, never from inside load(), so
// listeners may be added right after it.
//
// close() is safe at any time, also after the end and from inside the loader's own listener;
// after it the loader reports nothing more (a report already being dispatched still reaches
// the rest of its listeners). Dropping the last reference closes the request too.
class HttpLoader : public EventDispatcher {
public:
    enum class State { Idle, Loading, Completed, Failed, Closed };

    static std::shared_ptr<HttpLoader> create(HttpClient& client);
    static std::shared_ptr<HttpLoader> create();
    ~HttpLoader() override;

    // Closes a running request first.
    void load(const HttpRequest& request);
    void close();

    State state() const { return state_; }
    bool isLoading() const { return state_ == State::Loading; }
    // The last reported status (0 before one arrives) and its headers.
    int status() const { return status_; }
    const HttpHeaders& responseHeaders() const { return headers_; }
    // The body once complete; empty before.
    const std::string& text() const { return *body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_->data()), body_->size()};
    }
    // The body shared, never changed once complete: work on another thread may hold it.
    std::shared_ptr<const std::string> sharedBody() const { return body_; }

    // Typed listeners; remove them with removeEventListener(the event's kType, id).
    ListenerId onStatus(std::function<void(const HttpStatusEvent&)> listener);
    ListenerId onProgress(std::function<void(const HttpProgressEvent&)> listener);
    ListenerId onComplete(std::function<void(const HttpCompleteEvent&)> listener);
    ListenerId onError(std::function<void(const HttpErrorEvent&)> listener);

private:
    friend class HttpClient;
    explicit HttpLoader(HttpClient& client);

    HttpClient* client() const;
    void receive(std::uint64_t requestId, HttpReport& report);
    // The client is going away or switching transports: end without a report.
    void detach();

    // Empty once the client is gone, so a loader may outlive it safely.
    std::weak_ptr<HttpClient* const> client_;
    State state_ = State::Idle;
    std::uint64_t requestId_ = 0;
    int status_ = 0;
    HttpHeaders headers_;
    std::shared_ptr<const std::string> body_ = std::make_shared<const std::string>();
};

}  // namespace platform
