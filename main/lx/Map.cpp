/*
 * Shows places near the user on the platform's map view and keeps them current as the user moves.
 * A build takes the shared locator and creates or reuses the view; the first position fix and the
 * view's creation may come in either order, and the category asked for is remembered until a fix
 * exists. Each category is a configured tab whose address is filled with the position and
 * requested, and the answer becomes markers. A reload of the same category replaces them only when
 * it brings a new place, which also raises an alert. The view and the locator are services that
 * outlive the page, so their listeners are removed on destruction.
 */
#include "main/lx/Map.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "main/BMEvent.h"
#include "main/Main.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/device/DialogEvent.h"
#include "platform/device/DialogService.h"
#include "platform/device/Geolocation.h"
#include "platform/device/GeolocationEvent.h"
#include "platform/device/MapView.h"
#include "platform/device/MapViewEvent.h"
#include "platform/device/Services.h"
#include "platform/net/Url.h"
#include "platform/pixels/PixelData.h"
#include "platform/render/DrawToPixels.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Timer.h"

namespace {

// In metres, so getDistance returns metres too and can be compared with the configured
// "metres-to-update".
constexpr double EARTH_RADIUS = 6372795;
// Ten minutes, used when the configuration gives no alert delay.
constexpr double DEFAULT_MUTE_MS = 600000;
// Red, green and blue packed into one number: 46, 77 and 167 give 0x2E4DA7.
constexpr std::uint32_t TAB_SELECTED_COLOR = (46u << 16) | (77u << 8) | 167u;

// Draws a design symbol into a bitmap for the map view. The result is null if the symbol is
// missing, cannot be built or is less than one unit wide or high, and callers must test for that.
std::shared_ptr<platform::PixelData> pictureOf(const std::string& symbol) {
    auto& library = platform::DesignLibrary::instance();
    if (!library.hasSymbol(symbol)) return nullptr;
    auto art = library.build(symbol);
    if (!art) return nullptr;
    const platform::Rect bounds = art->localBounds();
    if (bounds.width < 1 || bounds.height < 1) return nullptr;
    // Rounded up so that no edge is cut off: a width of 24.3 gives 25 pixels.
    auto pixels = platform::PixelData::create(static_cast<int>(std::ceil(bounds.width)),
                                              static_cast<int>(std::ceil(bounds.height)));
    platform::Matrix shift;
    // Moves the art's top left corner to the bitmap's origin. A symbol drawn around its centre
    // with bounds.x of -12 is shifted by +12; without this its left half would be lost.
    shift.tx = -bounds.x;
    shift.ty = -bounds.y;
    platform::drawToPixels(*pixels, *art, shift, nullptr, nullptr, platform::Smoothing::On);
    return pixels;
}

// Only an empty text gives the fallback. Text without leading digits is read as 0, and "12px" as
// 12.
int levelOf(const std::string& text, int fallback) {
    if (text.empty()) return fallback;
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

platform::MapTileSource tileSourceOf(const platform::XmlNode& tiles) {
    platform::MapTileSource source;
    source.urlTemplate = tiles.childText("src");
    source.attribution = tiles.childText("attribution");
    source.labelsTemplate = tiles.childText("labels");
    // A zoom limit missing from the configuration keeps the default of the new source object.
    source.minZoom = levelOf(tiles.attribute("min-zoom"), source.minZoom);
    source.maxZoom = levelOf(tiles.attribute("max-zoom"), source.maxZoom);
    // Only the large tile size is accepted from the configuration; any other value leaves the
    // default.
    if (levelOf(tiles.attribute("tile-size"), 0) == platform::MapTileSource::LARGE_TILE_SIZE)
        source.tileSize = platform::MapTileSource::LARGE_TILE_SIZE;
    return source;
}

}  // namespace

Map::Map() {
    setVisible(false);
    // Runs once per start. It measures the quiet time after an alert, and its completion lets
    // notify speak again.
    _notifyTimer = std::make_shared<platform::Timer>(DEFAULT_MUTE_MS, 1);
    timerListener_ = _notifyTimer->addEventListener(
        platform::Timer::TIMER_COMPLETE, [this](platform::Event&) { _notifyMuted = false; });
}

Map::~Map() {
    removeLocatorListeners();
    removeViewListeners();
    removeLoader();
    // A delayed build holds a bare pointer to this page, so it must be cancelled before the page
    // is gone.
    platform::DelayedCall::killOf(&buildKey_);
    if (dialogListener_)
        platform::Services::dialogs()->removeEventListener(platform::DialogEvent::CLOSED,
                                                           dialogListener_);
    // The completion callback also holds this page, and a stopped timer no longer calls it.
    _notifyTimer->stop();
}

void Map::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    nomap_mc = platform::findChild(*this, "nomap_mc");
    if (nomap_mc) {
        // The notice moves into points_mc and so takes on its scale, which is why init divides the
        // position by the scale.
        points_mc->addChild(nomap_mc);
        nomap_mc->setVisible(!viewSupported() || NO_MAP);
    }
    tabs_mc = platform::child<BMTabs>(*this, "tabs_mc");
    if (tabs_mc) {
        tabs_mc->setTintColor(TAB_SELECTED_COLOR);
        tabs_mc->setUntintColor(0xFFFFFF);
        // The tabs stay hidden until buildMap has set up a map for them to act on.
        tabs_mc->setVisible(false);
        addChild(tabs_mc);
        tabs_mc->addEventListener(BMEvent::TAB_SELECTED, [this](platform::Event& e) {
            // Events of another class are ignored, because the category is read from the
            // parameters of a BMEvent.
            if (auto* report = dynamic_cast<BMEvent*>(&e)) sortSelected(report);
        });
    }
}

std::shared_ptr<platform::MapView> Map::view() {
    return platform::Services::mapView();
}

bool Map::viewSupported() {
    return view()->isSupported();
}

// Needs both a platform that supports maps and NO_MAP being unset. Creating, showing and hiding
// the view depend on it; following the location does not.
bool Map::mapAllowed() const {
    return viewSupported() && !NO_MAP;
}

// Great-circle distance in metres. Longitude comes before latitude, the reverse of the other
// methods here. For two points one degree of latitude apart on one meridian, dl is 0, b is the
// sine and x the cosine of one degree, and the angle 0.01745 times the radius gives about 111,226
// metres.
double Map::getDistance(double lon1, double lat1, double lon2, double lat2) {
    constexpr double toRad = std::numbers::pi / 180;
    const double p1 = lat1 * toRad;
    const double p2 = lat2 * toRad;
    const double dl = (lon2 - lon1) * toRad;
    const double a = std::cos(p2) * std::sin(dl);
    const double b = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    const double y = std::sqrt(a * a + b * b);
    const double x = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
    // Using both sine and cosine keeps the angle accurate for points that are very close or nearly
    // opposite. Since y is not negative, neither is the result.
    return std::atan2(y, x) * EARTH_RADIUS;
}

// The new configuration applies at once, even if the build itself waits. A build still pending is
// cancelled first, so of several quick calls only the last one runs.
void Map::build(const platform::XmlNode& config, double delay) {
    conf = config;
    platform::DelayedCall::killOf(&buildKey_);
    _buildPending = true;
    auto run = [this] {
        _buildPending = false;
        buildMap();
    };
    // The delay is in seconds and the scheduler takes milliseconds: 0.5 becomes 500. Zero or less
    // builds before this call returns.
    if (delay <= 0)
        run();
    else
        platform::DelayedCall::call(&buildKey_, delay * 1000, run);
}

double Map::showMe(double delay) {
    const double shown = ScrollableMovie::showMe(delay);
    // This only clears the flag; the native view is brought up by buildMap, which checks it. A
    // build must therefore run after showMe for the map to appear.
    _hidden = false;
    return shown;
}

double Map::hideMe(double delay) {
    const double hidden = ScrollableMovie::hideMe(delay);
    _hidden = true;
    // Without this, a build scheduled before the page closed would still run behind the next page.
    platform::DelayedCall::killOf(&buildKey_);
    _buildPending = false;
    // The native view is a service with its own visibility, so it is hidden explicitly along with
    // the page.
    if (mapAllowed()) view()->hide();
    return hidden;
}

void Map::takeLocator() {
    // The first user creates the locator and stores it for the whole program, so its update
    // interval is set just once.
    if (!Main::SINGLETONE_GEO) {
        Main::SINGLETONE_GEO = platform::Services::geolocation();
        Main::SINGLETONE_GEO->setRequestedUpdateInterval(
            platform::Geolocation::DEFAULT_INTERVAL_MS);
    }
    _geo = Main::SINGLETONE_GEO;
    // The listeners check this weak pointer before they touch the page. It works only if the page
    // is owned by a shared_ptr; otherwise it counts as expired and every event is ignored.
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    geoStatusListener_ =
        _geo->addEventListener(platform::Geolocation::STATUS, [this, alive](platform::Event&) {
            if (!alive.expired()) geoStatusHandler();
        });
    // If location is already allowed there may be no status change to wait for, so the
    // subscription is made at once.
    if (!_geo->muted()) geoStatusHandler();
}

void Map::geoStatusHandler() {
    if (!_geo) return;
    if (_geo->muted()) {
        if (geoUpdateListener_)
            _geo->removeEventListener(platform::Geolocation::UPDATE, geoUpdateListener_);
        // Zero means not subscribed. Without the reset, the check below would stop a later unmute
        // from subscribing again.
        geoUpdateListener_ = 0;
        return;
    }
    // Several status events may come while location is allowed; a second listener would handle
    // every fix twice.
    if (geoUpdateListener_) return;
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    geoUpdateListener_ =
        _geo->addEventListener(platform::Geolocation::UPDATE, [this, alive](platform::Event& e) {
            if (alive.expired()) return;
            if (auto* update = dynamic_cast<platform::GeolocationEvent*>(&e))
                geoUpdateHandler(update->latitude(), update->longitude());
        });
}

void Map::removeLocatorListeners() {
    if (!_geo) return;
    if (geoUpdateListener_)
        _geo->removeEventListener(platform::Geolocation::UPDATE, geoUpdateListener_);
    if (geoStatusListener_)
        _geo->removeEventListener(platform::Geolocation::STATUS, geoStatusListener_);
    // Cleared so that another call finds nothing left to remove. The locator itself is left alone,
    // since it is shared.
    geoUpdateListener_ = geoStatusListener_ = 0;
}

void Map::listenToView() {
    // Once filled, the list guards against double registration when buildMap comes this way again.
    if (!viewListeners_.empty()) return;
    auto map = view();
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    // The order is relied on by removeViewListeners, which takes index 0 as CREATED and index 1 as
    // INFO_WINDOW_TAP. A new listener must be added in both places.
    viewListeners_.push_back(
        map->addEventListener(platform::MapViewEvent::CREATED, [this, alive](platform::Event&) {
            if (!alive.expired()) mapCreatedHandler();
        }));
    viewListeners_.push_back(map->addEventListener(
        platform::MapViewEvent::INFO_WINDOW_TAP, [this, alive](platform::Event& e) {
            if (alive.expired()) return;
            if (auto* report = dynamic_cast<platform::MapViewEvent*>(&e))
                markerInfoHandler(report->markerId());
        }));
}

void Map::removeViewListeners() {
    if (viewListeners_.empty()) return;
    auto map = view();
    map->removeEventListener(platform::MapViewEvent::CREATED, viewListeners_[0]);
    map->removeEventListener(platform::MapViewEvent::INFO_WINDOW_TAP, viewListeners_[1]);
    viewListeners_.clear();
}

void Map::listenToDialogs() {
    auto dialogs = platform::Services::dialogs();
    // One listener is enough for all alerts, because the handler tells them apart by dialog id.
    if (!dialogs->isSupported() || dialogListener_) return;
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    dialogListener_ =
        dialogs->addEventListener(platform::DialogEvent::CLOSED, [this, alive](platform::Event& e) {
            if (alive.expired()) return;
            if (auto* closed = dynamic_cast<platform::DialogEvent*>(&e))
                dialogClosedHandler(closed->id(), closed->buttonIndex());
        });
}

// A symbol that yields no picture is skipped, and its icon id then stays unregistered.
void Map::registerIcons() {
    // A second registration of an id is refused by the view; the first picture stays.
    if (auto picture = pictureOf(markerClass)) view()->registerIcon(ART_MARKER, picture);
    if (auto picture = pictureOf(marker2Class)) view()->registerIcon(ART_MARKER_2, picture);
}

void Map::applyTileSource() {
    view()->setTileSource(tileSourceOf(conf.child("tiles")));
}

// The first call does the whole setup; later calls only lay out the view and show it, and do
// nothing while the page is hidden.
void Map::buildMap() {
    auto map = view();
    if (_built) {
        if (mapAllowed() && !_hidden) {
            map->layout(mapLayout);
            map->show();
        }
        return;
    }
    takeLocator();
    // Set before the check for a map, so where no map is allowed the location is still followed
    // and the setup is not repeated.
    _built = true;
    if (!mapAllowed()) return;
    // The view may already exist in the service. Then the alert delay, dialogs, icons and tiles of
    // this branch are skipped, and only listeners and layout are applied.
    if (!map->exists()) {
        // The configured delay is in seconds: "90" gives 90000 ms. An empty attribute gives the
        // default.
        _notifyTimer->setDelay(conf.child("alert").attribute("delay").empty()
                                   ? DEFAULT_MUTE_MS
                                   : std::atof(conf.child("alert").attribute("delay").c_str()) *
                                         1000);
        listenToDialogs();
        registerIcons();
        applyTileSource();
        if (!_hidden) map->prepareDisplayOrder();
        // Listeners go on before create, so that a CREATED event sent during that call is not
        // missed.
        listenToView();
        createdView_ = true;
        map->create(mapLayout);
        if (_hidden) map->hide();
    } else {
        listenToView();
        if (!_hidden) {
            map->layout(mapLayout);
            map->show();
        }
    }
    if (tabs_mc) tabs_mc->setVisible(true);
}

// The view may report its creation more than once, but the setup, the MAP_LOADED report and the
// choice of category 0 happen only the first time. If no fix has come yet, that choice is merely
// remembered.
void Map::mapCreatedHandler() {
    if (_firstStart) {
        _firstStart = false;
        view()->setShowsBuildings(true);
        view()->setShowsUserLocation(true);
        BMEvent loaded(BMEvent::MAP_LOADED, BMParams());
        dispatchEvent(loaded);
        sortSelected(nullptr, 0);
    }
    // The page may have been closed between the request to create the view and this report.
    if (_hidden) view()->hide();
}

double Map::zoomLevel() const {
    const std::string level = conf.child("zoom").attribute("level");
    // The default applies to a missing level only; text that is not a number gives 0.
    return level.empty() ? 14 : std::atof(level.c_str());
}

void Map::centreView(double latitude, double longitude) {
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) return;
    view()->setCenter(latitude, longitude, zoomLevel());
}

void Map::geoUpdateHandler(double latitude, double longitude) {
    // A fix that is not a place is no fix: it would centre the view nowhere.
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) return;
    // slatitude and slongitude hold the position the last list was based on, latitude and
    // longitude the latest later fix. The first fix sets the former, sends the request that was
    // waiting for it and centres the map. Later fixes do not move the view, so the user's own
    // panning is kept.
    if (!_myLocation.inited) {
        _myLocation.slatitude = latitude;
        _myLocation.slongitude = longitude;
        _myLocation.inited = true;
        if (_sorting != -1) sortSelected(nullptr, _sorting);
        if (_built && mapAllowed()) centreView(latitude, longitude);
        return;
    }
    _myLocation.latitude = latitude;
    _myLocation.longitude = longitude;
    const double d = std::abs(getDistance(_myLocation.slongitude.value_or(0),
                                          _myLocation.slatitude.value_or(0), longitude, latitude));
    // Measured from the last list's position, not from the previous fix, so small steps add up.
    // With a limit of 100, a fix 60 metres away changes nothing, and the next at 110 metres from
    // the same start reloads the list. A missing limit reads as 0, and then each fix reloads it.
    const double limit = std::atof(conf.child("metres-to-update").attribute("val").c_str());
    if (d >= limit) {
        _myLocation.slatitude = latitude;
        _myLocation.slongitude = longitude;
        _myLocation.distanceRenew = true;
        if (_sorting != -1) sortSelected(nullptr, _sorting, true);
    }
}

// Takes the category from a tab's report if there is one, otherwise from the argument. Calling it
// again with the current category reloads that list.
void Map::sortSelected(const BMEvent* event, int category, bool) {
    const int chosen = event ? static_cast<int>(event->params.json("id").asInt(-1)) : category;
    // The address needs a position, so before the first fix the choice is only stored;
    // geoUpdateHandler then repeats the call.
    if (!_myLocation.inited) {
        _sorting = chosen;
        return;
    }
    // Clearing the markers marks the next answer as a new list, shown without an alert. On a
    // reload they stay, so that catListLoaded can compare.
    if (chosen != _sorting) {
        _sorting = chosen;
        removeMarkers();
    }
    std::optional<std::string> url;
    int found = 0;
    for (const auto& tab : conf.child("tabs").children("tab")) {
        if (tab.attribute("id") != std::to_string(chosen)) continue;
        ++found;
        currentTab = tab;
    }
    // Exactly one tab must match. With no match, or with two tabs of the same id, no request is
    // made.
    if (found == 1) {
        std::string text = currentTab.text();
        text = platform::Url::fill(text, "[lat]",
                                   platform::Url::decimal(_myLocation.slatitude.value_or(0)));
        text = platform::Url::fill(text, "[long]",
                                   platform::Url::decimal(_myLocation.slongitude.value_or(0)));
        text = platform::Url::fill(text, "[token]", _token);
        url = text;
    }
    // Done even when no address was found, so an answer for the previous category cannot fill the
    // map.
    removeLoader();
    if (!url) return;
    categoryLoader = platform::HttpLoader::create();
    platform::HttpLoader* loader = categoryLoader.get();
    categoryLoader->onComplete([this, loader](const platform::HttpCompleteEvent& e) {
        // An answer counts only while its loader is still the current one. The captured pointer is
        // just compared, never followed.
        if (categoryLoader.get() == loader) catListLoaded(e.text());
    });
    categoryLoader->onError([this](const platform::HttpErrorEvent&) { catListLoadError(); });
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Get;
    request.url = *url;
    if (!_token.empty()) request.secrets.push_back(_token);
    categoryLoader->load(request);
}

void Map::removeLoader() {
    if (!categoryLoader) return;
    categoryLoader->close();
    categoryLoader.reset();
}

// An answer that cannot be parsed leaves the current markers in place. The first list of a
// category goes straight to the map; a reload must pass checkMarkers first.
void Map::catListLoaded(const std::string& body) {
    std::optional<MapCategoryAnswer> answer = MapCategoryAnswer::parse(body);
    if (!answer) return;
    if (!markersObjects.empty()) {
        // With places 1, 2 and 3 kept, an answer of 2 and 3 changes nothing, so a place that
        // vanished stays marked. An answer of 2 and 4 replaces all markers and calls notify.
        if (!checkMarkers(answer->data)) return;
        removeMarkers();
        notify();
    }
    _catListData = std::move(answer);
    // Reads the kept copy, because the local answer has just been moved from.
    addMarkers(_catListData->data);
}

// True as soon as one id is missing from the kept answer. Only ids are compared, so a changed
// title or position is not news, and an empty answer is not either.
bool Map::checkMarkers(const std::vector<MapCategoryAnswer::Record>& records) const {
    // Against every record of the kept answer, marked or not: a place without coords never gets
    // a marker, and would otherwise count as new at each reload.
    if (!_catListData) return true;
    for (const auto& record : records) {
        bool known = false;
        for (const auto& kept : _catListData->data)
            if (kept.id == record.id) known = true;
        if (!known) return true;
    }
    return false;
}

void Map::addMarkers(const std::vector<MapCategoryAnswer::Record>& records) {
    if (!viewSupported()) return;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Names follow the record's index, so a place without coordinates leaves a gap: if the
        // second of three has none, the names are marker0 and marker2.
        if (!records[i].coords) continue;
        platform::MapViewMarker marker{"marker" + std::to_string(i),
                                       records[i].coords->latitude,
                                       records[i].coords->longitude,
                                       records[i].title,
                                       "",
                                       ART_MARKER_2};
        const int id = view()->addMarker(marker);
        // The view's own id is what removes the marker later. Both lists grow together and must
        // stay in step.
        markers.push_back(id);
        markersObjects.push_back({marker, id, records[i].record});
    }
}

void Map::removeMarkers() {
    for (int id : markers)
        view()->removeMarker(id);
    markers.clear();
    // An empty markersObjects is how catListLoaded recognises a new list, so it must be cleared
    // along with the ids.
    markersObjects.clear();
}

void Map::notify() {
    if (_notifyMuted) return;
    auto dialogs = platform::Services::dialogs();
    if (dialogs->isSupported()) {
        platform::DialogService::Alert alert;
        alert.id = ALERT_ID;
        alert.title = conf.child("alert").childText("title");
        alert.message = conf.child("alert").childText("message");
        // On the visible map page a plain OK is enough. Elsewhere the alert also offers the way to
        // the map; this is button 1, after the cancel button 0, and dialogClosedHandler relies on
        // that number.
        if (!_hidden && visible()) {
            alert.cancelLabel = "OK";
        } else {
            alert.cancelLabel = "OK";
            alert.otherLabels = {"Go to map"};
        }
        dialogs->showAlert(alert);
    }
    // The quiet time starts even where dialogs are not supported. Resetting first makes the timer
    // run its full delay again.
    _notifyMuted = true;
    _notifyTimer->reset();
    _notifyTimer->start();
}

void Map::dialogClosedHandler(int dialogId, int buttonIndex) {
    // Only "Go to map" of this page's own alert: button 1 of another dialog is someone else's.
    if (dialogId != ALERT_ID || buttonIndex != 1) return;
    BMParams params;
    params.setAny("from", static_cast<const Map*>(this));
    // The page does not open itself: it sends this event, and the controller answers by navigating
    // to the map.
    BMEvent open(BMEvent::SELF_OPEN, params);
    dispatchEvent(open);
}

void Map::markerInfoHandler(int) {}

void Map::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    resizeInfo = {width, visibleHeight, height, scale};
    if (nomap_mc) {
        // The notice lies inside the scaled points_mc, so its position is divided by the scale.
        // With width 640 and scale 2, x is 160, which appears at 320, the middle.
        nomap_mc->setX(width / 2 / scale);
        nomap_mc->setY(visibleHeight / 2 / scale);
    }
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);
    if (tabs_mc) {
        tabs_mc->setScaleX(scale);
        tabs_mc->setScaleY(scale);
        // The tabs lie outside points_mc and are scaled on their own, starting from their current
        // position: 10 at scale 2 becomes 20. Init therefore expects the position from the design,
        // not one it has already scaled.
        tabs_mc->setX(tabs_mc->x() * scale);
        tabs_mc->setY(tabs_mc->y() * scale);
    }
    // The map takes the full width below a strip of 226, which is not multiplied by the scale: a
    // visible height of 1136 leaves 910. buildMap passes this rectangle to the view, so init has
    // to run before it.
    mapLayout = {0, 226, width, visibleHeight - 226};
}
