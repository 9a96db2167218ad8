/*
 * Splits an incoming HTTP request into query pairs, form pairs and multipart parts, then settles
 * which token it carries. The constructor does all of this once, and the lookups afterwards only
 * read the stored lists. Lists keep repeated names, and lookups scan them from the back. Token
 * resolution goes through those same lookups, so it has to run after the lists are filled.
 */
#include "demo/src/RequestContext.h"

#include <algorithm>

namespace demo {

namespace {

// The -1 for a non-digit doubles as the validity test in percentDecode.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Walking backwards makes the last pair win: for "a=1&a=2" the name a gives "2". A name present
// with an empty value gives an empty string, not nullopt.
std::optional<std::string> lastValue(const RequestContext::Pairs& pairs, const std::string& name) {
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        if (it->first == name) return it->second;
    return std::nullopt;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

RequestContext::RequestContext(Method method, std::string path, const httplib::Request& request)
    : method_(method), path_(std::move(path)), body_(request.body) {
    contentType_ = request.get_header_value("Content-Type");
    auto mark = request.target.find('?');
    // Parsed from the raw target, so pairs keep their order and repeats. Without a '?' the list
    // stays empty.
    if (mark != std::string::npos) query_ = parsePairs(request.target.substr(mark + 1));
    // Only the start is compared, so a "; charset=UTF-8" suffix is accepted. For other content
    // types form_ stays empty.
    if (startsWith(contentType_, "application/x-www-form-urlencoded")) form_ = parsePairs(body_);
    for (const auto& [name, file] : request.files)
        parts_.push_back({file.name, file.filename, file.content_type, file.content});
    // Must stay last: it reads path_, query_, form_ and parts_.
    resolveToken();
}

std::optional<std::string> RequestContext::query(const std::string& name) const {
    return lastValue(query_, name);
}

// Urlencoded pairs come before multipart parts. Parts with a file name are passed over, so an
// upload is never returned as a field value; part() does find it.
std::optional<std::string> RequestContext::form(const std::string& name) const {
    if (auto value = lastValue(form_, name)) return value;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it)
        if (it->name == name && it->filename.empty()) return it->content;
    return std::nullopt;
}

// A form field that is present but empty still hides a query value of the same name, because
// presence decides, not content.
std::optional<std::string> RequestContext::variable(const std::string& name) const {
    if (auto value = form(name)) return value;
    return query(name);
}

std::string RequestContext::variableOr(const std::string& name, const std::string& fallback) const {
    return variable(name).value_or(fallback);
}

// The pointer leads into parts_, so it must not outlive this context. Null means no part has the
// name.
const RequestContext::Part* RequestContext::part(const std::string& name) const {
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// A static empty string gives an index past the end something to refer to after the call returns.
const std::string& RequestContext::capture(std::size_t index) const {
    static const std::string kNone;
    return index < captures_.size() ? captures_[index] : kNone;
}

// Turns "a%20b+c" into "a b c". A '%' without two hex digits after it, as in "%zz" or a final
// "%4", is copied unchanged instead of failing. Decoding can produce arbitrary bytes, so the
// result need not be UTF-8.
std::string RequestContext::percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Splits before decoding, so an encoded "%26" or "%3D" stays inside its value. Only the first '='
// separates: "a=b=c" gives a with "b=c", and "a" alone gives a with an empty value.
RequestContext::Pairs RequestContext::parsePairs(const std::string& text) {
    Pairs pairs;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        // The last field ends at the text's end; start then becomes size + 1, which stops the
        // loop.
        if (end == std::string::npos) end = text.size();
        std::string field = text.substr(start, end - start);
        if (!field.empty()) {  // "&&" and a trailing "&" carry nothing
            std::size_t equals = field.find('=');
            if (equals == std::string::npos)
                pairs.emplace_back(percentDecode(field), "");
            else
                pairs.emplace_back(percentDecode(field.substr(0, equals)),
                                   percentDecode(field.substr(equals + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

// The length is the 4 characters of the prefix plus 24 lowercase letters or digits.
bool RequestContext::looksLikeToken(const std::string& text) {
    if (text.size() != 28 || !startsWith(text, "tok-")) return false;
    return std::all_of(text.begin() + 4, text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Gathers candidates in the order form, query, path; the first one found becomes the token. Every
// source that held one is recorded, even when its value loses.
void RequestContext::resolveToken() {
    std::vector<std::string> found;
    if (auto value = form("token")) {
        tokenSources_.push_back(TokenSource::Form);
        found.push_back(*value);
    }
    if (auto value = query("token")) {
        tokenSources_.push_back(TokenSource::Query);
        found.push_back(*value);
    }
    std::size_t start = 0;
    while (start < path_.size()) {
        std::size_t end = path_.find('/', start);
        if (end == std::string::npos) end = path_.size();
        std::string segment = path_.substr(start, end - start);
        if (looksLikeToken(segment)) {
            tokenSources_.push_back(TokenSource::Path);
            found.push_back(segment);
            // Only the first segment shaped like a token counts.
            break;
        }
        start = end + 1;
    }
    if (!found.empty()) token_ = found.front();
    // With A in the form and B in the query, the token is A and the mismatch flag is set. Equal
    // values from several sources are no mismatch.
    for (const std::string& other : found)
        if (other != token_) tokenMismatch_ = true;
    // A filled template with a token variable appended brings the name twice.
    for (const auto& [name, value] : query_)
        if (name == "token" && value != token_) tokenMismatch_ = true;
}

}  // namespace demo
