// The world map's monument list: loading with its retry, the records, the pins and their
// found states, and the tap on a pin.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "main/BMEvent.h"
#include "main/WorldMap.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Stage.h"
#include "platform/time/Random.h"

using platform::JsonValue;

namespace {

constexpr const char* PIN_SYMBOL = "mapPin";

// The text of a map coordinate in a pin's key: whole numbers without a fraction.
std::string placeText(double place) {
    // Below 1e15 a whole double converts to a 64-bit integer exactly, so 120.0 gives "120".
    // Fractions, larger values, infinity and NaN fail this test and are written by to_chars
    // instead.
    if (std::fabs(place) < 1e15 && place == std::floor(place))
        return std::to_string(static_cast<std::int64_t>(place));
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // which 32 bytes always hold. Equal coordinates therefore give equal keys.
    const auto end = std::to_chars(text, text + sizeof text, place).ptr;
    return std::string(text, end);
}

}  // namespace

// The address is kept because reloadPinsData sends the same request again after a failure.
void WorldMap::loadPinsData(const std::string& url) {
    url_ = url;
    sendRequest();
}

void WorldMap::sendRequest() {
    // A request still under way loses its listeners before it is replaced, so its late answer
    // cannot overwrite what the new one brings.
    if (loader_) clearPinLoader(*loader_);
    loader_ = platform::HttpLoader::create();
    completeListener_ = loader_->onComplete([this](const platform::HttpCompleteEvent&) {
        if (!loader_) return;
        // This copy keeps the loader alive through mapInfoLoaded, even if a MAP_LOADED listener
        // starts another load and replaces loader_.
        std::shared_ptr<platform::HttpLoader> done = loader_;
        clearPinLoader(*done);
        mapInfoLoaded(done->text());
    });
    errorListener_ = loader_->onError([this](const platform::HttpErrorEvent&) {
        if (loader_) clearPinLoader(*loader_);
        mapInfoError();
    });
    platform::HttpRequest request;
    request.url = url_;
    loader_->load(request);
}

void WorldMap::clearPinLoader(platform::HttpLoader& request) {
    if (completeListener_)
        request.removeEventListener(platform::HttpCompleteEvent::kType, completeListener_);
    if (errorListener_)
        request.removeEventListener(platform::HttpErrorEvent::kType, errorListener_);
    // Zero stands for "no listener", so calling this twice in a row is harmless.
    completeListener_ = 0;
    errorListener_ = 0;
}

void WorldMap::mapInfoError() {
    // The timer is made at the first failure and reused, so its listener is added only once. Each
    // failed request comes back here, so retries go on for as long as requests fail.
    if (!retryTimer_) {
        retryTimer_ = std::make_shared<platform::Timer>(PINS_DATA_ERROR_DELAY * 1000, 1);
        retryTimer_->addEventListener(platform::Timer::TIMER,
                                      [this](platform::Event&) { reloadPinsData(); });
    }
    retryTimer_->reset();
    retryTimer_->start();
}

void WorldMap::reloadPinsData() {
    if (!url_.empty()) sendRequest();
}

void WorldMap::mapInfoLoaded(const std::string& answer) {
    std::optional<JsonValue> parsed = JsonValue::parse(answer);
    if (!parsed || !parsed->at("data").isArray()) return;
    // Records are gathered in a local list first: an answer that is turned down halfway leaves the
    // earlier lists and pins untouched.
    Records records;
    for (const JsonValue& element : parsed->at("data").elements()) {
        RecordPointer record = MonumentRecord::fromElement(element);
        // One unusable element drops the whole answer.
        if (!record) return;
        records.push_back(std::move(record));
    }
    mapData_.clear();
    featured_.clear();
    credits_.clear();
    // The three lists share the same record objects; featured and credited ones are further
    // references, not copies.
    for (const RecordPointer& record : records) {
        mapData_.push_back(record);
        if (record->featured) featured_.push_back(record);
        if (!record->credits.empty()) credits_.push_back(record);
    }
    // Pins are in place before the event goes out, so listeners can use them. infoLoaded_ changes
    // only after the dispatch, so during the first event it still has its earlier value.
    placePins(mapData_);
    BMParams params;
    dispatchEvent(BMEvent(BMEvent::MAP_LOADED, params));
    infoLoaded_ = true;
}

WorldMap::RecordPointer WorldMap::randomFeaturedPoint() const {
    if (featured_.empty()) return nullptr;
    // With four records and a draw of 0.5, spot is 1.5 and lround gives index 2. The empty list is
    // handled above because size() - 1 would wrap around there.
    const double spot = static_cast<double>(featured_.size() - 1) * platform::Random::next();
    const auto index = std::min(featured_.size() - 1, static_cast<std::size_t>(std::lround(spot)));
    return featured_[index];
}

// The pointers lead into pins_, so they hold only until that vector grows or is cleared. placePins
// finishes with them before it adds a pin.
std::vector<WorldMap::Pin*> WorldMap::findPinsByCoords(const std::string& key) {
    std::vector<Pin*> found;
    for (Pin& pin : pins_)
        if (pin.coords == key) found.push_back(&pin);
    return found;
}

void WorldMap::placePins(const Records& records) {
    // The views have to leave their parent first, since clearing the list alone would leave them
    // on the map.
    for (const Pin& pin : pins_)
        if (pin.view && pin.view->parent()) pin.view->parent()->removeChild(*pin.view);
    pins_.clear();
    auto& library = platform::DesignLibrary::instance();
    for (const RecordPointer& record : records) {
        // A missing, null, empty or zero place reads as 0.
        if (record->x == 0 || record->y == 0) continue;
        const std::string key = placeText(record->x) + "," + placeText(record->y);
        std::vector<Pin*> sharing = findPinsByCoords(key);
        // Records at the same place share pins. id, info and found grow together, so one index
        // means the same record in all three. No state update is needed here: every flag is still
        // false, and checkPins follows.
        if (!sharing.empty()) {
            for (Pin* pin : sharing) {
                pin->id.push_back(record->id);
                pin->info.push_back(record);
                pin->found.push_back(false);
            }
            continue;
        }
        const double x = record->x;
        const double y = record->y;
        // The copies lie one map height up, one map width left, and both. With a map of 1000 by
        // 800, a place at 300,200 also gets pins at 300,-600, at -700,200 and at -700,-600.
        const double places[4][2] = {
            {x, y}, {x, y - mapH_}, {x - mapW_, y}, {x - mapW_, y - mapH_}};
        for (int copy = 0; copy < 4; ++copy) {
            Pin pin;
            pin.view = library.hasSymbol(PIN_SYMBOL) ? library.build(PIN_SYMBOL) : nullptr;
            if (!pin.view) pin.view = std::make_shared<platform::Clip>();
            pin.view->setScaleX(PINS_SCALE);
            pin.view->setScaleY(PINS_SCALE);
            // The views take no touches themselves; checkPin tests them against the pointer.
            pin.view->setTouchable(false);
            pin.view->setChildrenTouchable(false);
            pin.coords = key;
            pin.main = copy == 0;
            pin.x = places[copy][0];
            pin.y = places[copy][1];
            pin.view->setX(pin.x);
            pin.view->setY(pin.y);
            pin.id = {record->id};
            pin.info = {record};
            pin.found = {false};
            pinsLayer_->addChild(pin.view);
            pins_.push_back(std::move(pin));
            setPinFound(pins_.back());
        }
    }
    checkPins();
}

void WorldMap::checkPins() {
    // A copy is walked because findPin can change foundPins_.
    const std::vector<std::int64_t> found = foundPins_;
    for (std::int64_t id : found)
        findPin(id, true);
}

// The id is remembered even when no pin holds it, so a find reported before the list has loaded
// shows once placePins calls checkPins.
void WorldMap::findPin(std::int64_t id, bool found) {
    auto known = std::find(foundPins_.begin(), foundPins_.end(), id);
    if (found && known == foundPins_.end()) foundPins_.push_back(id);
    if (!found && known != foundPins_.end()) foundPins_.erase(known);
    for (Pin& pin : pins_) {
        bool holds = false;
        for (std::size_t i = 0; i < pin.info.size(); ++i) {
            if (!pin.info[i]->hasId(id)) continue;
            pin.found[i] = found;
            holds = true;
        }
        if (holds) setPinFound(pin);
    }
}

void WorldMap::setPinFound(Pin& pin) {
    const bool anyFound = std::find(pin.found.begin(), pin.found.end(), true) != pin.found.end();
    const bool anyMissing = std::find(pin.found.begin(), pin.found.end(), false) != pin.found.end();
    // The state is also the clip's frame: 1 when all records of the pin are found, 2 when none
    // are, 3 for a mixture such as true, false.
    pin.state = !anyMissing ? 1 : !anyFound ? 2 : 3;
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(pin.view))
        clip->gotoAndStop(pin.state);
    // Every state shows the waves, which the design keeps hidden.
    if (auto waves = platform::findChild(*pin.view, "waves_mc")) waves->setVisible(true);
}

void WorldMap::checkPin() {
    const platform::Point finger = pointer();
    // The first pin hit in list order wins and sends the only event. front() is valid because
    // every pin is created with one record.
    for (const Pin& pin : pins_) {
        if (!pin.view || !pin.view->hitTestPoint(finger.x, finger.y, platform::HitTest::Shape))
            continue;
        BMParams params;
        params.set("id", pin.id.front());
        params.setAny("obj", pin.info.front());
        params.setAny("arr", pin.info);
        params.set("title", pin.info.front()->info.location);
        params.setAny("found", pin.found);
        dispatchEvent(BMEvent(BMEvent::PIN_SELECT, params));
        return;
    }
}

void WorldMap::scrollToPin(std::int64_t id) {
    for (const Pin& pin : pins_) {
        if (!pin.main) continue;
        const bool holds = std::any_of(pin.info.begin(), pin.info.end(),
                                       [id](const RecordPointer& r) { return r->hasId(id); });
        if (!holds) continue;
        // These offsets bring the pin to the middle of the view: with a width of 640, a scale of 2
        // and pin.x at 100, the first is 320 - 200 = 120.
        _eFr(false, viewW_ / 2 - pin.x * screenScale_, viewH_ / 2 - pin.y * screenScale_);
        return;
    }
}
