#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Turns any text (a store name, an id from server data) into one plain file name. Every byte
// outside [A-Za-z0-9._-], "%" included, and a leading dot are percent-encoded, so the mapping is
// one to one and the result never holds a separator or starts with ".".
class SafeFileName {
public:
    static constexpr std::size_t MAX_LENGTH = 200;
    // std::nullopt for an empty name or one longer than MAX_LENGTH once encoded.
    static std::optional<std::string> encode(std::string_view name, std::string_view suffix);
};

}  // namespace platform
