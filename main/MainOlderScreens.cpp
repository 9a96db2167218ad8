/*
 * Connects the base controller to the screens in its display slots: listeners turn their events
 * into controller calls, small wrappers carry requests the other way, and resizeMe() lays the
 * screens out. Slots are cast to the screen type first, so a missing screen makes a call do
 * nothing or give an empty answer. A record from a map pin or home point goes through recordOf()
 * to showOnInfo(), and goInfo() follows. The world map is also the data source, feeding the home
 * page, the credits list and the monument searches by id and by name.
 */
#include <algorithm>
#include <cctype>

#include "main/BMEvent.h"
#include "main/Credits.h"
#include "main/Gallery.h"
#include "main/How.h"
#include "main/Index.h"
#include "main/Info.h"
#include "main/Main.h"
#include "main/MainPhotoRoad.h"
#include "main/PhotoMenu.h"
#include "main/Records.h"
#include "main/RightMenu.h"
#include "main/WorldMap.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "platform/net/Url.h"
#include "platform/pixels/Base64.h"

using platform::JsonValue;

// The base controller's dealings with its older screens: what it hands them, what it reads of
// them, and the older layout. A slot holding a placeholder (the art app) gives null here.

namespace {

// The pointer is borrowed: the slot stays the owner, so use it only while the slot keeps its
// object. An empty slot and an object of another type both give null, which callers have to test.
template <typename T>
T* as(const std::shared_ptr<platform::DisplayObject>& slot) {
    return dynamic_cast<T*>(slot.get());
}

// A missing "bmp" entry gives null, which showOnInfo() passes on as it is.
std::shared_ptr<platform::Bitmap> pictureOf(const BMParams& params) {
    const auto* picture = params.get<std::shared_ptr<platform::Bitmap>>("bmp");
    return picture ? *picture : nullptr;
}

// The record a page reported: a monument or a recognised photo.
std::shared_ptr<ShownRecord> recordOf(const BMParams& params, const char* key) {
    // The entry may be stored under the base type or either derived type, so each is tried in
    // turn. The stored pointer can itself be null, hence callers test the result.
    if (const auto* shown = params.get<std::shared_ptr<ShownRecord>>(key)) return *shown;
    if (const auto* monument = params.get<std::shared_ptr<MonumentRecord>>(key)) return *monument;
    if (const auto* photo = params.get<std::shared_ptr<PhotoRecord>>(key)) return *photo;
    return nullptr;
}

// The cast to unsigned char is needed because std::toupper has undefined behaviour for negative
// values, which a plain char can hold. The work goes byte by byte, so multi-byte UTF-8 letters are
// not converted as letters.
std::string upperCased(std::string text) {
    for (char& letter : text)
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return text;
}

// The name search puts both the wanted words and the monument names through this, so their case
// does not matter there.
std::string lowerCased(std::string text) {
    for (char& letter : text)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return text;
}

}  // namespace

// The slots must be filled before this runs, because the type check happens once here and not when
// an event arrives. A slot with a placeholder gets no listener.
void Main::wireMonumentPages() {
    if (gallery_mc && as<Gallery>(gallery_mc)) {
        listen(*gallery_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { galleryPointSelect(p); });
        listen(*gallery_mc, BMEvent::POINTS_SELECTED,
               [this](BMParams&) { galleryPointSelected(); });
        listen(*gallery_mc, BMEvent::IMAGE_LOADED, [this](BMParams& p) { galleryImageLoaded(p); });
    }
    // The city list is a Credits object too, and both lists report a choice in the form a map pin
    // uses, so mapPinSelect() serves them all.
    for (const auto& list : {credits_mc, city_mc}) {
        if (!as<Credits>(list)) continue;
        listen(*list, BMEvent::POINTS_SELECTED, [this](BMParams& p) { mapPinSelect(p); });
    }
    if (auto* city = as<Credits>(city_mc)) city->pointClass("cityPoint");
    if (as<WorldMap>(map_mc)) {
        listen(*map_mc, BMEvent::PIN_SELECT, [this](BMParams& p) { mapPinSelect(p); });
        listen(*map_mc, BMEvent::MAP_LOADED, [this](BMParams&) { mapLoaded(); });
    }
    if (as<How>(how_mc)) listen(*how_mc, BMEvent::WIN_CLOSE, [this](BMParams& p) { howClosed(p); });
    if (as<RightMenu>(right_mc))
        listen(*right_mc, BMEvent::POINTS_SELECT, [this](BMParams& p) { rightPointSelect(p); });
    if (as<PhotoMenu>(menu_mc)) {
        listen(*menu_mc, BMEvent::CAM_SELECT, [this](BMParams&) { menuCamSelect(); });
        listen(*menu_mc, BMEvent::ROLL_SELECT, [this](BMParams&) { menuRollSelect(); });
    }
}

// Asks through the page interface rather than Gallery, so another page class in this slot can
// answer too. Without such a page the list counts as empty.
bool Main::photoListEmpty() const {
    auto* photos = dynamic_cast<IHScrollPage*>(gallery_mc.get());
    return !photos || photos->isEmpty();
}

void Main::showSidePanel() {
    if (auto* panel = as<RightMenu>(right_mc)) panel->showMe();
}

void Main::hideSidePanel() {
    if (auto* panel = as<RightMenu>(right_mc)) panel->hideMe();
}

void Main::pauseCredits(bool paused) {
    if (auto* credits = as<Credits>(credits_mc)) credits->paused(paused);
}

// More than a query: it opens the menu. False tells cameraClick() that there is no menu and it
// must go straight to the camera.
bool Main::photoMenuShown() {
    auto* menu = as<PhotoMenu>(menu_mc);
    if (!menu) return false;
    menu->showMe();
    return true;
}

bool Main::worldMapInfoLoaded() const {
    auto* map = as<WorldMap>(map_mc);
    return map && map->infoLoaded();
}

void Main::stopWorldMap() {
    if (auto* map = as<WorldMap>(map_mc)) map->stopMap();
}

void Main::showInfoPreloader() {
    if (auto* info = as<Info>(info_mc)) info->showPreloader();
}

// Without a record the info page keeps its content. The url is for the case without a picture, as
// in mapPinSelect().
void Main::showOnInfo(const std::shared_ptr<ShownRecord>& record,
                      const std::shared_ptr<platform::Bitmap>& picture, const std::string& url) {
    auto* info = as<Info>(info_mc);
    if (info && record) info->setInfo(record, picture, url);
}

// When the map is already the current page nothing happens, not even the move to the pin.
// Otherwise the map is set to the pin before the page transition starts.
void Main::goMap(std::optional<int> pin) {
    if (hscroll_ == OLDER_MAP) return;
    auto* map = as<WorldMap>(map_mc);
    if (map && pin) map->scrollToPin(*pin);
    scrollContent(OLDER_MAP);
}

// Unlike goMap(), this shows, resets and launches the page directly instead of calling
// scrollContent(). The history entry is added even when the slot holds a placeholder.
void Main::goHow(bool inHistory) {
    if (auto* how = as<How>(how_mc)) {
        how->showMe(inHistory);
        how->reset();
        how->launch(HSCROLL_TIME);
    }
    hscrollHistory_.push_back("how");
}

void Main::homePointSelect(const BMParams& params) {
    showOnInfo(recordOf(params, "obj"), pictureOf(params));
    goInfo();
}

// Both actions concern the home page's additional record; the event supplies only the code.
// Without a home page or record, or with another code, nothing happens.
void Main::rightPointSelect(const BMParams& params) {
    IOlderHome* home = olderHome();
    if (!home) return;
    const std::string code = params.string("code").value_or("");
    const std::shared_ptr<ShownRecord> record = home->additionalRecord();
    if (!record) return;
    if (code == "map") {
        // An id that is not numeric gives no pin, so the map opens without moving to one.
        const auto id = Records::numericId(record->id);
        goMap(id ? std::optional<int>(static_cast<int>(*id)) : std::nullopt);
    } else if (code == "visit") {
        showOnInfo(record, home->additionalPicture());
        goInfo();
        home->setMoreSelected(true);
    }
}

void Main::mapLoaded() {
    auto* map = as<WorldMap>(map_mc);
    if (!map) return;
    if (IOlderHome* home = olderHome()) home->setFeatured(map->featured());
    if (auto* credits = as<Credits>(credits_mc)) credits->initCredits(map->credits());
}

// With no "arr" list, or at most one monument in it, the record under "obj" opens on the info
// page, so a list of exactly one still relies on "obj". Two or more monuments fill the city list
// instead.
void Main::mapPinSelect(const BMParams& params) {
    const auto* monuments = params.get<std::vector<std::shared_ptr<MonumentRecord>>>("arr");
    if (!monuments || monuments->size() <= 1) {
        const std::shared_ptr<ShownRecord> record = recordOf(params, "obj");
        if (!record) return;
        // The record's own image wins over the event's bitmap; the image path is passed only when
        // both are missing.
        const std::shared_ptr<platform::Bitmap> picture =
            record->image ? record->image : pictureOf(params);
        showOnInfo(record, picture, picture ? std::string() : record->info.imagePath);
        goInfo();
        return;
    }
    if (auto* city = as<Credits>(city_mc)) {
        // nullopt keeps "no flags given" distinct from an empty list of flags.
        const auto* found = params.get<std::vector<bool>>("found");
        city->initCredits(*monuments,
                          found ? std::optional<std::vector<bool>>(*found) : std::nullopt, true);
    }
    goCity(upperCased(params.json("title").asString()));
}

// Fills the info page without opening it, unlike homePointSelect().
void Main::galleryPointSelect(const BMParams& params) {
    showOnInfo(recordOf(params, "obj"), pictureOf(params));
}

void Main::galleryImageLoaded(const BMParams& params) {
    const auto* given = params.get<std::shared_ptr<PhotoRecord>>("imageObj");
    if (!given || !*given) return;
    const std::shared_ptr<PhotoRecord>& photo = *given;
    // Base64 turns the picture's raw bytes into text for the database, which is optional.
    if (dbConnector_)
        dbConnector_->insert(photo->id.asString(), platform::Base64::encode(photo->bytes),
                             photo->infoStr);
    JsonValue match = JsonValue::object();
    match.set("id", photo->id);
    keepLastMatch(match);
    // The info page gets a bitmap of its own, so it does not share one display object with the
    // gallery.
    showOnInfo(photo, photo->image ? Gallery::cloneBitmap(*photo->image) : nullptr);
}

// A numeric id is also passed to the map's and the city list's findPin(); any other id skips that
// but still becomes a gallery point. The fields are copied out of the job, so the caller may pass
// a local.
void Main::addGalleryPoint(const DecodeJob& job) {
    if (auto id = Records::numericId(JsonValue(job.id))) {
        if (auto* map = as<WorldMap>(map_mc)) map->findPin(*id, true);
        if (auto* city = as<Credits>(city_mc)) city->findPin(static_cast<int>(*id));
    }
    auto* photos = as<Gallery>(gallery_mc);
    if (!photos) return;
    auto record = std::make_shared<PhotoRecord>();
    record->id = JsonValue(job.id);
    record->info = MonumentInfo::fromJson(job.info);
    record->scale = job.scale;
    record->needToDispatch = job.needToDispatch;
    record->imagePath = job.imagePath;
    record->bytes = job.bytes;
    record->infoStr = job.infoStr;
    photos->addPoint(record);
}

// Ids are compared as text because the wanted one arrives as a string. The "source" entry is what
// loadExternalInfo() parses in place of a server answer. No map or no match gives null.
JsonValue Main::searchMonuByID(const std::string& id) {
    auto* map = as<WorldMap>(map_mc);
    if (!map) return {};
    for (const auto& record : map->mapData()) {
        if (!record || Records::idText(record->id) != id) continue;
        JsonValue found = JsonValue::object();
        found.set("id", record->id);
        found.set("source", record->source);
        return found;
    }
    return {};
}

// Returns the id of the first monument, in map order, that matches every word. "Eiffel Tower"
// becomes "eiffel" and "tower", so "Tower of Eiffel" matches too: word order does not count.
JsonValue Main::searchMonuByString(const std::string& name) const {
    auto* map = as<WorldMap>(map_mc);
    if (!map) return {};
    std::vector<std::string> words;
    std::string word;
    for (char letter : name) {
        if (letter == ' ') {
            words.push_back(lowerCased(word));
            word.clear();
        } else {
            word += letter;
        }
    }
    // The last word has no space after it, so the loop leaves it to be added here.
    words.push_back(lowerCased(word));
    // The device position counts only for a camera photo with geolocation on.
    const bool positioned =
        geoData_.inited && photoRoad_ && photoRoad_->camUIUsed && Index::USE_GEO;
    for (const auto& record : map->mapData()) {
        if (!record) continue;
        const std::string monument = lowerCased(record->info.name);
        // A word may sit anywhere inside the name, so "art" matches "Martin". A tag has to equal
        // the whole word and is compared as stored, without lower-casing.
        const bool matches = std::all_of(words.begin(), words.end(), [&](const std::string& part) {
            return monument.find(part) != std::string::npos ||
                   std::find(record->tags.begin(), record->tags.end(), part) != record->tags.end();
        });
        if (!matches) continue;
        if (positioned) {
            const JsonValue latitude =
                record->latitude ? JsonValue(*record->latitude) : JsonValue();
            const JsonValue longitude =
                record->longitude ? JsonValue(*record->longitude) : JsonValue();
            // Only 0 rejects a monument here, while monumentAtPosition() insists on 1.
            if (checkGeo(latitude, longitude) == 0) continue;
        }
        JsonValue found = JsonValue::object();
        found.set("id", record->id);
        return found;
    }
    return {};
}

// The layout is designed 640 units wide: at 1280 by 1920 the scale is 2 and the top bar gets a
// height of 960 units. The bars are sized first because the page positions below are taken from
// them.
void Main::resizeMe(double width, double height) {
    const double scale = width / 640;
    if (top_mc) {
        top_mc->init(height / scale);
        top_mc->resizeMe(width, height);
    }
    if (cover_mc) cover_mc->resizeMe(width, height, scale);
    if (bottom_mc) bottom_mc->resizeMe(width, height);
    if (welcome_mc) welcome_mc->resizeMe(width, height, bottom_mc ? bottom_mc->scale() : scale);
    if (lpreloader_mc) {
        // The preloader keeps its proportions at the screen's width, centred vertically.
        const double ratio = lpreloader_mc->width() > 0 ? width / lpreloader_mc->width() : 1;
        // A preloader 320 wide on a 640 screen has its scale doubled. The height is read for
        // centring only after scaling.
        lpreloader_mc->setScaleX(lpreloader_mc->scaleX() * ratio);
        lpreloader_mc->setScaleY(lpreloader_mc->scaleY() * ratio);
        lpreloader_mc->setY((height - lpreloader_mc->height()) / 2);
    }
    const double topHeight = top_mc ? top_mc->barHeight() * top_mc->scaleY() : 0;
    const double bottomHeight = bottom_mc ? bottom_mc->actualHeight() : 0;
    for (const auto& slot : {gallery_mc, info_mc, credits_mc, city_mc}) {
        auto* page = dynamic_cast<IHScrollPage*>(slot.get());
        if (!page) continue;
        page->pageView().setY(topHeight);
        // With a height of 1000, a top bar of 100 and a bottom bar of 80, a page starts at 100 and
        // is 820 high. The map below would get 900, as it does not subtract the bottom bar.
        page->init(width, height, height - topHeight - bottomHeight, scale);
    }
    if (auto* map = as<WorldMap>(map_mc)) {
        map->setY(topHeight);
        map->init(width, height, height - topHeight, scale);
        // The pin list is requested only after the map has its size, and only when a path is set
        // and the result is an http address.
        const std::string list = serviceHost("monument-host") + "/" + MAP_INFO;
        if (!MAP_INFO.empty() && platform::Url::isHttp(list)) map->loadPinsData(list);
    }
    if (auto* home = dynamic_cast<IHScrollPage*>(home_mc.get()))
        home->init(width, height, height, scale);
    if (auto* how = as<How>(how_mc)) how->init(width, height, height, scale);
    if (auto* menu = as<PhotoMenu>(menu_mc)) menu->resizeMe(width, height, scale);
    if (auto* panel = as<RightMenu>(right_mc)) panel->resizeMe(width, height, scale);
    currentSize_ = {width, height, scale};
    // The scroll pages end up hidden, and nothing in this method shows them again.
    for (const auto& page : hscrollMovies_) {
        page->setPageVisible(false);
        page->setScrollW(width);
    }
    if (trace_txt) {
        trace_txt->setScaleX(scale);
        trace_txt->setScaleY(scale);
        trace_txt->setTouchable(false);
    }
}
