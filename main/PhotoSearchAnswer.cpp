#include "main/PhotoSearchAnswer.h"

#include "platform/data/JsonValue.h"

RecognitionMatch PhotoSearchAnswer::read(std::string_view answer) {
    RecognitionMatch match;
    const std::optional<platform::JsonValue> parsed = platform::JsonValue::parse(answer);
    if (!parsed || !parsed->isObject()) return match;
    const platform::JsonValue results = (*parsed)["results"];
    if (!results.isArray() || results.empty()) return match;
    const platform::JsonValue item = results[std::size_t{0}]["item"];
    const platform::JsonValue uuid = item["uuid"];
    // A result without a usable id cannot open anything.
    if (!uuid.isString() && !uuid.isNumber()) return match;
    match.id = uuid.asString();
    if (match.id.empty()) return match;
    match.name = item["name"].asString();
    match.found = true;
    return match;
}

std::string PhotoSearchAnswer::idAfterDash(const std::string& matchId) {
    const std::size_t first = matchId.find('-');
    if (first == std::string::npos) return matchId;
    const std::size_t second = matchId.find('-', first + 1);
    return matchId.substr(first + 1,
                          second == std::string::npos ? std::string::npos : second - first - 1);
}

bool PhotoSearchAnswer::isSafeId(std::string_view id) {
    if (id.empty()) return false;
    for (const char character : id) {
        const bool letter =
            (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
        const bool digit = character >= '0' && character <= '9';
        if (!letter && !digit && character != '_') return false;
    }
    return true;
}
