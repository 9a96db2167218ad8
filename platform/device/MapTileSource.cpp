/*
 * Turns tile keys into URLs and camera zooms into tile levels, with normalised setting the world's
 * bounds that url checks before the template is filled.
 */
#include "platform/device/MapTileSource.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Zoom levels above 24 would overflow the tile numbers.
constexpr int HIGHEST_LEVEL = 24;

std::string filled(std::string_view urlTemplate, const MapTileKey& key) {
    std::string out;
    out.reserve(urlTemplate.size() + 16);
    for (std::size_t i = 0; i < urlTemplate.size(); ++i) {
        const std::string_view rest = urlTemplate.substr(i);
        if (rest.starts_with("{z}") || rest.starts_with("{x}") || rest.starts_with("{y}")) {
            const char which = rest[1];
            out += std::to_string(which == 'z' ? key.z : which == 'x' ? key.x : key.y);
            // The loop's own ++i takes the third character; the number put in is not searched
            // again.
            i += 2;
            continue;
        }
        out += urlTemplate[i];
    }
    return out;
}
}  // namespace

std::optional<MapTileKey> MapTileSource::normalised(const MapTileKey& key) {
    if (key.z < 0 || key.z > HIGHEST_LEVEL) return std::nullopt;
    const long long count = 1LL << key.z;
    if (key.y < 0 || key.y >= count) return std::nullopt;
    // % keeps the sign: at zoom 2, x -1 gives -1 and becomes 3, while x 5 gives 1.
    long long x = key.x % count;
    if (x < 0) x += count;
    return MapTileKey{key.z, static_cast<int>(x), key.y};
}

std::optional<std::string> MapTileSource::url(const MapTileKey& key) const {
    if (empty() || key.z < minZoom || key.z > maxZoom) return std::nullopt;
    const auto held = normalised(key);
    // An x that still needs wrapping is refused, so that one tile isn't kept under two keys.
    if (!held || held->x != key.x) return std::nullopt;
    return filled(urlTemplate, key);
}

std::optional<int> MapTileSource::levelFor(double cameraZoom) const {
    if (empty() || !std::isfinite(cameraZoom) || minZoom > maxZoom) return std::nullopt;
    const int lowest = std::max(minZoom, 0);
    const int highest = std::min(maxZoom, HIGHEST_LEVEL);
    // Below the lowest level by more than one, its tiles would be drawn at under half size.
    if (cameraZoom < lowest - 1) return std::nullopt;
    // Halves round away from zero, 3.5 to 4. With a lowest level of 2, camera zoom 1 still gets
    // level 2 and 0.9 gets none.
    const int nearest = static_cast<int>(std::lround(cameraZoom));
    return std::clamp(nearest, lowest, highest);
}

// Without a labels template the result is empty() and gives no URLs.
MapTileSource MapTileSource::labels() const {
    MapTileSource names = *this;
    names.urlTemplate = labelsTemplate;
    names.labelsTemplate.clear();
    names.attribution.clear();
    return names;
}

}  // namespace platform
