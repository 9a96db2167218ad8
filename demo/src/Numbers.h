#pragma once

#include <optional>
#include <string_view>

namespace demo {

// Strict number reading for ids and coordinates: the whole text, or nothing.
class Numbers {
public:
    static std::optional<int> parseInt(std::string_view text);
    // Locale-independent decimal text; "null" and the like give nothing.
    static std::optional<double> parseDouble(std::string_view text);
    // Kilometres between two positions on the globe.
    static double distanceKm(double latitudeA, double longitudeA, double latitudeB,
                             double longitudeB);
    // Code points of UTF-8 text: the unit of the app's length limits.
    static std::size_t characterCount(std::string_view text);
};

}  // namespace demo
