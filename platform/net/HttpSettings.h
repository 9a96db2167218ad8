#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Limits of every request. Certificates are always verified; `caFile` names an authority file
// (a private server's certificate) trusted besides the system's certificate folder.
struct HttpSettings {
    long connectTimeoutMs = 15000;
    // The whole exchange, redirects included; 0 leaves it unbounded.
    long totalTimeoutMs = 60000;
    // Answers longer than this end in an I/O error instead of filling the memory.
    std::uint64_t maxResponseBytes = 32u << 20;
    std::string caFile;

    // Redirects followed before the request fails.
    static constexpr int kMaxRedirects = 5;

    bool operator==(const HttpSettings& other) const = default;
};

}  // namespace platform
