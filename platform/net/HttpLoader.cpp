/*
 * Runs one request at a time through the client and turns its reports into events. A load keeps
 * the id the client returns, and receive accepts only reports carrying that id while the state is
 * Loading. The client is reached through a weak handle, so each use first checks that it still
 * exists. Closing and detaching end a request without an event.
 */
#include "platform/net/HttpLoader.h"

#include "platform/net/HttpClient.h"

namespace platform {

HttpLoader::HttpLoader(HttpClient& client) : client_(client.handle_) {}

HttpClient* HttpLoader::client() const {
    auto handle = client_.lock();
    return handle ? *handle : nullptr;
}

std::shared_ptr<HttpLoader> HttpLoader::create(HttpClient& client) {
    return std::shared_ptr<HttpLoader>(new HttpLoader(client));
}

std::shared_ptr<HttpLoader> HttpLoader::create() {
    return create(HttpClient::instance());
}

HttpLoader::~HttpLoader() {
    close();
}

void HttpLoader::load(const HttpRequest& request) {
    // Must come before the resets and the new start, while the old request's id is still held for
    // cancelling.
    close();
    status_ = 0;
    headers_.clear();
    // A new string instead of a cleared one, so holders of the previous shared body keep their
    // text.
    body_ = std::make_shared<const std::string>();
    HttpClient* owner = client();
    if (!owner) {
        state_ = State::Closed;
        return;
    }
    state_ = State::Loading;
    requestId_ = owner->start(*this, request);
}

void HttpLoader::close() {
    // Only a running request is cancelled; a Completed or Failed state stays readable after
    // closing.
    if (state_ == State::Loading) {
        if (HttpClient* owner = client()) owner->cancel(requestId_);
    }
    requestId_ = 0;
    if (state_ == State::Loading) state_ = State::Closed;
}

void HttpLoader::detach() {
    requestId_ = 0;
    if (state_ == State::Loading) state_ = State::Closed;
}

void HttpLoader::receive(std::uint64_t requestId, HttpReport& report) {
    // Drops reports for a request that a listener has meanwhile closed or replaced by another
    // load.
    if (state_ != State::Loading || requestId != requestId_) return;
    switch (report.kind) {
        case HttpReport::Kind::Status: {
            status_ = report.status;
            headers_ = std::move(report.headers);
            HttpStatusEvent event(status_, headers_);
            dispatchEvent(event);
            break;
        }
        case HttpReport::Kind::Progress: {
            HttpProgressEvent event(report.loaded, report.total);
            dispatchEvent(event);
            break;
        }
        case HttpReport::Kind::Complete: {
            // State and id are settled before dispatch because a listener may call load() from
            // inside the event; setting them afterwards would overwrite the new request's.
            state_ = State::Completed;
            requestId_ = 0;
            body_ = std::make_shared<const std::string>(std::move(report.body));
            HttpCompleteEvent event(status_, body_);
            dispatchEvent(event);
            break;
        }
        case HttpReport::Kind::Failure: {
            state_ = State::Failed;
            requestId_ = 0;
            HttpErrorEvent event(report.error, std::move(report.message), status_);
            dispatchEvent(event);
            break;
        }
    }
}

namespace {

// Wraps a typed listener as a general one; an event of another class under the same type name is
// ignored.
template <typename EventType>
EventDispatcher::Listener typed(std::function<void(const EventType&)> listener) {
    return [listener = std::move(listener)](Event& event) {
        if (auto* typedEvent = dynamic_cast<EventType*>(&event)) listener(*typedEvent);
    };
}

}  // namespace

ListenerId HttpLoader::onStatus(std::function<void(const HttpStatusEvent&)> listener) {
    return addEventListener(HttpStatusEvent::kType, typed(std::move(listener)));
}

ListenerId HttpLoader::onProgress(std::function<void(const HttpProgressEvent&)> listener) {
    return addEventListener(HttpProgressEvent::kType, typed(std::move(listener)));
}

ListenerId HttpLoader::onComplete(std::function<void(const HttpCompleteEvent&)> listener) {
    return addEventListener(HttpCompleteEvent::kType, typed(std::move(listener)));
}

ListenerId HttpLoader::onError(std::function<void(const HttpErrorEvent&)> listener) {
    return addEventListener(HttpErrorEvent::kType, typed(std::move(listener)));
}

}  // namespace platform
