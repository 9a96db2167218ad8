#pragma once

#include <cstddef>

#include <httplib.h>

namespace demo {

// A request body read by the server itself, under one cap whatever its transfer encoding: the
// HTTP library holds a body with a length to its cap, but takes a chunked one whole.
class BodyReader {
public:
    enum class Outcome { Read, TooLarge, Broken };

    // Fills `into` (a copy of the request) with the body, or with the parts of a multipart
    // body. Past the cap the rest is read and dropped, so the refusal reaches a client that is
    // still sending; an urlencoded body has the library's own smaller cap.
    static Outcome read(const httplib::ContentReader& reader, httplib::Request& into,
                        std::size_t maximumBytes);

    // As the library refuses an urlencoded body.
    static constexpr std::size_t kMaximumFormBytes = 8192;
};

}  // namespace demo
