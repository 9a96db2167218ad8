/*
 * Drains a request body through the library's content reader into the request and sorts the result
 * into read, too large or broken. Multipart parts and plain bodies share one counting lambda, so a
 * single running total decides for both.
 */
#include "demo/src/BodyReader.h"

#include <string>

namespace demo {

BodyReader::Outcome BodyReader::read(const httplib::ContentReader& reader, httplib::Request& into,
                                     std::size_t maximumBytes) {
    std::size_t total = 0;
    bool tooLarge = false;
    // Counts every byte, keeps them only while under the cap.
    auto keep = [&](std::string& target, const char* data, std::size_t length) {
        total += length;
        if (total > maximumBytes) tooLarge = true;
        if (!tooLarge) target.append(data, length);
        // Returning true keeps the reader going. With a cap of 10 and two chunks of 6, the second
        // brings the total to 12 and is not stored.
        return true;
    };
    bool read = false;
    if (into.is_multipart_form_data()) {
        std::string* content = nullptr;
        read = reader(
            [&](const httplib::MultipartFormData& header) {
                if (tooLarge) return true;
                auto part = into.files.emplace(header.name, header);
                content = &part->second.content;
                return true;
            },
            [&](const char* data, std::size_t length) {
                std::string dropped;
                return keep(content && !tooLarge ? *content : dropped, data, length);
            });
        if (tooLarge) into.files.clear();
    } else {
        read = reader(
            [&](const char* data, std::size_t length) { return keep(into.body, data, length); });
        const bool form =
            into.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) ==
            0;
        // The total is known only after the read: 8192 bytes pass, 8193 do not.
        if (form && total > kMaximumFormBytes) tooLarge = true;
        if (tooLarge) into.body.clear();
    }
    // Tested before the read result, so an oversized body whose read also failed still counts as
    // too large.
    if (tooLarge) return Outcome::TooLarge;
    return read ? Outcome::Read : Outcome::Broken;
}

}  // namespace demo
