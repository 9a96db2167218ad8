/*
 * Turns text of the form "latitude,longitude" into a position, refusing the whole text when either
 * half fails.
 */
#include "platform/device/GeoPosition.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The whole text has to be one finite number. std::from_chars takes no leading plus, so one is
// stripped first, and it accepts "inf" and "nan", which the isfinite check refuses.
std::optional<double> number(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<GeoPosition> GeoPosition::parse(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto latitude = number(text.substr(0, comma));
    // Only the first comma splits: "1,2,3" leaves "2,3" here, which number() rejects because
    // characters remain after the 2.
    auto longitude = number(text.substr(comma + 1));
    if (!latitude || !longitude) return std::nullopt;
    if (std::abs(*latitude) > 90 || std::abs(*longitude) > 180) return std::nullopt;
    GeoPosition position;
    position.latitude = *latitude;
    position.longitude = *longitude;
    return position;
}

}  // namespace platform
