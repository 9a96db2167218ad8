/*
 * Reads image-search answers into a RecognitionMatch, checks and cuts the ids they carry, and
 * picks the service for a photo. Both readers parse the text, test its shape and leave the id to
 * withId, so a failure at any stage gives the same "not found" result. They do not check the id's
 * characters; acceptId does that, and must be asked before an id is used in a URL.
 */
#include "main/PhotoSearchAnswer.h"

#include "platform/data/JsonValue.h"

namespace {

constexpr std::size_t kMaxIdLength = 64;

RecognitionMatch withId(const platform::JsonValue& id, const platform::JsonValue& name) {
    RecognitionMatch match;
    // An id that is neither text nor a number cannot open anything.
    if (!id.isString() && !id.isNumber()) return match;
    match.id = id.asString();
    // An empty id is no match, and found stays false.
    if (match.id.empty()) return match;
    match.name = name.asString();
    match.found = true;
    return match;
}

}  // namespace

RecognitionMatch PhotoSearchAnswer::read(std::string_view answer) {
    const std::optional<platform::JsonValue> parsed = platform::JsonValue::parse(answer);
    if (!parsed || !parsed->isObject()) return {};
    const platform::JsonValue results = (*parsed)["results"];
    if (!results.isArray() || results.empty()) return {};
    const platform::JsonValue item = results[std::size_t{0}]["item"];
    return withId(item["uuid"], item["name"]);
}

RecognitionMatch PhotoSearchAnswer::readOlder(std::string_view answer) {
    const std::optional<platform::JsonValue> parsed = platform::JsonValue::parse(answer);
    // The found flag is tested first: an id beside a false flag is ignored.
    if (!parsed || !parsed->isObject() || !(*parsed)["found"].asBool()) return {};
    return withId((*parsed)["id"], platform::JsonValue());
}

std::string PhotoSearchAnswer::keptPiece(const std::string& matchId) {
    const std::size_t first = matchId.find('-');
    if (first == std::string::npos) return matchId;
    // Without a second "-" the piece runs to the end. Neighbouring dashes, as in "a--b", give an
    // empty piece.
    const std::size_t second = matchId.find('-', first + 1);
    return matchId.substr(first + 1,
                          second == std::string::npos ? std::string::npos : second - first - 1);
}

bool PhotoSearchAnswer::isSafeId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    // Plain ranges keep the test independent of the locale and refuse every byte outside ASCII,
    // along with "/", "." and "%".
    for (const char character : id) {
        const bool letter =
            (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
        const bool digit = character >= '0' && character <= '9';
        if (!letter && !digit && character != '_' && character != '-') return false;
    }
    return true;
}

std::optional<std::string> PhotoSearchAnswer::acceptId(std::string_view matchId) {
    // The whole id is tested before the cut, so a bad character in a dropped piece also refuses
    // it. "artwork-" passes this test but fails the next, its kept piece being empty.
    if (!isSafeId(matchId)) return std::nullopt;
    std::string kept = keptPiece(std::string(matchId));
    if (kept.empty()) return std::nullopt;
    return kept;
}

SearchService PhotoSearchAnswer::chooseService(bool camfind, bool camfindFirst, bool worldMapLoaded,
                                               bool catchoom) {
    // All three conditions are needed: with the world map not yet loaded, CamFind is passed over
    // even when it is set to go first.
    if (camfind && camfindFirst && worldMapLoaded) return SearchService::Camfind;
    // Catchoom whenever it is on and CamFind cannot go first, so that the answer is read by the
    // rule of the service that gave it.
    if (catchoom) return SearchService::Catchoom;
    // The fallback when neither rule applies, whatever the CamFind switches say.
    return SearchService::Moodstocks;
}
