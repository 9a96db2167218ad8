/*
 * Keeps a bounded, in-memory history of requests as JSON entries, with secrets masked before they
 * are stored. Append hands out a sequence number, and the later calls that record a fault or an
 * outcome use it to reach the same entry. One mutex guards both the deque and the counter. Numbers
 * in the deque stay consecutive, which lets an entry be found by subtraction instead of a search.
 */
#include "demo/src/RequestLog.h"

#include <set>

#include "platform/text/Utf8.h"

namespace demo {

namespace {

// Compared exactly, case included, against query and form names. Tokens in the path have no name
// and are recognised by shape in redactPath.
const std::set<std::string> kSecretNames{"token", "password"};

// Requests refused for bytes that are not UTF-8 are logged too, with those bytes replaced, so
// the log can always be written out.
std::string loggable(const std::string& text) {
    return platform::text::Utf8::makeValid(text);
}

// Writes an array of [name, value] arrays, since an object would lose repeated names and their
// order.
Json pairsToJson(const RequestContext::Pairs& pairs) {
    Json out = Json::array();
    for (const auto& [name, value] : pairs)
        out.push_back(
            Json::array({loggable(name), kSecretNames.count(name) ? "***" : loggable(value)}));
    return out;
}

std::string sourceName(RequestContext::TokenSource source) {
    switch (source) {
        case RequestContext::TokenSource::Form:
            return "form";
        case RequestContext::TokenSource::Query:
            return "query";
        case RequestContext::TokenSource::Path:
            return "path";
    }
    return "";
}

std::string methodName(Method method) {
    switch (method) {
        case Method::Get:
            return "GET";
        case Method::Post:
            return "POST";
        case Method::Delete:
            return "DELETE";
    }
    return "";
}

}  // namespace

int RequestLog::append(const RequestContext& request, const std::string& route) {
    Json entry;
    entry["method"] = methodName(request.method());
    entry["route"] = route;
    entry["path"] = loggable(redactPath(request.path()));
    entry["query"] = pairsToJson(request.queryPairs());
    entry["form"] = pairsToJson(request.formPairs());
    // Parts are logged by size, never by content, so a token or password sent as a multipart field
    // stays out too.
    Json parts = Json::array();
    for (const RequestContext::Part& part : request.parts()) {
        parts.push_back(Json{{"name", loggable(part.name)},
                             {"filename", loggable(part.filename)},
                             {"size", part.content.size()}});
    }
    entry["parts"] = parts;
    entry["user"] = request.isGuest() ? Json(nullptr) : Json(request.user());
    Json sources = Json::array();
    for (auto source : request.tokenSources())
        sources.push_back(sourceName(source));
    entry["token_sources"] = sources;
    entry["token_mismatch"] = request.tokenMismatch();
    // Placeholders: setFault and finish fill these in later. An entry that is never finished keeps
    // reading "pending".
    entry["fault"] = nullptr;
    entry["outcome"] = "pending";
    entry["status"] = nullptr;

    // The entry is built before the lock is taken, so other threads wait only for numbering and
    // storing. Both happen under one lock, or entries could land out of sequence.
    std::lock_guard lock(mutex_);
    int seq = nextSeq_++;
    Json ordered{{"seq", seq}};
    ordered.update(entry);
    entries_.push_back(std::move(ordered));
    // Dropping from the front keeps the numbers consecutive: the 10001st append removes 1 and
    // leaves 2 to 10001.
    if (entries_.size() > kCapacity) entries_.pop_front();
    return seq;
}

// A number whose entry has already been dropped is ignored. Without a status the field is null.
void RequestLog::finish(int seq, const std::string& outcome, std::optional<int> status) {
    std::lock_guard lock(mutex_);
    if (Json* entry = find(seq)) {
        (*entry)["outcome"] = outcome;
        (*entry)["status"] = status ? Json(*status) : Json(nullptr);
    }
}

void RequestLog::setFault(int seq, const std::string& fault) {
    std::lock_guard lock(mutex_);
    if (Json* entry = find(seq)) (*entry)["fault"] = fault;
}

// Returns a copy made under the lock, so the caller can read it while requests go on being logged.
Json RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    Json out = Json::array();
    for (const Json& entry : entries_)
        out.push_back(entry);
    return out;
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    nextSeq_ = 1;
}

// Masks every segment shaped like a token, while resolveToken stops at the first. Empty segments
// pass through, so leading, doubled and trailing slashes survive.
std::string RequestLog::redactPath(const std::string& path) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string segment = path.substr(start, end == std::string::npos ? end : end - start);
        out += RequestContext::looksLikeToken(segment) ? "***" : segment;
        if (end == std::string::npos) break;
        out += '/';
        start = end + 1;
    }
    return out;
}

// The caller must hold mutex_ and use the pointer only while holding it, because another append
// may drop the entry.
Json* RequestLog::find(int seq) {
    // Sequence numbers rise by one, so the entry sits at a known distance from the front.
    if (entries_.empty()) return nullptr;
    int first = entries_.front()["seq"].get<int>();
    // With entries 5, 6 and 7 stored, 7 gives index 2, while 4 (already dropped) and 8 (not
    // issued) give null.
    if (seq < first || seq - first >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(seq - first)];
}

}  // namespace demo
