#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>

namespace demo {

enum class Method { Get, Post, Delete };

// One request as the handlers see it: query, form and multipart values kept apart (the token
// rule depends on where a value came from), the path captures of its route and the user that
// its token resolves to.
class RequestContext {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    struct Part {
        std::string name;
        std::string filename;
        std::string contentType;
        std::string content;
    };

    // Where a token arrived, in the order the server trusts them.
    enum class TokenSource { Form, Query, Path };

    RequestContext(Method method, std::string path, const httplib::Request& request);

    Method method() const { return method_; }
    const std::string& path() const { return path_; }
    const Pairs& queryPairs() const { return query_; }
    const Pairs& formPairs() const { return form_; }
    const std::vector<Part>& parts() const { return parts_; }
    const std::string& body() const { return body_; }
    const std::string& contentType() const { return contentType_; }

    // The last value of a name (repeated names: the last one wins).
    std::optional<std::string> query(const std::string& name) const;
    std::optional<std::string> form(const std::string& name) const;
    // Form first (text parts of a multipart body included), then the query.
    std::optional<std::string> variable(const std::string& name) const;
    std::string variableOr(const std::string& name, const std::string& fallback) const;
    const Part* part(const std::string& name) const;

    const std::string& token() const { return token_; }
    const std::vector<TokenSource>& tokenSources() const { return tokenSources_; }
    bool tokenMismatch() const { return tokenMismatch_; }

    void setCaptures(std::vector<std::string> captures) { captures_ = std::move(captures); }
    const std::string& capture(std::size_t index) const;

    int user() const { return user_; }
    void setUser(int user) { user_ = user; }
    bool isGuest() const { return user_ == 0; }

    static std::string percentDecode(const std::string& text);
    static Pairs parsePairs(const std::string& text);
    static bool looksLikeToken(const std::string& text);

private:
    void resolveToken();

    Method method_;
    std::string path_;
    Pairs query_;
    Pairs form_;
    std::vector<Part> parts_;
    std::string body_;
    std::string contentType_;
    std::string token_;
    std::vector<TokenSource> tokenSources_;
    bool tokenMismatch_ = false;
    std::vector<std::string> captures_;
    int user_ = 0;
};

}  // namespace demo
