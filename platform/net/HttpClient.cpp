/*
 * Turns loader requests into exchanges for a transport and routes the reports back to the loaders.
 * start() prepares, logs and launches a request; pump(), run by the frame loop while there is
 * work, drives the transport, whose sink leads to deliver() and on to the loader. requests_ links
 * the client's ids to the transport's, and an entry is removed before its final report is passed
 * on. Loaders are held weakly, so a request whose loader is gone is cancelled at its next report.
 * URLs, forms and failure messages pass through HttpLogRedactor before they are logged.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlHttpTransport.h"
#include "platform/net/HttpErrorKind.h"
#include "platform/net/HttpLoader.h"
#include "platform/net/HttpLogRedactor.h"
#include "platform/net/Url.h"

namespace platform {

namespace {

// Changes ASCII letters alone and ignores the locale; setCredentials() and removeCredentials()
// both use it, so they agree on the key.
std::string lowerHost(std::string_view host) {
    std::string result(host);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return result;
}

// A line break in a header would start a header of the caller's choosing on the wire.
std::string withoutLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') result += c;
    return result;
}

const char* kFormType = "application/x-www-form-urlencoded";

}  // namespace

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient(FrameLoop& loop)
    : handle_(std::make_shared<HttpClient* const>(this)), loop_(loop) {}

HttpClient::~HttpClient() {
    // With handle_ empty, detachAll() skips its idle check, and the frame listener is removed here
    // instead.
    handle_.reset();
    detachAll();
    if (pumpListener_) loop_.removeEnterFrame(pumpListener_);
}

// Running requests are dropped first, while transport() still answers the old one: their exchange
// ids mean nothing to another transport. Null goes back to the client's own libcurl transport.
void HttpClient::setTransport(HttpTransport* transport) {
    if (transport == transport_ && transport) return;
    detachAll();
    transport_ = transport;
}

// The libcurl transport is made on first need. Callers that merely want to look check both
// pointers first so as not to create it.
HttpTransport& HttpClient::transport() {
    if (transport_) return *transport_;
    if (!ownTransport_) ownTransport_ = std::make_unique<CurlHttpTransport>();
    return *ownTransport_;
}

void HttpClient::waitForActivity(int maxMs) {
    if (!requests_.empty()) transport().waitForActivity(maxMs);
}

void HttpClient::setCredentials(std::string_view host, std::string user, std::string password) {
    credentials_[lowerHost(host)] = {std::move(user), std::move(password)};
}

void HttpClient::removeCredentials(std::string_view host) {
    credentials_.erase(lowerHost(host));
}

HttpExchange HttpClient::prepare(const HttpRequest& request) const {
    HttpExchange exchange;
    exchange.method = request.method;
    exchange.settings = settings_;
    for (const auto& [name, value] : request.headers.entries())
        exchange.headers.add(withoutLineBreaks(name), withoutLineBreaks(value));

    // A POST without a body of its own sends the variables as a form and leaves the URL as it is.
    // In the other cases they are appended to the URL, and a body given with a GET is ignored.
    const bool formBody = request.method == HttpMethod::Post && !request.body;
    exchange.url = formBody ? request.url : Url::appendVariables(request.url, request.variables);
    if (formBody) {
        exchange.body = request.variables.encode();
        exchange.headers.set("Content-Type", kFormType);
    } else if (request.body && request.method != HttpMethod::Get) {
        exchange.body = request.body->bytes;
        exchange.headers.set("Content-Type", withoutLineBreaks(request.body->contentType));
    }

    // Looked up by the host of the finished URL, so the login goes with requests to that host
    // alone.
    auto found = credentials_.find(Url::host(exchange.url));
    if (found != credentials_.end()) exchange.credentials = found->second;
    return exchange;
}

// Returns the id before anything is reported. The entry is added after the transport has started,
// so a transport must not call the sink from inside its start(): deliver() would not find the id
// and would drop the report.
HttpClient::RequestId HttpClient::start(HttpLoader& loader, const HttpRequest& request) {
    const RequestId id = nextRequestId_++;
    HttpExchange exchange = prepare(request);

    Running running;
    // The loader must already be owned by a shared_ptr, or shared_from_this() throws.
    running.loader = std::static_pointer_cast<HttpLoader>(loader.shared_from_this());
    running.method = httpMethodName(request.method);
    running.secrets = request.secrets;
    running.loggedUrl = HttpLogRedactor::url(exchange.url, running.secrets);

    // Written before the exchange is moved away below. Form fields are logged redacted, other
    // bodies as size and type.
    if (logHook_) {
        std::string line = running.method + " " + running.loggedUrl;
        if (request.method == HttpMethod::Post && !request.body) {
            line += " form " + HttpLogRedactor::form(exchange.body, running.secrets);
        } else if (!exchange.body.empty()) {
            line += " body " + std::to_string(exchange.body.size()) + " bytes " +
                    exchange.headers.value("Content-Type");
        }
        log(line);
    }

    if (!Url::isHttp(exchange.url)) {
        // No exchange is started; the entry waits for pump() to report the failure.
        running.refused = true;
    } else {
        running.exchange = transport().start(
            std::move(exchange), [this, id](HttpReport& report) { deliver(id, report); });
    }
    requests_.emplace(id, std::move(running));
    ensurePumping();
    return id;
}

void HttpClient::cancel(RequestId id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    // Taken out of the map before the transport and the log hook are called, so a nested cancel of
    // the same id finds nothing. The loader is not told.
    const Running running = std::move(it->second);
    requests_.erase(it);
    if (!running.refused) transport().cancel(running.exchange);
    log("closed " + running.method + " " + running.loggedUrl);
}

void HttpClient::deliver(RequestId id, HttpReport& report) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    // Held for the whole delivery: a listener may drop the screen's last reference.
    std::shared_ptr<HttpLoader> loader = it->second.loader.lock();
    const bool ends =
        report.kind == HttpReport::Kind::Complete || report.kind == HttpReport::Kind::Failure;
    // Erasing first means that a listener hearing the end can start a new request or cancel this
    // id without meeting the old entry.
    if (ends || !loader) {
        const Running running = std::move(it->second);
        requests_.erase(it);
        if (!loader) {
            // Nobody is left to listen, so an exchange still running is stopped; an ended one
            // needs no cancel.
            if (!ends && !running.refused) transport().cancel(running.exchange);
            return;
        }
        if (report.kind == HttpReport::Kind::Complete) {
            // The status is asked of the loader because a Complete report carries the body and not
            // the code.
            log(std::to_string(loader->status()) + " " + running.method + " " + running.loggedUrl +
                " " + std::to_string(report.body.size()) + " bytes");
        } else {
            // Changed in the report itself, so the loader gets the redacted text as well as the
            // log.
            report.message = HttpLogRedactor::text(report.message, running.secrets);
            log(std::string(httpErrorKindName(report.error)) + " " + running.method + " " +
                running.loggedUrl + ": " + report.message);
        }
    }
    loader->receive(id, report);
}

void HttpClient::pump() {
    if (pumping_) return;
    pumping_ = true;
    // Checked first so that pumping refusals alone does not create the libcurl transport.
    if (transport_ || ownTransport_) transport().pump();
    // Refusals wait for a pump so that nothing is ever reported from inside load().
    std::vector<RequestId> refused;
    for (const auto& [id, running] : requests_)
        if (running.refused) refused.push_back(id);
    // The ids were gathered beforehand because deliver() erases entries and listeners may add new
    // ones.
    for (RequestId id : refused) {
        HttpReport report;
        report.kind = HttpReport::Kind::Failure;
        report.error = HttpErrorKind::Network;
        report.message = "not an absolute http or https URL";
        deliver(id, report);
    }
    pumping_ = false;
    stopPumpingWhenIdle();
}

void HttpClient::ensurePumping() {
    // The loop may have been reset under us (between tests): look before trusting the id.
    if (pumpListener_ && loop_.hasEnterFrame(pumpListener_)) return;
    pumpListener_ = loop_.addEnterFrame([this] { pump(); }, FrameLoop::Phase::Pump);
}

void HttpClient::stopPumpingWhenIdle() {
    if (!requests_.empty() || !pumpListener_) return;
    // The transport may still have exchanges that no entry here refers to; pumping goes on until
    // they are done.
    if ((transport_ || ownTransport_) && transport().activeCount() != 0) return;
    loop_.removeEnterFrame(pumpListener_);
    // Zero tells ensurePumping() to register a new listener for the next request.
    pumpListener_ = 0;
}

void HttpClient::detachAll() {
    // Moved out first, so that code reached through cancel() or detach() sees an empty requests_
    // and cannot disturb the loop.
    auto requests = std::move(requests_);
    requests_.clear();
    for (auto& [id, running] : requests) {
        if (!running.refused) transport().cancel(running.exchange);
        if (auto loader = running.loader.lock()) loader->detach();
    }
    if (handle_) stopPumpingWhenIdle();
}

void HttpClient::reset() {
    // Comes before transport_ is cleared so that the cancels reach the transport that runs the
    // exchanges. The client's own transport, once made, is kept.
    detachAll();
    transport_ = nullptr;
    settings_ = HttpSettings();
    credentials_.clear();
    logHook_ = nullptr;
    // Removed even if detachAll() kept it for a transport that is still active.
    if (pumpListener_) loop_.removeEnterFrame(pumpListener_);
    pumpListener_ = 0;
}

void HttpClient::log(const std::string& line) const {
    if (logHook_) logHook_(line);
}

}  // namespace platform
