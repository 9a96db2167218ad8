/*
 * Drives the near-me page's data on top of the base map page: the category answer feeds the list
 * rows, while a separate galleries request feeds a second set of markers. The galleries are asked
 * for once a position is known, one request at a time. A new choice or a readable category answer
 * first clears the rows and the scroll; the rows are then built and the pictures of those in view
 * requested. A tap on a marker is matched by the id the view gave it, and a gallery is reported as
 * a POINTS_SELECT event.
 */
#include "main/lx/MapLX.h"

#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/device/MapView.h"
#include "platform/display/Shape.h"
#include "platform/net/Url.h"
#include "ui/ImagesLoader.h"

MapLX::MapLX() {
    Map::NO_MAP = NO_MAP;
    // The listener holds a bare pointer to this page, so its id is kept and the destructor must
    // remove it.
    imageListener_ = ImagesLoader::addEventListener(
        ImagesLoaderEvent::IMAGE_LOADED,
        [this](platform::Event& event) { imgLoaded(ImagesLoaderEvent::path(event)); });
}

MapLX::~MapLX() {
    ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADED, imageListener_);
    removeGalleriesLoader();
}

void MapLX::onDesignBuilt() {
    Map::onDesignBuilt();
    back_mc = platform::findChild(*this, "back_mc");
    if (tabs_mc) {
        tabs_mc->setTintColor(0xFFFFFF);
        tabs_mc->setUntintColor(0x000000);
        tabs_mc->setId(0);
    }
    // The sign stands over the map area, which does not scroll with the rows.
    if (nomap_mc) addChild(nomap_mc);
    // The rows start under the map area; the content is measured from its top, so that the
    // last row can be scrolled up to the bottom of the screen.
    auto origin = std::make_shared<platform::Shape>();
    paintRect(*origin, 0xFFFFFF, 0, 1, 1);
    points_mc->addChild(origin);
    _useBlitMask = false;
}

// Both symbol names are replaced before the base build, so that it finds this page's names and not
// the defaults.
void MapLX::buildMap() {
    markerClass = "mapMarker2x";
    marker2Class = "mapMarker22x";
    // Read before the base call, which could change the flag; the steps after it are for the first
    // build alone.
    const bool wasBuilt = _built;
    Map::buildMap();
    if (wasBuilt) return;
    if (_myLocation.inited) loadGalleries();
    if (tabs_mc) tabs_mc->setVisible(true);
    // The first list is asked for without a tap: no event, just category 0.
    sortSelected(nullptr, 0);
    CUSTOM_MARKER_ADDED = true;
}

// Only the step from no position to a known one asks for the galleries here. If the position was
// already known when buildMap ran, that method has asked, and later fixes do not ask again.
void MapLX::geoUpdateHandler(double latitude, double longitude) {
    const bool known = _myLocation.inited;
    Map::geoUpdateHandler(latitude, longitude);
    if (!known && _myLocation.inited) loadGalleries();
}

double MapLX::showMe(double delay) {
    const double shown = Map::showMe(delay);
    // The latest fix, else the saved one: before a second fix only the saved place is set.
    const auto latitude = _myLocation.latitude ? _myLocation.latitude : _myLocation.slatitude;
    // Each part falls back on its own, and the centring below needs both parts to be set.
    const auto longitude = _myLocation.longitude ? _myLocation.longitude : _myLocation.slongitude;
    // The order of the tests matters: the view is not touched until mapAllowed() has agreed.
    if (_myLocation.inited && latitude && longitude && mapAllowed() && view()->exists())
        centreView(*latitude, *longitude);
    return shown;
}

// The rows and the scroll are cleared before the base class handles the choice, so that places of
// the former category do not stand in the list while the new answer is awaited.
void MapLX::sortSelected(const BMEvent* event, int category, bool distanceCase) {
    removeLoader();
    removeImages();
    resetScroll(ScrollReset::Instant);
    Map::sortSelected(event, category, distanceCase);
    // With a request already running this call does nothing.
    if (distanceCase && _myLocation.inited) loadGalleries();
}

void MapLX::catListLoaded(const std::string& body) {
    // An answer that is not JSON is ignored: the rows stay.
    if (!MapCategoryAnswer::parse(body)) return;
    // The parse above serves only as a test; the rows below are built from `_catListData`.
    Map::catListLoaded(body);
    removeLoader();
    removeImages();
    resetScroll(ScrollReset::Instant);
    // The old rows are gone by now, so a JSON answer with another code, such as 404, leaves an
    // empty list, while a body that is not JSON leaves the old one.
    if (_catListData && _catListData->code == 200) buildRows(_catListData->data);
    // The top rows are in view without a scroll, so their pictures have to be asked for here.
    checkPoints();
}

void MapLX::addMarkers(const std::vector<MapCategoryAnswer::Record>& records) {
    Map::addMarkers(records);
    showGalleries(_galleriesShowed);
}

// The check follows the base step, so that rows are tested where that step left them. Rows already
// started are skipped, which lets this run again and again without asking twice.
void MapLX::scrollEFr() {
    ScrollableMovie::scrollEFr();
    checkPoints();
}

void MapLX::loadGalleries() {
    if (galleryLoader_ || !_myLocation.inited) return;
    std::string url = conf.child("galleries").childText("galleries-src");
    // The URL is filled from the saved pair, not from the latest fix; a part that is not set is
    // written as 0.
    url = platform::Url::fill(url, "[lat]",
                              platform::Url::decimal(_myLocation.slatitude.value_or(0)));
    url = platform::Url::fill(url, "[lng]",
                              platform::Url::decimal(_myLocation.slongitude.value_or(0)));
    galleryLoader_ = platform::HttpLoader::create();
    platform::HttpLoader* loader = galleryLoader_.get();
    // The raw pointer is only compared, not followed: a report from a loader that has since been
    // dropped or replaced is ignored.
    galleryLoader_->onComplete([this, loader](const platform::HttpCompleteEvent& event) {
        if (galleryLoader_.get() == loader) galleriesLoaded(event.text());
    });
    galleryLoader_->onError([this, loader](const platform::HttpErrorEvent&) {
        // Dropped, so that a later position can ask again; the markers stay.
        if (galleryLoader_.get() == loader) removeGalleriesLoader();
    });
    platform::HttpRequest request;
    request.url = url;
    request.variables.set("token", IndexLX::TOKEN);
    galleryLoader_->load(request);
}

// An empty `galleryLoader_` is what allows loadGalleries to send again, so each way a request can
// end has to come through here.
void MapLX::removeGalleriesLoader() {
    if (galleryLoader_) galleryLoader_->close();
    galleryLoader_.reset();
}

// An unreadable answer keeps the galleries and markers held so far.
void MapLX::galleriesLoaded(const std::string& body) {
    if (auto answer = NearGalleriesAnswer::parse(body)) {
        _galleriesData = std::move(answer);
        if (checkGalleriesMarkers(_galleriesData->galleries)) {
            removeGalleriesMarkers();
            addGalleriesMarkers();
        }
    }
    removeGalleriesLoader();
}

// True when at least one gallery has no marker yet. With markers for 3 and 5, an answer holding
// only 5 gives false and both markers stay; an answer holding 5 and 8 gives true, and the whole
// set is replaced by 5 and 8.
bool MapLX::checkGalleriesMarkers(
    const std::vector<NearGalleriesAnswer::Gallery>& galleries) const {
    for (const auto& gallery : galleries) {
        bool known = false;
        for (const auto& entry : galleryMarkers_)
            if (entry.conf["id"].asInt() == gallery.id) known = true;
        if (!known) return true;
    }
    return false;
}

void MapLX::addGalleriesMarkers() {
    if (!viewSupported() || !_galleriesData) return;
    for (const auto& gallery : _galleriesData->galleries) {
        if (!gallery.coords) continue;
        platform::MapViewMarker marker{"gallery" + std::to_string(gallery.id),
                                       gallery.coords->latitude,
                                       gallery.coords->longitude,
                                       gallery.name,
                                       "",
                                       ART_MARKER};
        const int id = view()->addMarker(marker);
        // The view's id is kept with the gallery's JSON: removal and taps go by the id, while
        // checkGalleriesMarkers and the report read the JSON.
        galleryMarkers_.push_back({marker, id, gallery.record});
    }
}

// With no markers held the view is not touched, so this also works where the view is unsupported
// and none were added.
void MapLX::removeGalleriesMarkers() {
    for (const auto& entry : galleryMarkers_)
        view()->removeMarker(entry.id);
    galleryMarkers_.clear();
}

void MapLX::markerInfoHandler(int markerId) {
    Map::markerInfoHandler(markerId);
    const MarkerEntry* found = nullptr;
    for (const auto& entry : galleryMarkers_)
        if (entry.id == markerId) found = &entry;
    // The id belongs to some other marker, which is left to the base handler called above.
    if (!found) return;
    const platform::JsonValue& gallery = found->conf;
    // A `title` that is not text gives way to `name`.
    const std::string htmlTitle =
        gallery["title"].isString() ? gallery["title"].asString() : gallery["name"].asString();
    platform::JsonValue full = gallery;
    full.set("html-title", htmlTitle);
    full.set("config", platform::Url::replaceFirst(conf.child("galleries").childText("point-src"),
                                                   "[id]", std::to_string(gallery["id"].asInt())));
    platform::JsonValue page = gallery;
    page.set("html-title", htmlTitle);
    // The event's data has the gallery's fields at its top level and again under `fullData`, where
    // `config` holds the `point-src` URL with the gallery's id filled in.
    page.set("fullData", full);
    view()->closeInfoWindow();
    BMParams params;
    params.set("type", "gallery");
    params.set("data", page);
    BMEvent select(BMEvent::POINTS_SELECT, params);
    dispatchEvent(select);
}
