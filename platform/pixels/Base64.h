#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Standard Base64 (RFC 4648 alphabet, with padding) over GLib's codec.
class Base64 {
public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    static std::string encode(std::string_view text);
    // Line breaks and spaces are skipped; any other character outside the alphabet, or padding
    // in the wrong place, makes the text invalid and gives nullopt.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

}  // namespace platform
