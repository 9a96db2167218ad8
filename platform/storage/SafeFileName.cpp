/*
 * Builds the file name byte by byte, then adds the caller's suffix as it stands and checks the
 * total length.
 */
#include "platform/storage/SafeFileName.h"

namespace platform {

namespace {

bool isKeptAsIs(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '.' || byte == '_' || byte == '-';
}

}  // namespace

std::optional<std::string> SafeFileName::encode(std::string_view name, std::string_view suffix) {
    if (name.empty()) return std::nullopt;
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto byte = static_cast<unsigned char>(name[i]);
        // A dot is escaped only in first place, so ".a/b" becomes "%2Ea%2Fb".
        if (isKeptAsIs(byte) && !(i == 0 && byte == '.')) {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    encoded += suffix;
    // The limit covers the suffix too, and each escaped byte counts as three characters.
    if (encoded.size() > MAX_LENGTH) return std::nullopt;
    return encoded;
}

}  // namespace platform
