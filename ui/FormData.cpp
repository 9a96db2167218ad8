/*
 * Collects named values as raw bytes and serialises them, in the order they were added, into a
 * multipart/form-data body. The append overloads convert text and numbers to bytes and end in the
 * one that stores the part. The boundary is drawn once at construction and shared by the body and
 * the content type, which must agree for a server to split the parts. Building the body changes
 * nothing, so it can be repeated, or parts added in between.
 */
#include "ui/FormData.h"

#include <charconv>
#include <cmath>

#include "platform/time/Random.h"

namespace {

constexpr std::string_view kChars =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kBoundaryPrefix = "----EaselryUploadBoundary";
// The random tail makes it improbable that a part's own bytes contain the delimiter.
constexpr int kRandomLength = 16;

void write(FormData::Bytes& body, std::string_view text) {
    body.insert(body.end(), text.begin(), text.end());
}

// A quote or a line break in a name would end the header early and let the text forge a part of
// its own; they travel percent-encoded, as browsers send them.
std::string escapeHeaderValue(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size());
    for (char c : value) {
        if (c == '"')
            escaped += "%22";
        else if (c == '\r')
            escaped += "%0D";
        else if (c == '\n')
            escaped += "%0A";
        else
            escaped += c;
    }
    return escaped;
}

// A content type is the caller's own header value; a line break in it would start a header.
std::string withoutLineBreaks(std::string_view value) {
    std::string kept;
    for (char c : value)
        if (c != '\r' && c != '\n') kept += c;
    return kept;
}

FormData::Bytes textBytes(std::string_view text) {
    return FormData::Bytes(text.begin(), text.end());
}

std::string numberText(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
    // Negative zero compares equal to 0, so it is sent as "0" rather than "-0".
    if (number == 0) return "0";
    char buffer[64];
    // The shortest form of a double fits well within 64 characters, so the error result is not
    // tested.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, end);
}

}  // namespace

FormData::FormData() : boundary_(makeBoundary()) {}

std::string FormData::makeBoundary() {
    std::string boundary(kBoundaryPrefix);
    for (int i = 0; i < kRandomLength; ++i) {
        // Scales the draw to an index into 62 characters: 0.5 gives 31, the letter v. The clamp
        // covers a draw that lands on the upper end.
        auto index = static_cast<std::size_t>(platform::Random::next() * kChars.size());
        if (index >= kChars.size()) index = kChars.size() - 1;
        boundary += kChars[index];
    }
    return boundary;
}

void FormData::append(std::string name, Bytes value, std::optional<std::string> filename,
                      std::string contentType) {
    parts_.push_back(
        Part{std::move(name), std::move(value), std::move(filename), std::move(contentType)});
}

void FormData::append(std::string name, std::string_view text, std::optional<std::string> filename,
                      std::string contentType) {
    append(std::move(name), textBytes(text), std::move(filename), std::move(contentType));
}

void FormData::append(std::string name, const char* text, std::optional<std::string> filename,
                      std::string contentType) {
    // A null pointer becomes an empty value; building a string_view from null would be undefined.
    append(std::move(name), std::string_view(text ? text : ""), std::move(filename),
           std::move(contentType));
}

void FormData::append(std::string name, double number, std::optional<std::string> filename,
                      std::string contentType) {
    append(std::move(name), textBytes(numberText(number)), std::move(filename),
           std::move(contentType));
}

void FormData::append(std::string name, std::int64_t number, std::optional<std::string> filename,
                      std::string contentType) {
    append(std::move(name), textBytes(std::to_string(number)), std::move(filename),
           std::move(contentType));
}

// Without this overload an int argument would be ambiguous between the double and the 64-bit
// versions.
void FormData::append(std::string name, int number, std::optional<std::string> filename,
                      std::string contentType) {
    append(std::move(name), static_cast<std::int64_t>(number), std::move(filename),
           std::move(contentType));
}

// With boundary B and two parts the layout is --B, part, --B, part, --B--. The first delimiter is
// written before the loop, and each pass writes the one after its part, closing it on the last
// pass.
FormData::Bytes FormData::body() const {
    Bytes body;
    write(body, "--");
    write(body, boundary_);
    if (parts_.empty()) {
        // No parts: the closing delimiter alone, rather than an opening with nothing after it.
        write(body, "--\r\n");
        return body;
    }
    write(body, "\r\n");
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& part = parts_[i];
        write(body, "Content-Disposition: form-data; name=\"");
        write(body, escapeHeaderValue(part.name));
        write(body, "\"");
        // A missing or empty file name makes the part a plain field, without a content type.
        if (part.filename && !part.filename->empty()) {
            write(body, "; filename=\"");
            write(body, escapeHeaderValue(*part.filename));
            write(body, "\"\r\nContent-Type: ");
            write(body, withoutLineBreaks(part.contentType));
        }
        write(body, "\r\n\r\n");
        body.insert(body.end(), part.value.begin(), part.value.end());
        // This line break belongs to the delimiter, not to the value, so the value's bytes arrive
        // unchanged even when they end in a line break.
        write(body, "\r\n--");
        write(body, boundary_);
        // The closing delimiter ends its line, as browsers send it: some servers' parsers refuse
        // a body without that last line break.
        write(body, i + 1 == parts_.size() ? "--\r\n" : "\r\n");
    }
    return body;
}

// The boundary is given bare here; the two leading dashes belong only to the delimiters in the
// body.
std::string FormData::contentType() const {
    return "multipart/form-data; boundary=" + boundary_;
}
