#include "main/Index.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MainLX.h"
#include "platform/device/Geolocation.h"
#include "platform/device/Services.h"
#include "platform/net/Url.h"
#include "platform/time/Timer.h"

// The home start after every login step: Home is built once a position is known, at once when
// location access is refused, and without a position when none arrives in time.

void MainLX::addGeo() {
    const bool hadNoLocator = !geo_;
    Main::addGeo();
    auto device = platform::Services::geolocation();
    const bool geoOn = device && device->isSupported() && Index::USE_GEO;
    if (geoOn && hadNoLocator && ((geo_ && geo_->muted()) || IndexLX::LOCAL_MODE)) {
        artHome_->setHasGPS(false);
        artHome_->buildHome(section("home"));
        return;
    }
    if (_geoTimer) _geoTimer->stop();
    _geoTimer = std::make_shared<platform::Timer>(GEO_FALLBACK_MS, 1);
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    _geoTimer->addEventListener(platform::Timer::TIMER, [this, alive](platform::Event&) {
        if (!alive.expired()) onGeoTimer();
    });
    _geoTimer->start();
}

void MainLX::onGeoTimer() {
    if (_geoTimer) _geoTimer->stop();
    // No position arrived in time: Home is built without one rather than for (0, 0), which
    // would ask the server for the lists of a point in the ocean.
    if (artHome_->isBuilt()) return;
    artHome_->setHasGPS(false);
    artHome_->buildHome(section("home"));
}

void MainLX::onGeoUpdate(double latitude, double longitude) {
    Main::onGeoUpdate(latitude, longitude);
    if (_geoTimer) _geoTimer->stop();
    if (artHome_->isBuilt()) return;
    if (geoData_.inited && geoData_.latitude && geoData_.longitude) {
        const double lat = *geoData_.latitude;
        const double lng = *geoData_.longitude;
        auto filled = [&](const char* name) {
            std::string url = platform::Url::replaceFirst(key("home", name), "[lat]",
                                                          platform::Url::decimal(lat));
            return platform::Url::replaceFirst(url, "[lng]", platform::Url::decimal(lng));
        };
        platform::XmlNode home = section("home");
        platform::XmlNode source = home.child("src");
        if (!source) source = home.appendChild("src");
        source.setText(filled("src-gps"));
        artHome_->setHasGPS(true);
        artHome_->enableGeoSensitive(true);
        artHome_->buildHome(home, lat, lng);
        artHome_->detectCity(filled("location-src"));
    } else {
        artHome_->setHasGPS(false);
        artHome_->buildHome(section("home"));
    }
}

void MainLX::openMapUnlessLocationMuted() {
    const auto& locator = Main::SINGLETONE_GEO;
    if (!Index::USE_GEO || !locator || !locator->muted()) {
        goGalleryMap();
        return;
    }
    const platform::XmlNode alert = section("map").child("gps-alert");
    // One button; closing the alert leaves the user where they were.
    showAlert(alert.childText("title"), alert.childText("message"));
}
