/*
 * Fills a map with markers for one of three tab sections or for one shared map, and turns marker
 * taps into selection events. Tab changes, location updates and map creation lead to
 * loadGalleries, which picks the address and lets one request run at a time through pointsLoader;
 * galleriesLoaded or galleriesFailed then releases it. _state decides which panels show and which
 * address is asked for. pageMarkers_ ties the view's marker ids to their records, so page markers
 * are added and removed together with its entries.
 */
#include "main/lx/GalleriesMap.h"

#include <cmath>

#include "main/BMEvent.h"
#include "main/Index.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MapLX.h"
#include "platform/design/DesignChild.h"
#include "platform/device/MapView.h"
#include "platform/device/MapViewProjection.h"
#include "platform/display/TextField.h"
#include "platform/net/Url.h"
#include "platform/pixels/PixelData.h"
#include "platform/text/TextCase.h"

namespace {

constexpr std::uint32_t AREA_SELECTED = 0xF15B29;
constexpr std::uint32_t AREA_OTHER = 0x4E4E4E;

// A null part is skipped, so optional design parts can be passed unchecked. The top is the final
// y, already scaled by the caller.
void scaleAt(const std::shared_ptr<platform::DisplayObject>& part, double scale, double top) {
    if (!part) return;
    part->setScaleX(scale);
    part->setScaleY(scale);
    part->setY(top);
}

// A missing part counts as ending at 0, so whatever is stacked below it starts at the top.
double bottomOf(const std::shared_ptr<platform::DisplayObject>& part) {
    return part ? part->y() + part->height() : 0;
}

}  // namespace

GalleriesMap::GalleriesMap() = default;

// The request's callbacks capture this, so a running request is closed before the object goes.
GalleriesMap::~GalleriesMap() {
    if (pointsLoader) pointsLoader->close();
}

void GalleriesMap::onDesignBuilt() {
    Map::onDesignBuilt();
    back_mc = platform::findChild(*this, "back_mc");
    regular_mc = platform::child<platform::Container>(*this, "regular_mc");
    shared_mc = platform::child<platform::Container>(*this, "shared_mc");
    gtabs_mc = platform::child<BMDynamicTabs>(*this, "regular_mc/gtabs_mc");
    stabs_mc = platform::child<BMDynamicTabs>(*this, "regular_mc/stabs_mc");
    utabs_mc = platform::child<GalleriesMapExternalTabs>(*this, "regular_mc/utabs_mc");
    dpreloader_mc = platform::findChild(*this, "regular_mc/dpreloader_mc");
    shareInfo1_mc = platform::child<platform::Container>(*this, "shared_mc/shareInfo1_mc");
    shareInfo2_mc = platform::child<platform::Container>(*this, "shared_mc/shareInfo2_mc");
    mpreloader_mc = platform::findChild(*this, "mpreloader_mc");
    legend_mc = platform::child<platform::Container>(*this, "legend_mc");
    if (shareInfo1_mc) exhibits_btn = platform::findChild(*shareInfo1_mc, "exhibits_btn");

    // Bottom to top: the map area, the two state containers, the signs.
    for (const auto& part :
         {back_mc, std::static_pointer_cast<platform::DisplayObject>(legend_mc),
          std::static_pointer_cast<platform::DisplayObject>(regular_mc),
          std::static_pointer_cast<platform::DisplayObject>(shared_mc), nomap_mc, mpreloader_mc})
        if (part) addChild(part);
    // These wait for something to show: tabsUsable brings up gtabs_mc, buildAreaStrip brings up
    // stabs_mc, and resetSharedState brings up exhibits_btn.
    for (const auto& part : {exhibits_btn, dpreloader_mc, mpreloader_mc,
                             std::static_pointer_cast<platform::DisplayObject>(gtabs_mc),
                             std::static_pointer_cast<platform::DisplayObject>(stabs_mc),
                             std::static_pointer_cast<platform::DisplayObject>(utabs_mc)})
        if (part) part->setVisible(false);

    auto onTab = [this](platform::Event&) { stabSelected(); };
    if (gtabs_mc) gtabs_mc->addEventListener(BMEvent::TAB_SELECTED, onTab);
    if (stabs_mc) stabs_mc->addEventListener(BMEvent::TAB_SELECTED, onTab);
    if (utabs_mc) {
        utabs_mc->setCutHiddenPoints(false);
        utabs_mc->addEventListener(BMEvent::INFO_LOADED,
                                   [this](platform::Event&) { userMapsLoaded(); });
        utabs_mc->addEventListener(BMEvent::TAB_SELECTED,
                                   [this](platform::Event&) { userMapChosen(); });
        utabs_mc->addEventListener(BMEvent::SHARE_CONTENT,
                                   [this](platform::Event&) { shareSelectedMap(); });
        // Sharing stays off until galleriesLoaded has at least one point for the chosen user map.
        utabs_mc->enableShare(false);
    }
    if (exhibits_btn) {
        exhibitsTap_ = std::make_unique<TapHandler>();
        exhibitsTap_->attach(*exhibits_btn,
                             [this](const platform::PointerEvent&) { exhibitsClicked(); });
    }
    setState(REGULAR_STATE);
}

bool GalleriesMap::ownMapAllowed() const {
    return view()->isSupported() && !NO_MAP;
}

// Only stores the id; loadGalleries sends the request once the share state is set. Both the answer
// and a failure put it back to -1, so the same map is refused only while it is still pending.
bool GalleriesMap::shareMap(int mapId) {
    if (mapId == _shareMapID) return false;
    _shareMapID = mapId;
    return true;
}

// Lays out the map area for the new state. The same state again returns false and leaves the
// layout as it is.
bool GalleriesMap::setState(const std::string& state) {
    if (state == _state) return false;
    _state = state;
    const bool regular = state != SHARE_STATE;
    if (regular_mc) regular_mc->setVisible(regular);
    if (shared_mc) shared_mc->setVisible(!regular);
    if (back_mc) {
        const double full = resizeInfo.H;
        // The legend strip takes the foot of the map area.
        const double legend = legend_mc ? legend_mc->height() : 0;
        if (regular) {
            back_mc->setY(stabs_mc ? stabs_mc->y() + stabs_mc->height() : 0);
            back_mc->setHeight(std::max(0.0, full - back_mc->y() - legend));
        } else {
            // The area fills what the two panels and the legend leave: with 1000 in all, a first
            // panel ending at 150, a legend of 40 and a second panel of 90, it is 1000 - 150 - 40
            // - 90 = 720 high and the legend starts at 870.
            back_mc->setY(bottomOf(shareInfo1_mc));
            back_mc->setHeight(std::max(
                0.0, full - back_mc->y() - legend - (shareInfo2_mc ? shareInfo2_mc->height() : 0)));
        }
        if (legend_mc) legend_mc->setY(back_mc->y() + back_mc->height());
        // The view itself does not move here: buildMap hands it this rectangle later, and
        // frameMarkers measures against it.
        mapLayout = {back_mc->x(), back_mc->y(), back_mc->width(), back_mc->height()};
    }
    updateLegend();
    return true;
}

void GalleriesMap::updateLegend() {
    if (!legend_mc) return;
    // User maps and shared maps count as exhibits here; only section 1 outside the share state
    // shows the galleries text.
    const bool galleries = _state != SHARE_STATE && section() == 1;
    if (auto exhibits = platform::findChild(*legend_mc, "exhibits_txt"))
        exhibits->setVisible(!galleries);
    if (auto galleriesText = platform::findChild(*legend_mc, "galleries_txt"))
        galleriesText->setVisible(galleries);
}

// The first call sets up the page and creates, shows or hides the view; outside local mode it asks
// for no points, which is left to mapCreatedHandler or geoUpdateHandler. Later calls ask for
// points themselves when needed and then show the view at its new place.
void GalleriesMap::buildMap() {
    auto map = view();
    if (!_built) {
        markerClass = "mapMarker2x";
        marker2Class = "mapMarker22x";
        takeLocator();
        _built = true;
        if (IndexLX::LOCAL_MODE) {
            loadGalleries();
            return;
        }
        // Setup ends here without a usable view, but _built is already true, so the next call
        // still reaches loadGalleries below.
        if (!ownMapAllowed()) return;
        // The flag lives in MapLX rather than in this object, so a second page built in the same
        // run does not register the icons again.
        if (!MapLX::CUSTOM_MARKER_ADDED) {
            MapLX::CUSTOM_MARKER_ADDED = true;
            registerIcons();
        }
        listenToView();
        // The category list runs here too, and its alert offers "Go to map" over other pages.
        listenToDialogs();
        applyTileSource();
        if (!_hidden && !map->exists()) {
            if (mpreloader_mc) mpreloader_mc->setVisible(true);
            createdView_ = true;
            map->create(mapLayout);
        } else if (!_hidden) {
            map->layout(mapLayout);
            map->show();
        } else {
            map->hide();
        }
        return;
    }
    // A shared map's request clears _regularBuilt because it replaces the regular markers; the
    // next call in the regular state therefore loads them again.
    if (_state == SHARE_STATE || !_regularBuilt) loadGalleries();
    if (map->isSupported() && !_hidden && !Map::NO_MAP && map->exists()) {
        map->layout(mapLayout);
        map->show();
    }
}

void GalleriesMap::mapCreatedHandler() {
    Map::mapCreatedHandler();
    if (mpreloader_mc) mpreloader_mc->setVisible(false);
    // When location is in use the first load waits for geoUpdateHandler, because the address
    // carries the coordinates.
    if (!Index::USE_GEO) loadGalleries();
}

void GalleriesMap::geoUpdateHandler(double latitude, double longitude) {
    Map::geoUpdateHandler(latitude, longitude);
    // The first position starts a load unless points are already here or on their way. Later
    // positions do so only when distanceRenew is set, and the flag is cleared before the call.
    if (!_galleriesData && !pointsLoader) {
        loadGalleries();
    } else if (_myLocation.distanceRenew) {
        _myLocation.distanceRenew = false;
        loadGalleries();
    }
}

// An unknown coordinate is sent as the word null instead of holding the request back:
// lat=[lat]&lng=[lng] becomes lat=null&lng=null.
std::string GalleriesMap::fillPlace(std::string url) const {
    const auto text = [](const std::optional<double>& v) {
        return v ? platform::Url::decimal(*v) : std::string("null");
    };
    url = platform::Url::fill(url, "[lat]", text(_myLocation.slatitude));
    return platform::Url::fill(url, "[lng]", text(_myLocation.slongitude));
}

// A tabUrl is used exactly as given. Without one the address comes from the state, the section and
// the chosen area or user map. The call does nothing while another request runs or before the
// location is inited.
void GalleriesMap::loadGalleries(const std::optional<std::string>& tabUrl) {
    // In these modes no position is waited for, so the location is marked ready or the check below
    // would hold back the request.
    if (IndexLX::LOCAL_MODE || !Index::USE_GEO) _myLocation.inited = true;
    const bool share = _state == SHARE_STATE;
    // A shared map asked for while a regular load runs wins: the regular answer would put its
    // markers into the share state and leave the panels turning.
    if (share && !tabUrl && _shareMapID != -1 && pointsLoader) {
        pointsLoader->close();
        pointsLoader.reset();
    }
    if (pointsLoader || !_myLocation.inited) return;
    if (utabs_mc) utabs_mc->enableShare(false);
    std::string url;
    if (share) {
        // A tab's address has no use in the share state, and -1 means no shared map is pending.
        // Leaving here, before removePageMarkers, keeps the current markers on the map.
        if (tabUrl || _shareMapID == -1) return;
        url = platform::Url::fill(conf.childText("maps-list-map"), "[map_id]",
                                  std::to_string(_shareMapID));
        _regularBuilt = false;
        resetSharedState();
    } else if (tabUrl) {
        url = *tabUrl;
        _regularBuilt = true;
    } else {
        const int tab = section();
        if (tab == 2) {
            std::optional<platform::JsonValue> selected =
                utabs_mc ? utabs_mc->getSelectedData() : std::nullopt;
            // With no map chosen there is no request whose end would unlock the tabs, so they are
            // unlocked here.
            if (!selected) {
                tabsUsable(true);
                return;
            }
            url = platform::Url::fill(conf.childText("maps-list-map"), "[map_id]",
                                      (*selected)["id"].asString());
        } else {
            url = conf.child(tab == 1 ? "galleries" : "exhibits").childText("points-src");
            // The strip's index is looked up in areas, where entry 0 is "All" with id -1 and adds
            // nothing. With ids -1, 5 and 9, index 2 appends "?area=9&". An index outside the list
            // also counts as -1.
            const int area =
                stabs_mc && areas && stabs_mc->id() >= 0 &&
                        stabs_mc->id() < static_cast<int>(areas->size())
                    ? static_cast<int>((*areas)[static_cast<std::size_t>(stabs_mc->id())].id)
                    : -1;
            if (area != -1) url += "?area=" + std::to_string(area) + "&";
        }
        url = fillPlace(url);
        _regularBuilt = true;
    }
    removePageMarkers();
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Get;
    request.url = url;
    request.variables.set("token", IndexLX::TOKEN);
    if (!IndexLX::TOKEN.empty()) request.secrets.push_back(IndexLX::TOKEN);
    pointsLoader = platform::HttpLoader::create();
    // Cleared so that the previous request's status is not paired with this answer.
    pointsStatus_ = 0;
    // Kept only for comparison and never dereferenced: once pointsLoader holds another loader or
    // none, a late answer no longer matches and is dropped.
    platform::HttpLoader* loader = pointsLoader.get();
    pointsLoader->onStatus(
        [this](const platform::HttpStatusEvent& e) { pointsStatus_ = e.status(); });
    pointsLoader->onComplete([this, loader](const platform::HttpCompleteEvent& e) {
        if (pointsLoader.get() == loader) galleriesLoaded(pointsStatus_, e.text());
    });
    pointsLoader->onError([this, loader](const platform::HttpErrorEvent&) {
        if (pointsLoader.get() == loader) galleriesFailed();
    });
    pointsLoader->load(request);
}

// The argument can show gtabs_mc but never hides it; both strips are enabled whichever value is
// passed.
void GalleriesMap::tabsUsable(bool shown) {
    if (gtabs_mc) {
        if (shown) gtabs_mc->setVisible(true);
        gtabs_mc->setEnable(true);
    }
    if (stabs_mc) stabs_mc->setEnable(true);
}

void GalleriesMap::galleriesLoaded(int status, const std::string& body) {
    _shareMapID = -1;
    std::optional<MapPointsAnswer> answer = MapPointsAnswer::parse(status, body);
    if (!answer) {
        galleriesFailed();
        return;
    }
    // Only an answer for a user map fills mapData, which exhibitsClicked sends on. Clearing it
    // first keeps a regular answer from leaving the previous map's id behind.
    mapData.reset();
    if (answer->userMap) {
        resetSharedState(answer->userMap->title, answer->userMap->ownerName, false);
        mapData = {answer->userMap->id, answer->userMap->title};
    }
    // The area list is taken from the first answer that has one and kept afterwards. "All" goes in
    // front so that strip indexes and areas indexes match.
    if (!areas && answer->areas) {
        if (dpreloader_mc) dpreloader_mc->setVisible(false);
        areas = std::vector<MapPointsAnswer::Area>{{-1, "All"}};
        areas->insert(areas->end(), answer->areas->begin(), answer->areas->end());
        buildAreaStrip();
        tabsUsable(true);
    } else if (areas && _state == REGULAR_STATE) {
        tabsUsable(false);
    }
    // The answer is moved away here, so the lines below read _galleriesData instead.
    _galleriesData = std::move(answer);
    removePageMarkers();
    addGalleriesMarkers(_galleriesData->data);
    pointsLoader.reset();
    if (utabs_mc && section() == 2 && !_galleriesData->data.empty()) utabs_mc->enableShare(true);
}

// In the regular state the tabs come back so the user can choose again; in the share state the
// spinner gives way to the error sign.
void GalleriesMap::galleriesFailed() {
    _shareMapID = -1;
    if (_state == REGULAR_STATE)
        tabsUsable(true);
    else
        resetSharedState("", "", false, true);
    pointsLoader.reset();
}

void GalleriesMap::buildAreaStrip() {
    if (!stabs_mc || !areas) return;
    std::vector<std::string> names;
    for (const auto& area : *areas)
        names.push_back(area.title);
    stabs_mc->setItemsClasses("dynamicMapTabsPoint1", "dynamicMapTabsPoint1",
                              "dynamicMapTabsPoint2");
    stabs_mc->setTintColor(AREA_SELECTED);
    stabs_mc->setUntintColor(AREA_OTHER);
    stabs_mc->resetTabs();
    stabs_mc->initTabs(names);
    stabs_mc->setId(0);
    // In section 2 utabs_mc is shown instead, so the strip stays hidden until stabSelected runs
    // for another section.
    if (section() != 2) stabs_mc->setVisible(true);
}

void GalleriesMap::addGalleriesMarkers(const std::vector<MapPoint>& points) {
    if (!view()->isSupported()) return;
    for (const auto& point : points) {
        // A point without coordinates gets no marker and no entry in pageMarkers_, so it plays no
        // part in framing either.
        if (!point.coordinates) continue;
        platform::MapViewMarker marker{"gallery" + std::to_string(point.id),
                                       point.coordinates->latitude,
                                       point.coordinates->longitude,
                                       point.title,
                                       point.address,
                                       ART_MARKER};
        const int id = view()->addMarker(marker);
        // A tap reports only the view's marker id, so the record is stored beside it for
        // markerInfoHandler to find.
        pageMarkers_.push_back({marker, id, point.record});
    }
    if (_galleriesShowed && !points.empty() && points.front().coordinates) frameMarkers();
}

void GalleriesMap::frameMarkers() {
    // Every marker of the answer whole in the view, not only the first one's place: at the
    // base zoom when they fit, further out when not.
    std::vector<platform::MapViewProjection::Position> places;
    for (const auto& entry : pageMarkers_)
        places.push_back({entry.marker.latitude, entry.marker.longitude});
    auto map = view();
    const auto icon = map->icon(ART_MARKER);
    const double markerWidth = icon ? icon->width() : MARKER_SIZE;
    const double markerHeight = icon ? icon->height() : MARKER_SIZE;
    const auto& tiles = map->tileSource();
    // The lower zoom limit comes from the tile source when there is one. It is capped at the base
    // zoom in the call below, so a source starting at 12 with a base of 10 gives 10 and the range
    // stays valid.
    const double lowest = tiles.empty() ? platform::MapView::MIN_ZOOM : tiles.minZoom;
    const auto framing = platform::MapViewProjection::frame(
        places, mapLayout.width, mapLayout.height, markerWidth, markerHeight,
        FRAME_MARGIN * resizeInfo.S, zoomLevel(), std::min(lowest, zoomLevel()));
    if (!framing) return;
    map->setCenter(framing->centre.latitude, framing->centre.longitude, framing->zoom);
}

// The view is told first, since clearing the list first would lose the ids needed to remove the
// markers.
void GalleriesMap::removePageMarkers() {
    for (const auto& entry : pageMarkers_)
        view()->removeMarker(entry.id);
    pageMarkers_.clear();
}

// Sections 0 and 1 build their own address here. Section 2 needs a login and starts loading the
// list of user maps, whose arrival leads to userMapsLoaded.
void GalleriesMap::stabSelected() {
    removePageMarkers();
    updateLegend();
    if (utabs_mc) utabs_mc->enableShare(false);
    std::optional<std::string> url;
    const int tab = section();
    if (tab == 0 || tab == 1) {
        if (utabs_mc) utabs_mc->setVisible(false);
        if (areas) {
            if (stabs_mc) stabs_mc->setVisible(true);
        } else if (dpreloader_mc) {
            dpreloader_mc->setVisible(true);
        }
        std::string text = conf.child(tab == 1 ? "galleries" : "exhibits").childText("points-src");
        const int selected = stabs_mc ? stabs_mc->id() : 0;
        // Index 0 is "All" and adds no area to the address.
        if (areas && selected > 0 && selected < static_cast<int>(areas->size()))
            text +=
                "?area=" + std::to_string((*areas)[static_cast<std::size_t>(selected)].id) + "&";
        // The coordinates are filled in here because loadGalleries does not touch an address it is
        // given.
        url = fillPlace(text);
    } else {
        if (IndexLX::TOKEN.empty()) {
            BMEvent login(BMEvent::NEED_TO_LOGIN, BMParams());
            dispatchEvent(login);
            // Going back to section 0 runs stabSelected again for that tab and starts its load, so
            // this call has to stop here.
            setSection(0);
            return;
        }
        if (stabs_mc) stabs_mc->setVisible(false);
        if (dpreloader_mc) dpreloader_mc->setVisible(false);
        if (utabs_mc) {
            utabs_mc->setVisible(true);
            utabs_mc->load(conf.childText("maps-list"));
        }
    }
    // Both strips are disabled while the new section loads; tabsUsable enables them again.
    if (gtabs_mc) gtabs_mc->setEnable(false);
    if (stabs_mc) stabs_mc->setEnable(false);
    loadGalleries(url);
}

// Switches the tab from code and then runs stabSelected itself. Naming the current tab does
// nothing, so it can't be used to reload.
void GalleriesMap::setSection(int tab) {
    if (!gtabs_mc || gtabs_mc->id() == tab) return;
    gtabs_mc->setId(tab);
    stabSelected();
}

void GalleriesMap::userMapsLoaded() {
    // The list can arrive after the user has moved to another section or to a shared map, and must
    // not start a load there.
    if (section() != 2 || _state != REGULAR_STATE) return;
    if (!utabs_mc || !utabs_mc->getSelectedData()) {
        tabsUsable(true);
        return;
    }
    loadGalleries();
}

void GalleriesMap::userMapChosen() {
    removePageMarkers();
    loadGalleries();
}

void GalleriesMap::shareSelectedMap() {
    if (!utabs_mc) return;
    std::optional<platform::JsonValue> selected = utabs_mc->getSelectedData();
    if (!selected) return;
    BMParams params;
    params.set("code", "share-map");
    params.set("id", (*selected)["id"]);
    params.set("title", (*selected)["title"]);
    BMEvent share(BMEvent::SHARE_CONTENT, params);
    dispatchEvent(share);
}

void GalleriesMap::exhibitsClicked() {
    if (!mapData) return;
    BMParams params;
    params.set("type", "exhibits-list");
    params.set("id", platform::JsonValue(mapData->first));
    params.set("title", mapData->second);
    BMEvent select(BMEvent::POINTS_SELECT, params);
    dispatchEvent(select);
}

// Switches the two share panels between a spinner, an error sign, and the names with the exhibits
// button. An error wins over loading: with both set, the sign shows and the spinner does not.
void GalleriesMap::resetSharedState(const std::string& title, const std::string& owner,
                                    bool loading, bool error) {
    if (!shareInfo1_mc || !shareInfo2_mc) return;
    auto errorSign = platform::findChild(*shareInfo1_mc, "error_mc");
    auto spinner = platform::findChild(*shareInfo1_mc, "preloader_mc");
    auto titleText = platform::child<platform::TextField>(*shareInfo1_mc, "txt");
    auto panel1 = platform::findChild(*shareInfo1_mc, "back_mc");
    auto label = platform::child<platform::Container>(*shareInfo2_mc, "label_mc");
    auto ownerText = label ? platform::child<platform::TextField>(*label, "txt") : nullptr;
    auto panel2 = platform::findChild(*shareInfo2_mc, "back_mc");
    if (errorSign) errorSign->setVisible(error);
    if (label) label->setVisible(!error && !loading);
    if (exhibits_btn) exhibits_btn->setVisible(!error && !loading);
    if (spinner) spinner->setVisible(!error && loading);
    // Names are typed by users: they go in as plain text, never as markup.
    if (titleText) {
        titleText->setText(error ? "" : platform::text::TextCase::upper(title));
        // Measured after the text is set, since the width depends on it: a panel 300 wide and text
        // 121 wide give floor(89.5) = 89.
        if (panel1) titleText->setX(std::floor((panel1->width() - titleText->textWidth()) / 2));
    }
    if (ownerText) {
        ownerText->setText(error ? "" : platform::text::TextCase::upper(owner));
        if (panel2 && label) label->setX(std::floor((panel2->width() - label->width()) / 2));
    }
}

void GalleriesMap::pointSelect(const char* type, std::int64_t id) {
    BMParams params;
    params.set("type", type);
    params.set("id", platform::JsonValue(id));
    BMEvent select(BMEvent::POINTS_SELECT, params);
    dispatchEvent(select);
}

// Only section 1 in the regular state opens a gallery; markers of user maps and shared maps open
// exhibits. An id that is not in pageMarkers_ does nothing.
void GalleriesMap::markerInfoHandler(int markerId) {
    for (const auto& entry : pageMarkers_) {
        if (entry.id != markerId) continue;
        const std::int64_t id = entry.conf["id"].asInt();
        if (_state == SHARE_STATE)
            pointSelect("exhibit-info", id);
        else
            pointSelect(section() == 1 ? "gallery-info" : "exhibit-info", id);
        return;
    }
}

// Drops the user map's markers now and leaves the reload to the next showMe, which calls
// stabSelected when _needToUpdate is set.
void GalleriesMap::updateMarkers() {
    if (section() != 2 || _state != REGULAR_STATE) return;
    _needToUpdate = true;
    removePageMarkers();
}

// Resets the list in every section, but fetches it again at once only while it is in use;
// userMapsLoaded then asks for the points.
void GalleriesMap::customMapsChanged() {
    if (utabs_mc) utabs_mc->resetTabs();
    if (section() == 2 && _state == REGULAR_STATE) {
        removePageMarkers();
        if (utabs_mc) utabs_mc->load(conf.childText("maps-list"));
    }
}

double GalleriesMap::showMe(double delay) {
    const double shown = Map::showMe(delay);
    if (_needToUpdate) stabSelected();
    _needToUpdate = false;
    return shown;
}

double GalleriesMap::hideMe(double delay) {
    return Map::hideMe(delay);
}

void GalleriesMap::showMap() {
    _hidden = false;
    if (ownMapAllowed()) view()->show();
}

void GalleriesMap::hideMap() {
    // Recorded even when there is no view to hide, because buildMap reads it and does not create
    // the view while the page is hidden.
    _hidden = true;
    if (ownMapAllowed()) view()->hide();
}

// Expects the parts at their design positions, because each y is read and multiplied in place: 40
// at scale 2 becomes 80.
void GalleriesMap::init(double width, double height, double visibleHeight, double scale) {
    Map::init(width, height, visibleHeight, scale);
    if (back_mc) back_mc->setWidth(width);
    hit_mc->clear();
    if (gtabs_mc) {
        gtabs_mc->setItemsClasses("dynamicTabsLeftPoint2", "dynamicTabsCenterPoint2",
                                  "dynamicTabsRightPoint2");
        gtabs_mc->setTintColor(0xFFFFFF);
        gtabs_mc->setUntintColor(0x5A5A5A);
        scaleAt(gtabs_mc, scale, gtabs_mc->y() * scale);
        // The strip is itself scaled, so its width is given in unscaled units: 750 at scale 2 asks
        // for 375, which covers 750 on screen.
        gtabs_mc->initBack(width / scale, std::nan(""));
        gtabs_mc->resetTabs();
        gtabs_mc->initTabs({"     Exhibits     ", "     Galleries     ", "       My maps       "});
        gtabs_mc->setId(0);
    }
    if (dpreloader_mc) {
        scaleAt(dpreloader_mc, scale, dpreloader_mc->y() * scale);
        dpreloader_mc->setX(std::floor(width / 2));
        dpreloader_mc->setVisible(true);
    }
    if (stabs_mc) {
        scaleAt(stabs_mc, scale, stabs_mc->y() * scale);
        stabs_mc->initBack(width / scale, std::nan(""));
    }
    scaleAt(shareInfo1_mc, scale, shareInfo1_mc ? shareInfo1_mc->y() * scale : 0);
    // Rests on the bottom edge. The height is read before the scale is set, so 45 at scale 2 in a
    // visible height of 1000 gives y 910.
    if (shareInfo2_mc)
        scaleAt(shareInfo2_mc, scale, visibleHeight - shareInfo2_mc->height() * scale);
    if (utabs_mc) {
        utabs_mc->setItemsClasses("dynamicMapTabsPoint1", "dynamicMapTabsPoint1",
                                  "dynamicMapTabsPoint2");
        utabs_mc->setTintColor(AREA_SELECTED);
        utabs_mc->setUntintColor(AREA_OTHER);
        utabs_mc->setY(utabs_mc->y() * scale);
        utabs_mc->init(width, height, visibleHeight, scale);
    }
    if (legend_mc) {
        legend_mc->setScaleX(scale);
        legend_mc->setScaleY(scale);
    }
    if (back_mc) {
        // The area is sized for the regular state first because the signs below are centred on it;
        // setState at the end lays it out again for the current state.
        back_mc->setY(bottomOf(stabs_mc));
        back_mc->setHeight(
            std::max(0.0, visibleHeight - back_mc->y() - (legend_mc ? legend_mc->height() : 0)));
    }
    const double stripHeight = stabs_mc ? stabs_mc->height() : 0;
    for (const auto& sign : {nomap_mc, mpreloader_mc}) {
        if (!sign || !back_mc) continue;
        sign->setScaleX(scale);
        sign->setScaleY(scale);
        if (sign->parent() != this) addChild(sign);
        sign->setX(back_mc->width() / 2);
        // Raised from the centre by the strip's height: an area at y 100 and 600 high with a strip
        // of 40 gives 360.
        sign->setY(back_mc->y() + back_mc->height() / 2 - stripHeight);
    }
    if (back_mc) mapLayout = {back_mc->x(), back_mc->y(), back_mc->width(), back_mc->height()};
    resetSharedState();
    // setState ignores the state it already has, so the state is copied and cleared to make it lay
    // everything out again with the new sizes.
    const std::string state = _state;
    _state.clear();
    setState(state);
}
