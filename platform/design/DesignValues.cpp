/*
 * Parses the attribute strings of design files into typed values, answering nullopt rather than a
 * partial result or a default, so the caller decides what bad text means. Single values are
 * trimmed first, while rect and points are built on numbers, which splits a list and hands each
 * piece to number. Words and palette names must match exactly, case included.
 */
#include "platform/design/DesignValues.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Needs exactly six hex digits. from_chars stops at the first other character, so end shows
// whether all were used: 12G456 stops after two and is refused, while 1A2B3C gives 0x1A2B3C.
std::optional<std::uint32_t> hexRgb(std::string_view digits) {
    if (digits.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::uint32_t> DesignValues::color(
    std::string_view text, const std::map<std::string, std::uint32_t>& palette) {
    std::string value = trim(text);
    // Text of this shape is settled here: #12345G is refused without a palette lookup.
    if (value.size() == 7 && value[0] == '#') return hexRgb(std::string_view(value).substr(1));
    if (value.size() == 8 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        return hexRgb(std::string_view(value).substr(2));
    }
    auto found = palette.find(value);
    if (found != palette.end()) return found->second;
    return std::nullopt;
}

std::optional<double> DesignValues::number(std::string_view text) {
    std::string value = trim(text);
    if (value.empty()) return std::nullopt;
    double result = 0;
    const char* begin = value.data();
    // from_chars takes a minus sign but not a plus.
    if (*begin == '+') ++begin;
    auto [end, error] = std::from_chars(begin, value.data() + value.size(), result);
    // Refuses trailing text, as in 12px, and the words inf and nan, which from_chars accepts.
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<bool> DesignValues::flag(std::string_view text) {
    std::string value = trim(text);
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    return std::nullopt;
}

std::optional<std::vector<double>> DesignValues::numbers(std::string_view text) {
    std::vector<double> result;
    std::size_t i = 0;
    while (i < text.size()) {
        // Any run of blanks and commas is one separator, so 1,,2 gives two numbers and empty text
        // an empty list.
        while (i < text.size() && (isBlank(text[i]) || text[i] == ','))
            ++i;
        if (i >= text.size()) break;
        std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]) && text[i] != ',')
            ++i;
        auto value = number(text.substr(start, i - start));
        if (!value) return std::nullopt;
        result.push_back(*value);
    }
    return result;
}

std::optional<Rect> DesignValues::rect(std::string_view text) {
    auto values = numbers(text);
    // x and y may be zero or negative; only the size must be positive.
    if (!values || values->size() != 4 || (*values)[2] <= 0 || (*values)[3] <= 0) {
        return std::nullopt;
    }
    return Rect{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

std::optional<std::vector<Point>> DesignValues::points(std::string_view text) {
    auto values = numbers(text);
    // An odd count leaves an x without its y. Past this check i + 1 is in range: 0,0 10,5 gives
    // four numbers and two points. Empty text gives an empty list, not nullopt.
    if (!values || values->size() % 2 != 0) return std::nullopt;
    std::vector<Point> result;
    for (std::size_t i = 0; i < values->size(); i += 2) {
        result.push_back({(*values)[i], (*values)[i + 1]});
    }
    return result;
}

std::optional<text::TextAlign> DesignValues::align(std::string_view text) {
    std::string value = trim(text);
    if (value == "left") return text::TextAlign::Left;
    if (value == "center") return text::TextAlign::Center;
    if (value == "right") return text::TextAlign::Right;
    if (value == "justify") return text::TextAlign::Justify;
    return std::nullopt;
}

std::optional<AutoSize> DesignValues::autoSize(std::string_view text) {
    std::string value = trim(text);
    if (value == "none") return AutoSize::None;
    if (value == "left") return AutoSize::Left;
    if (value == "center") return AutoSize::Center;
    if (value == "right") return AutoSize::Right;
    return std::nullopt;
}

std::string DesignValues::trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    // Stops at begin, so text of blanks alone becomes an empty string.
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace platform
