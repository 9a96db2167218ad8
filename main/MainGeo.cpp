/*
 * Keeps the device position up to date and tells whether a given place matches it. addGeo() takes
 * the locator and listens for status changes; the status handler adds or drops the update listener
 * as the device is unmuted or muted. Updates write geoData_, which checkGeo() compares with single
 * coordinates or ranges. The stored position outlives both muting and removeGeo(), so checks go on
 * using the last one received.
 */
#include <cmath>

#include "main/Index.h"
#include "main/Main.h"
#include "platform/device/Geolocation.h"
#include "platform/device/GeolocationEvent.h"
#include "platform/device/Services.h"

// The device locator and the last known position.

namespace {

bool usable(double value) {
    return std::isfinite(value);
}

// "low..high" split into its bounds; none when either is not a number.
std::optional<std::pair<double, double>> range(const std::string& text) {
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos) return std::nullopt;
    try {
        std::size_t used = 0;
        const std::string low = text.substr(0, dots);
        const std::string high = text.substr(dots + 2);
        const double lower = std::stod(low, &used);
        // std::stod stops at the first character it cannot use, so "12abc" gives 12 with used at
        // 2; comparing with the full length rejects such text.
        if (used != low.size()) return std::nullopt;
        const double upper = std::stod(high, &used);
        if (used != high.size()) return std::nullopt;
        return std::make_pair(lower, upper);
    } catch (const std::exception&) {
        // std::stod throws both for text without a number and for one too large for a double;
        // either means there is no range.
        return std::nullopt;
    }
}

// A number, or a text that holds one number and nothing else.
std::optional<double> numeric(const platform::JsonValue& value) {
    if (value.isNumber()) return value.asNumber();
    if (!value.isString()) return std::nullopt;
    const std::string text = value.asString();
    try {
        std::size_t used = 0;
        const double number = std::stod(text, &used);
        // std::stod also accepts "nan" and "inf", hence the finite check besides the length check.
        if (used != text.size() || !std::isfinite(number)) return std::nullopt;
        return number;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool empty(const platform::JsonValue& value) {
    return value.isNull() || (value.isString() && value.asString().empty());
}

}  // namespace

void Main::addGeo() {
    auto device = platform::Services::geolocation();
    // A geo_ that is already set makes a repeated call do nothing, so the status listener is not
    // added twice.
    if (!device || !device->isSupported() || !Index::USE_GEO || geo_) return;
    if (!SINGLETONE_GEO) {
        SINGLETONE_GEO = device;
        SINGLETONE_GEO->setRequestedUpdateInterval(platform::Geolocation::DEFAULT_INTERVAL_MS);
    }
    geo_ = SINGLETONE_GEO;
    // The listeners capture a raw this, so each checks this weak pointer before touching the
    // object.
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    geoStatusListener_ =
        geo_->addEventListener(platform::Geolocation::STATUS, [this, alive](platform::Event&) {
            if (!alive.expired()) geoStatusHandler();
        });
    // Called directly once, so a device that is already unmuted gets its update listener without
    // waiting for a status event.
    geoStatusHandler();
}

void Main::geoStatusHandler() {
    if (!geo_) return;
    if (geo_->muted()) {
        if (geoUpdateListener_)
            geo_->removeEventListener(platform::Geolocation::UPDATE, geoUpdateListener_);
        // Zero stands for "not listening"; the next unmuted status relies on it to subscribe
        // again.
        geoUpdateListener_ = 0;
        return;
    }
    if (geoUpdateListener_) return;
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    geoUpdateListener_ =
        geo_->addEventListener(platform::Geolocation::UPDATE, [this, alive](platform::Event& e) {
            if (alive.expired()) return;
            if (auto* update = dynamic_cast<platform::GeolocationEvent*>(&e)) {
                onGeoUpdate(update->latitude(), update->longitude());
            }
        });
}

void Main::removeGeo() {
    if (!geo_) return;
    // Listeners go first, while geo_ still points at the device; the shared pointer is released
    // along with this object's own.
    if (geoUpdateListener_)
        geo_->removeEventListener(platform::Geolocation::UPDATE, geoUpdateListener_);
    if (geoStatusListener_)
        geo_->removeEventListener(platform::Geolocation::STATUS, geoStatusListener_);
    geoUpdateListener_ = 0;
    geoStatusListener_ = 0;
    geo_.reset();
    SINGLETONE_GEO.reset();
}

void Main::onGeoUpdate(double latitude, double longitude) {
    // One bad coordinate drops the whole update, so the stored pair always comes from a single
    // reading.
    if (!usable(latitude) || !usable(longitude)) return;
    geoData_.latitude = latitude;
    geoData_.longitude = longitude;
    geoData_.inited = true;
}

// Returns -1 when the place lacks a coordinate, 1 on a match, and 0 for no match, an unknown
// device position or unreadable text.
int Main::checkGeo(const platform::JsonValue& latitude, const platform::JsonValue& longitude,
                   bool inexact) const {
    if (empty(latitude) || empty(longitude)) return -1;
    // The coordinates are optionals, so this tests for presence, and a latitude of 0 still counts
    // as known.
    if (!geoData_.inited || !geoData_.latitude || !geoData_.longitude) return 0;
    const double deviceLatitude = *geoData_.latitude;
    const double deviceLongitude = *geoData_.longitude;
    if (latitude.isString() && longitude.isString()) {
        const std::string latitudeText = latitude.asString();
        const std::string longitudeText = longitude.asString();
        if (latitudeText.size() > 2 && longitudeText.size() > 2) {
            const auto latitudeRange = range(latitudeText);
            const auto longitudeRange = range(longitudeText);
            // Both texts must be ranges. If only one is, the code falls through to numeric(),
            // which refuses text such as "10..20", and the result is 0.
            if (latitudeRange && longitudeRange) {
                // Bounds are inclusive: "10..20" accepts a device latitude of exactly 20. A range
                // written high to low matches nothing.
                return deviceLatitude >= latitudeRange->first &&
                               deviceLatitude <= latitudeRange->second &&
                               deviceLongitude >= longitudeRange->first &&
                               deviceLongitude <= longitudeRange->second
                           ? 1
                           : 0;
            }
        }
    }
    const std::optional<double> latitudeNumber = numeric(latitude);
    const std::optional<double> longitudeNumber = numeric(longitude);
    if (!latitudeNumber || !longitudeNumber) return 0;
    const double lat = *latitudeNumber;
    const double lng = *longitudeNumber;
    if (inexact) {
        // The box lies around the device and may be lopsided. With the device at 50, minLatitude
        // 0.25 and maxLatitude 0.5, places from 49.75 to 50.5 pass.
        const GeoBox& box = GEO_INACCURACY;
        return lat >= deviceLatitude - box.minLatitude && lat <= deviceLatitude + box.maxLatitude &&
                       lng >= deviceLongitude - box.minLongitude &&
                       lng <= deviceLongitude + box.maxLongitude
                   ? 1
                   : 0;
    }
    return lat == deviceLatitude && lng == deviceLongitude ? 1 : 0;
}
