#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A multipart/form-data request body built from named parts, some of them files. The body and
// its content type go to the HTTP client as a raw POST body.
class FormData {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Each object draws its own boundary.
    FormData();

    // Adds a part at the end. The content type is written only for a part with a file name.
    void append(std::string name, Bytes value, std::optional<std::string> filename = std::nullopt,
                std::string contentType = "image/jpeg");
    void append(std::string name, std::string_view text,
                std::optional<std::string> filename = std::nullopt,
                std::string contentType = "image/jpeg");
    void append(std::string name, const char* text,
                std::optional<std::string> filename = std::nullopt,
                std::string contentType = "image/jpeg");
    // A number travels as its shortest decimal rendering ("3", "40.7465").
    void append(std::string name, double number, std::optional<std::string> filename = std::nullopt,
                std::string contentType = "image/jpeg");
    void append(std::string name, std::int64_t number,
                std::optional<std::string> filename = std::nullopt,
                std::string contentType = "image/jpeg");
    void append(std::string name, int number, std::optional<std::string> filename = std::nullopt,
                std::string contentType = "image/jpeg");

    // Makes the request a POST carrying this body as its raw body, and returns it. Works on any
    // request with a `method` enum that has `Post` and an optional `body` of `contentType` and
    // `bytes`, so this class needs nothing of the HTTP client. The bytes argument is not used;
    // callers pass the picture there.
    template <typename Request>
    Request& apply(Request& request, const Bytes& unused = {}) const;

    Bytes body() const;
    // "multipart/form-data; boundary=" and the boundary.
    std::string contentType() const;
    const std::string& boundary() const { return boundary_; }

private:
    struct Part {
        std::string name;
        Bytes value;
        std::optional<std::string> filename;
        std::string contentType;
    };

    static std::string makeBoundary();

    std::vector<Part> parts_;
    std::string boundary_;
};

template <typename Request>
Request& FormData::apply(Request& request, const Bytes&) const {
    Bytes bytes = body();
    request.method = decltype(request.method)::Post;
    auto& target = request.body.emplace();
    target.contentType = contentType();
    target.bytes.assign(bytes.begin(), bytes.end());
    return request;
}
