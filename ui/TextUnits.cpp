/*
 * Breaks text into units that a cut must keep whole, working in byte offsets throughout. dropLast
 * and count go backwards: each step asks lastUnitStart where the last unit begins, and that tries
 * an entity, then a tag, then a plain character. ends goes forwards: characterEnds finds the
 * character boundaries once, and markupEnd overrides them wherever an entity or tag starts. Pango
 * decides what a character is, with a fallback to code points for bytes that are not valid UTF-8.
 */
#include "ui/TextUnits.h"

#include <pango/pango.h>

#include <vector>

namespace textunits {

namespace {

// No entity name or user-perceived character of real text is longer than this.
constexpr std::size_t kLongestEntity = 32;
constexpr std::size_t kLongestCharacter = 64;

bool isEntityCharacter(char c) {
    return c == '#' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte. For the two bytes C3 A9 it
// starts at 1, sees a continuation byte and returns 0. The text must not be empty, or size() - 1
// wraps round.
std::size_t previousCodePoint(std::string_view text) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// Where the last user-perceived character starts, found by the text library's own rules.
std::size_t lastCharacterStart(std::string_view text) {
    // Only the last 64 bytes are analysed, so dropping one unit from a long text does not cost a
    // pass over all of it. A 100-byte text starts at byte 36, then moves back if that falls inside
    // a code point, since a split one would fail the validation below.
    std::size_t from = text.size() > kLongestCharacter ? text.size() - kLongestCharacter : 0;
    while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        --from;
    const std::string_view tail = text.substr(from);
    if (!g_utf8_validate(tail.data(), static_cast<gssize>(tail.size()), nullptr))
        return previousCodePoint(text);
    const glong characters = g_utf8_strlen(tail.data(), static_cast<gssize>(tail.size()));
    // Pango fills one entry per position between characters, both ends included, hence one more
    // than the number of code points.
    std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(tail.data(), static_cast<int>(tail.size()), -1,
                        pango_language_get_default(), attributes.data(),
                        static_cast<int>(attributes.size()));
    // Index 0 is not tested: when no later cursor position exists, the whole tail is one character
    // and its start is returned.
    for (glong index = characters - 1; index > 0; --index) {
        if (attributes[static_cast<std::size_t>(index)].is_cursor_position) {
            const char* start = g_utf8_offset_to_pointer(tail.data(), index);
            return from + static_cast<std::size_t>(start - tail.data());
        }
    }
    return from;
}

// Needs text that is not empty, and returns an offset below its size, which is what makes the
// loops in dropLast and count end.
std::size_t lastUnitStart(std::string_view text, Source source) {
    if (source == Source::Html && text.back() == ';') {
        // size - amp - 2 is the length of the name between "&" and ";". For "a&amp;" amp is 1 and
        // the length 3, so the cut falls at 1; "&;" has no name and counts as two characters.
        const std::size_t amp = text.rfind('&');
        if (amp != std::string_view::npos && text.size() - amp - 2 <= kLongestEntity &&
            text.size() - amp > 2) {
            bool entity = true;
            for (std::size_t i = amp + 1; i + 1 < text.size(); ++i)
                entity = entity && isEntityCharacter(text[i]);
            if (entity) return amp;
        }
    }
    if (source == Source::Html && text.back() == '>') {
        const std::size_t open = text.rfind('<');
        // The closing ">" must be the first one after the last "<". In "<b>>" the first is at 2,
        // not 3, so only the final ">" is dropped.
        if (open != std::string_view::npos && text.find('>', open) == text.size() - 1) return open;
    }
    return lastCharacterStart(text);
}

// Every byte offset where the text library puts a character boundary, the text's end included.
std::vector<std::size_t> characterEnds(std::string_view text) {
    std::vector<std::size_t> offsets;
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        // Text that is not UTF-8 goes by code points, as a cut from the end takes it.
        for (std::size_t at = 1; at < text.size(); ++at)
            if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) offsets.push_back(at);
        offsets.push_back(text.size());
        return offsets;
    }
    const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1,
                        pango_language_get_default(), attributes.data(),
                        static_cast<int>(attributes.size()));
    const char* at = text.data();
    for (glong index = 1; index < characters; ++index) {
        at = g_utf8_next_char(at);
        if (attributes[static_cast<std::size_t>(index)].is_cursor_position)
            offsets.push_back(static_cast<std::size_t>(at - text.data()));
    }
    offsets.push_back(text.size());
    return offsets;
}

// The end of an entity or a tag starting at `at`, or 0 when none starts there.
std::size_t markupEnd(std::string_view text, std::size_t at) {
    if (text[at] == '&') {
        std::size_t end = at + 1;
        // The scan may take one character beyond the limit, which the check below then rejects; a
        // long run of letters after "&" is never read further than that.
        while (end < text.size() && end - at - 1 <= kLongestEntity && isEntityCharacter(text[end]))
            ++end;
        if (end < text.size() && text[end] == ';' && end > at + 1 && end - at - 1 <= kLongestEntity)
            return end + 1;
        return 0;
    }
    if (text[at] == '<') {
        // A tag closes before another opens; the search stops at either, so a run of "<"
        // costs no more than its length.
        const std::size_t close = text.find_first_of("<>", at + 1);
        return close != std::string_view::npos && text[close] == '>' ? close + 1 : 0;
    }
    return 0;
}

}  // namespace

std::vector<std::size_t> ends(std::string_view text, Source source) {
    const std::vector<std::size_t> characters = characterEnds(text);
    // characterEnds gives a single 0 for empty text, which is not a unit, so the plain case
    // returns an empty list instead.
    if (source == Source::Plain) return text.empty() ? std::vector<std::size_t>{} : characters;
    std::vector<std::size_t> units;
    std::size_t at = 0;
    auto next = characters.begin();
    while (at < text.size()) {
        std::size_t end = markupEnd(text, at);
        // Skips the boundaries that lie inside markup already taken. For "a&amp;b" the units end
        // at 1, 6 and 7: after the entity, next moves past 2 to 6 and stops at 7. It only moves
        // forward, which keeps the pass linear.
        while (next != characters.end() && *next <= at)
            ++next;
        if (end == 0) end = next != characters.end() ? *next : text.size();
        units.push_back(end);
        at = end;
    }
    return units;
}

void dropLast(std::string& text, std::size_t count, Source source) {
    for (; count > 0 && !text.empty(); --count)
        text.erase(lastUnitStart(text, source));
}

std::size_t count(std::string_view text, Source source) {
    std::size_t units = 0;
    while (!text.empty()) {
        text = text.substr(0, lastUnitStart(text, source));
        ++units;
    }
    return units;
}

}  // namespace textunits
