/*
 * Runs HTTP exchanges on one libcurl multi handle and turns what libcurl calls back with into
 * queued reports: a status, progress, then completion or failure. start() sets up an easy handle
 * and returns without calling the sink. collect() lets libcurl work, during which onHeader and
 * onBody fill the Transfer's queue, and finish() adds the last report and frees the handle. pump()
 * calls collect() and then hands the queues to the sinks. A Transfer stays in transfers_ until its
 * final report has gone out or it is cancelled, and libcurl holds raw pointers into it meanwhile.
 */
#include "platform/net/CurlHttpTransport.h"

#include <curl/curl.h>

#include <charconv>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

// curl_global_init is process-wide and has to run before other libcurl calls; the once_flag keeps
// several transports, even on several threads, from repeating it.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Text of nothing but blanks gives an empty string; onHeader relies on this to see the bare "\r\n"
// that ends a header block.
std::string trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Tells whether libcurl will go on to another answer, so that this one's status is held back. A
// 302 with a Location is held back; a 302 without one, or a 304, is the final answer and gets
// reported.
bool isRedirect(int code, const HttpHeaders& headers) {
    return code >= 300 && code < 400 && code != 304 && !headers.value("Location").empty();
}

// Sorts libcurl's error by how far the exchange came: no usable connection is Network, a
// certificate that fails verification is Security, the rest is Io. A timeout fits two kinds, so
// `connected` decides: with a connect time of 0 it is Network, after a connection was made it is
// Io.
HttpErrorKind classify(CURLcode code, bool connected) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_USE_SSL_FAILED:
            return HttpErrorKind::Network;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return HttpErrorKind::Security;
        case CURLE_OPERATION_TIMEDOUT:
            return connected ? HttpErrorKind::Io : HttpErrorKind::Network;
        default:
            return HttpErrorKind::Io;
    }
}

}  // namespace

// The state of one exchange. It lives behind a unique_ptr because libcurl keeps the addresses of
// this object, of errorText and of the request body; it must stay put until release() has cleaned
// up the easy handle.
struct CurlHttpTransport::Transfer {
    ExchangeId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpExchange exchange;
    Sink sink;
    char errorText[CURL_ERROR_SIZE] = {};

    // The header block being read; redirects and interim answers start new ones.
    int code = 0;
    HttpHeaders headers;
    bool statusQueued = false;
    std::uint64_t total = 0;
    std::string body;
    bool overCap = false;

    // Filled while libcurl runs and emptied by pump(); the order here is the order in which the
    // sink hears the reports.
    std::vector<HttpReport> pending;
    bool done = false;

    // Queues the status once, whoever asks first: the end of the header block, the first body
    // bytes or finish(). The guard keeps later calls from adding a second one.
    void queueStatus() {
        if (statusQueued) return;
        statusQueued = true;
        const std::string length = headers.value("Content-Length");
        std::uint64_t announced = 0;
        auto [end, error] =
            std::from_chars(length.data(), length.data() + length.size(), announced);
        // The whole text must be a number: "1024" gives 1024, while a missing length, "12, 12" or
        // an overflow gives 0, which stands for an unknown total.
        total = (error == std::errc() && end == length.data() + length.size()) ? announced : 0;
        HttpReport report;
        report.kind = HttpReport::Kind::Status;
        report.status = code;
        report.headers = headers;
        pending.push_back(std::move(report));
    }

    // Extends the Progress report at the end of the queue if there is one. Pieces of 16000 and
    // 1000 bytes arriving before the same pump leave a single report with loaded at 17000.
    void queueProgress() {
        // One progress report per pump is enough: later bytes only raise the count.
        if (!pending.empty() && pending.back().kind == HttpReport::Kind::Progress) {
            pending.back().loaded = body.size();
            return;
        }
        HttpReport report;
        report.kind = HttpReport::Kind::Progress;
        report.loaded = body.size();
        report.total = total;
        pending.push_back(std::move(report));
    }

    // Called by libcurl with one header line at a time, not null-terminated, hence the explicit
    // length. Returning any number other than `bytes` would abort the transfer.
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        const std::string_view line(data, bytes);
        const std::string text = trim(line);
        if (text.starts_with("HTTP/")) {
            // A status line opens a new block, so the headers of a redirect or interim answer must
            // go or they would mix with those of the final one. In "HTTP/1.1 302 Found" the space
            // is at index 8 and the number is read from index 9, giving 302.
            transfer.headers.clear();
            const std::size_t space = text.find(' ');
            int code = 0;
            if (space != std::string::npos)
                std::from_chars(text.data() + space + 1, text.data() + text.size(), code);
            transfer.code = code;
        } else if (text.empty()) {
            // End of a block: the answer's own status, unless libcurl goes on to another one.
            const bool interim = transfer.code < 200;
            // Interim answers below 200 and followed redirects queue nothing, so the sink sees the
            // status of the last answer alone.
            if (!interim && !isRedirect(transfer.code, transfer.headers)) transfer.queueStatus();
        } else if ((line.front() == ' ' || line.front() == '\t') && !transfer.headers.empty()) {
            // An old-style folded line continues the previous header.
            auto entries = transfer.headers.entries();
            // `entries` is a copy, so it survives the clear() below and the headers can be added
            // again in their old order. "one" followed by an indented "two" becomes "one two".
            entries.back().second += " " + text;
            transfer.headers.clear();
            for (auto& [name, value] : entries)
                transfer.headers.add(std::move(name), std::move(value));
        } else if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
            // The split is at the first colon, so later ones stay in the value: "X-Ratio: 4:3"
            // gives "X-Ratio" and "4:3". A line with no colon is ignored.
            transfer.headers.add(trim(std::string_view(text).substr(0, colon)),
                                 trim(std::string_view(text).substr(colon + 1)));
        }
        return bytes;
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // Makes sure the status stands in the queue before the first progress report.
        transfer.queueStatus();
        // Counts the bytes that really arrive, so it also holds for answers that announce no
        // length. With a cap of 1000 and 900 bytes stored, 100 more are accepted and 101 are
        // refused.
        if (transfer.body.size() + bytes > transfer.exchange.settings.maxResponseBytes) {
            // To libcurl the refusal is a plain write error; this flag lets finish() report the
            // size as the cause.
            transfer.overCap = true;
            return 0;  // anything but `bytes` makes libcurl stop with a write error
        }
        transfer.body.append(data, bytes);
        transfer.queueProgress();
        return bytes;
    }
};

CurlHttpTransport::CurlHttpTransport() {
    initialiseCurlOnce();
    // May be null on failure; start() then queues a failure, and collect() and waitForActivity()
    // return at once.
    multi_ = curl_multi_init();
}

// Easy handles have to leave the multi handle before it is cleaned up. cancel() erases the entry
// it is given, so the loop ends, and no sink is called.
CurlHttpTransport::~CurlHttpTransport() {
    while (!transfers_.empty())
        cancel(transfers_.begin()->first);
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Failures to start are queued like other reports and reach the sink at the next pump, after the
// caller has received the id.
ExchangeId CurlHttpTransport::start(HttpExchange exchange, Sink sink) {
    const ExchangeId id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->exchange = std::move(exchange);
    transfer->sink = std::move(sink);
    // Stays valid after the unique_ptr is moved into the map below, since the object itself does
    // not move.
    Transfer& t = *transfer;
    const HttpExchange& x = t.exchange;
    const HttpSettings& settings = x.settings;

    t.easy = curl_easy_init();
    if (!t.easy || !multi_) {
        t.done = true;
        HttpReport report;
        report.kind = HttpReport::Kind::Failure;
        report.message = "the HTTP library could not start a transfer";
        t.pending.push_back(std::move(report));
        transfers_.emplace(id, std::move(transfer));
        return id;
    }
    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, x.url.c_str());
    // Lets collect() find the Transfer again from a finished easy handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
    // Keeps libcurl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(HttpSettings::kMaxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a file of its own the setting is left alone and libcurl uses its default
    // certificates.
    if (!settings.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
    // Ends a transfer whose announced length is above the cap before the body is read; onBody
    // enforces the same cap on the received bytes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(settings.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);

    for (const auto& [name, value] : x.headers.entries()) {
        // "Name:" alone would remove one of libcurl's own headers; "Name;" sends it empty.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // libcurl copies the line, so the local string may go. The call returns the list's head,
        // which has to be stored.
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    // No waiting for a "100 Continue" before large bodies.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    // The list is not copied: it has to outlive the easy handle, which is why release() frees it
    // second.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);

    switch (x.method) {
        case HttpMethod::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // libcurl sends a request again, unasked, when a reused connection closes before
            // any answer: a POST would run twice and its drop would be reported as a success.
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            // An explicit size lets the body contain zero bytes; otherwise libcurl would measure
            // it with strlen.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(x.body.size()));
            // libcurl keeps this pointer without copying the data, so the body in t.exchange must
            // not be changed or moved while the transfer runs.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, x.body.data());
            break;
        case HttpMethod::Delete:
            // This replaces just the method word. POSTFIELDS below is what makes libcurl send a
            // body, so it is left unset when there is none.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            if (!x.body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(x.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, x.body.data());
            }
            break;
    }

    if (x.credentials) {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(easy, CURLOPT_USERNAME, x.credentials->user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, x.credentials->password.c_str());
        // libcurl's default, stated: the login does not follow a redirect to another host.
        curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
    }

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        // Marked done so that pump() delivers the failure and then removes the entry, with
        // release() freeing the handle.
        t.done = true;
        HttpReport report;
        report.kind = HttpReport::Kind::Failure;
        report.message = "the HTTP library refused the transfer";
        t.pending.push_back(std::move(report));
    }
    transfers_.emplace(id, std::move(transfer));
    return id;
}

// The order matters: out of the multi handle, then cleanup, then the header list the handle was
// still pointing to. Nulling the pointers makes a second call harmless, which happens when
// finish() has released the transfer and pump() then cancels it.
void CurlHttpTransport::release(Transfer& transfer) {
    if (transfer.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    if (transfer.headerList) {
        curl_slist_free_all(transfer.headerList);
        transfer.headerList = nullptr;
    }
}

// Drops the exchange along with its undelivered reports; the sink hears nothing more. An unknown
// or already removed id is ignored.
void CurlHttpTransport::cancel(ExchangeId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    release(*it->second);
    transfers_.erase(it);
}

// Queues the final report and frees the libcurl handle, while the Transfer itself stays until
// pump() has delivered the queue. The code comes as an int, so the header needs no libcurl types.
void CurlHttpTransport::finish(Transfer& transfer, int curlCode) {
    transfer.done = true;
    const auto code = static_cast<CURLcode>(curlCode);
    HttpReport report;
    if (code == CURLE_OK) {
        // Nothing queued a status on the way, so libcurl's own response code is used; a Complete
        // report thus has a Status before it.
        if (!transfer.statusQueued) {
            long responseCode = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &responseCode);
            transfer.code = static_cast<int>(responseCode);
            transfer.queueStatus();
        }
        report.kind = HttpReport::Kind::Complete;
        report.body = std::move(transfer.body);
    } else {
        curl_off_t connectTime = 0;
        // Has to be read before release() frees the handle. It stays 0 when no connection was
        // made, which classify() uses for timeouts.
        curl_easy_getinfo(transfer.easy, CURLINFO_CONNECT_TIME_T, &connectTime);
        report.kind = HttpReport::Kind::Failure;
        // The cap can be hit in onBody or in libcurl's own length check; both end in the same kind
        // and message.
        if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            report.error = HttpErrorKind::Io;
            report.message = "answer larger than " +
                             std::to_string(transfer.exchange.settings.maxResponseBytes) + " bytes";
        } else {
            report.error = classify(code, connectTime > 0);
            // errorText holds the detailed message when libcurl wrote one; otherwise the general
            // text for the code is used.
            report.message = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
        }
    }
    transfer.pending.push_back(std::move(report));
    release(transfer);
}

void CurlHttpTransport::waitForActivity(int maxMs) {
    if (!multi_ || transfers_.empty() || maxMs <= 0) return;
    // Unlike curl_multi_wait, this also waits while no socket is open yet.
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMs, nullptr);
}

// Moves the transfers on without waiting and without calling a sink, so it may run apart from
// pump(); the reports gather in `pending` until then.
void CurlHttpTransport::collect() {
    if (!multi_ || transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto* transfer = reinterpret_cast<Transfer*>(privateData);
        // The result is read from the message before finish() runs, because removing the easy
        // handle invalidates the message. Nothing may use `message` after this call.
        if (transfer && !transfer->done) finish(*transfer, message->data.result);
    }
}

// Lists exchanges still running in libcurl; a finished one is left out even if its last report
// still waits for pump(). The port is 0 while there is no connection.
std::vector<HttpTransport::Open> CurlHttpTransport::unanswered() const {
    std::vector<Open> open;
    for (const auto& [id, transfer] : transfers_) {
        if (transfer->done) continue;
        long port = 0;
        if (transfer->easy) curl_easy_getinfo(transfer->easy, CURLINFO_LOCAL_PORT, &port);
        open.push_back({httpMethodName(transfer->exchange.method), transfer->exchange.url,
                        static_cast<int>(port), transfer->exchange.settings.totalTimeoutMs});
    }
    return open;
}

void CurlHttpTransport::pump() {
    // A sink that calls pump() again returns here, so deliveries do not nest.
    if (pumping_) return;
    pumping_ = true;
    collect();

    // Sinks may start or cancel exchanges, which changes the map, so the loop runs over a copy of
    // the ids. An exchange started by a sink waits for the next pump.
    std::vector<ExchangeId> ids;
    ids.reserve(transfers_.size());
    for (const auto& [id, transfer] : transfers_)
        ids.push_back(id);
    for (ExchangeId id : ids) {
        auto it = transfers_.find(id);
        if (it == transfers_.end() || it->second->pending.empty()) continue;
        // Reports and sink are taken out of the Transfer because the sink may cancel the exchange
        // and so destroy it. `ended` is read along with them: if a sink calls collect() and the
        // transfer finishes there, its last report is kept for the next pump.
        std::vector<HttpReport> reports = std::move(it->second->pending);
        it->second->pending.clear();
        const bool ended = it->second->done;
        Sink sink = it->second->sink;
        for (HttpReport& report : reports) {
            // A listener may have cancelled this exchange during the previous report.
            if (!transfers_.count(id)) break;
            sink(report);
        }
        // Does nothing if a sink has already cancelled the exchange.
        if (ended) cancel(id);
    }
    pumping_ = false;
}

}  // namespace platform
