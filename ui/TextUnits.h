#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a cut of a text drops as one: a whole user-perceived character (a letter with its
// accents, an emoji with its modifiers and joiners) and, in HTML source, a whole entity
// ("&amp;", "&#233;") or a whole tag. A cut never splits one.
namespace textunits {

enum class Source { Plain, Html };

// Drops up to count units from the end of text.
void dropLast(std::string& text, std::size_t count, Source source);
std::size_t count(std::string_view text, Source source);
// Where each unit ends, in bytes from the start, found in one pass over the whole text: the
// starts a cut can keep, shortest first (the last is the text's size).
std::vector<std::size_t> ends(std::string_view text, Source source);

}  // namespace textunits
