/*
 * Reads the variables out of a link that opens the app, and from them a map id. sharedMapId builds
 * on query, which rejects a foreign scheme or a malformed pair, and then passes the id text to
 * idNumber.
 */
#include "main/lx/AppLink.h"

#include <cctype>
#include <limits>

#include "platform/net/Url.h"

namespace {

// Compares without regard to case, as URL schemes require. The casts matter: std::tolower is
// undefined for negative char values.
bool sameLetters(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(left[index])) !=
            std::tolower(static_cast<unsigned char>(right[index]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::map<std::string, std::string>> AppLink::query(std::string_view link) {
    const std::size_t separator = link.find("://");
    if (separator == std::string_view::npos) return std::nullopt;
    if (!sameLetters(link.substr(0, separator), SCHEME)) return std::nullopt;
    std::string_view rest = link.substr(separator + 3);
    const std::size_t further = rest.find("://");
    if (further != std::string_view::npos) rest = rest.substr(0, further);
    if (rest.empty()) return std::nullopt;

    std::map<std::string, std::string> variables;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        // Doubled or trailing "&" signs are skipped, but a pair without a name or without "="
        // rejects the whole link.
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        // A '+' is a space in a query.
        std::string name(pair.substr(0, equals));
        std::string value(pair.substr(equals + 1));
        for (std::string* part : {&name, &value}) {
            for (char& character : *part)
                if (character == '+') character = ' ';
        }
        // Decoding comes after splitting and after the '+' step, so an encoded "&" or "+" survives
        // inside a value. For a repeated name emplace keeps the first value.
        variables.emplace(platform::Url::percentDecode(name), platform::Url::percentDecode(value));
    }
    if (variables.empty()) return std::nullopt;
    return variables;
}

std::optional<int> AppLink::sharedMapId(std::string_view link) {
    const auto variables = query(link);
    if (!variables) return std::nullopt;
    const auto type = variables->find("type");
    if (type == variables->end() || type->second != SHARE_MAP_TYPE) return std::nullopt;
    const auto id = variables->find("id");
    return id == variables->end() ? 0 : idNumber(id->second);
}

int AppLink::idNumber(std::string_view text) {
    if (text.empty()) return 0;
    long long value = 0;
    for (const char character : text) {
        if (!std::isdigit(static_cast<unsigned char>(character))) return 0;
        value = value * 10 + (character - '0');
        // Checked after every digit, so the wider value can't overflow however long the text is.
        if (value > std::numeric_limits<int>::max()) return 0;
    }
    return static_cast<int>(value);
}
