/*
 * Logs session changes and events as JSON lines, to a file first and then, with an endpoint set,
 * to a server. All lines pass through record(), which adds the shared fields, appends to the file
 * and queues a copy in pending_. sendPending() moves a batch into sending_ and posts it, one batch
 * at a time. sent() then either drops the batch and starts the next or puts it back in pending_.
 */
#include "platform/device/DesktopAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/net/HttpLoader.h"
#include "platform/net/Url.h"
#include "platform/storage/AppStorage.h"
#include "platform/time/WallClock.h"

namespace platform {

// An endpoint that is not an HTTP address becomes empty, which turns posting off; the file is
// still written.
DesktopAnalytics::DesktopAnalytics(Settings settings)
    : file_(settings.file.empty() ? AppStorage::directory() / FILE_NAME : settings.file),
      endpoint_(Url::isHttp(settings.endpoint) ? settings.endpoint : std::string()) {}

// The loader's callbacks hold a bare this, so a request still under way is closed before the
// members go.
DesktopAnalytics::~DesktopAnalytics() {
    if (loader_) loader_->close();
}

void DesktopAnalytics::startSession(const std::string&) {
    // Set before record(), so the session-start line already carries the new id.
    sessionId_ = std::to_string(WallClock::nowEpochMs());
    JsonValue line = JsonValue::object();
    line.set("kind", "session-start");
    record(std::move(line));
}

void DesktopAnalytics::endSession() {
    JsonValue line = JsonValue::object();
    line.set("kind", "session-end");
    record(std::move(line));
}

void DesktopAnalytics::logEvent(const std::string& name,
                                const std::optional<JsonValue>& parameters) {
    JsonValue line = JsonValue::object();
    line.set("kind", "event");
    line.set("event", name);
    if (parameters) line.set("parameters", *parameters);
    record(std::move(line));
}

void DesktopAnalytics::record(JsonValue line) {
    JsonValue full = JsonValue::object();
    full.set("at", WallClock::nowEpochMs());
    for (auto& [key, value] : line.members())
        full.set(key, value);
    if (!sessionId_.empty()) full.set("session", sessionId_);
    if (!userId_.empty()) full.set("user", userId_);
    if (!version_.empty()) full.set("version", version_);
    std::string text = full.dump();
    append(text);
    if (endpoint_.empty()) return;
    pending_.push_back(std::move(text));
    // The limit counts both queues, but only waiting lines are dropped, oldest first, because
    // those in sending_ belong to the request under way. With 100 being sent and 901 waiting, one
    // waiting line goes.
    while (pending_.size() + sending_.size() > MAX_PENDING_LINES && !pending_.empty())
        pending_.pop_front();
    sendPending();
}

void DesktopAnalytics::append(const std::string& line) {
    if (!AppStorage::ensureFolder(file_.parent_path())) return;
    // Non-blocking, so a FIFO in the log's place cannot hold the open; only a regular file
    // takes lines.
    int fd = ::open(file_.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    // One write per line, so lines of two writers never interleave.
    std::string withBreak = line + "\n";
    ssize_t written;
    // A signal that arrives before a byte is written gives EINTR, and the write is repeated. Any
    // other failure is not reported, and record() still queues the line for posting.
    do {
        written = ::write(fd, withBreak.data(), withBreak.size());
    } while (written < 0 && errno == EINTR);
    ::close(fd);
}

void DesktopAnalytics::sendPending() {
    // A filled sending_ means a request is under way; lines logged meanwhile wait until sent()
    // empties it.
    if (endpoint_.empty() || !sending_.empty() || pending_.empty()) return;
    std::string body;
    while (!pending_.empty() && sending_.size() < MAX_BATCH_LINES) {
        body += pending_.front();
        body += '\n';
        sending_.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    // A new loader per batch: the next batch may start from inside the last one's report.
    loader_ = HttpLoader::create();
    loader_->onComplete([this](const HttpCompleteEvent& event) {
        sent(event.status() >= 200 && event.status() < 300);
    });
    loader_->onError([this](const HttpErrorEvent&) { sent(false); });
    HttpRequest request;
    request.url = endpoint_;
    request.method = HttpMethod::Post;
    request.body = HttpRequest::Body{"application/x-ndjson", std::move(body)};
    loader_->load(request);
}

void DesktopAnalytics::sent(bool accepted) {
    if (accepted) {
        sending_.clear();
        // A backlog drains without waiting for new events: 250 waiting lines go out as 100, 100
        // and 50, as long as each batch is accepted.
        sendPending();
        return;
    }
    // Back to the front, in order; the next event retries them.
    while (!sending_.empty()) {
        // Taken from the back so the order survives: with a, b in sending_ and c waiting, b goes
        // in front first, then a, giving a, b, c.
        pending_.push_front(std::move(sending_.back()));
        sending_.pop_back();
    }
}

}  // namespace platform
