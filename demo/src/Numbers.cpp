/*
 * Turns request text into numbers, measures distances on the globe and counts characters. The
 * functions keep no state, and unusable text comes back as an empty optional, not an exception.
 */
#include "demo/src/Numbers.h"

#include <charconv>
#include <cmath>

namespace demo {

std::optional<int> Numbers::parseInt(std::string_view text) {
    int value = 0;
    auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so only the comparison of end with
    // the text's end refuses "12px". Values too large for an int set fault.
    if (text.empty() || fault != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> Numbers::parseDouble(std::string_view text) {
    double value = 0;
    auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" as doubles, hence the extra test.
    if (text.empty() || fault != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

double Numbers::distanceKm(double latitudeA, double longitudeA, double latitudeB,
                           double longitudeB) {
    constexpr double kEarthRadiusKm = 6371.0;
    auto radians = [](double degrees) { return degrees * M_PI / 180.0; };
    double dLat = radians(latitudeB - latitudeA), dLng = radians(longitudeB - longitudeA);
    // Haversine formula: one degree of latitude gives about 111.2 km.
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(radians(latitudeA)) * std::cos(radians(latitudeB)) * std::sin(dLng / 2) *
                   std::sin(dLng / 2);
    // Rounding can push the root just above 1, where asin would give NaN.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

std::size_t Numbers::characterCount(std::string_view text) {
    std::size_t count = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace demo
