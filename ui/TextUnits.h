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
// Where the units of a text end, in bytes from the start: the starts a cut can keep, shortest
// first. Found from the start as far as asked, in windows that double, so a cut near the start
// of a long text reads only its start.
class Ends {
public:
    Ends(std::string_view text, Source source) : text_(text), source_(source) {}
    // The text has at least count units.
    bool has(std::size_t count);
    // How many units the text has (reads it all).
    std::size_t total();
    // The end of the first count units; count from 1 to a number has() confirmed.
    std::size_t of(std::size_t count) const { return ends_[count - 1]; }

private:
    void grow();

    std::string_view text_;
    Source source_;
    std::vector<std::size_t> ends_;
    std::size_t read_ = 0;
    bool complete_ = false;
};

}  // namespace textunits
