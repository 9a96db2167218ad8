// What the editor does with its windows' buttons, its lists' taps and its requests' answers.
#include <algorithm>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "main/lx/MapSelector.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/TextField.h"
#include "platform/net/Url.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"

using platform::HttpMethod;
using platform::JsonValue;
using platform::TextField;

namespace {

// A field's text, shortened to its width, as plain text.
void putText(platform::DisplayObject& holder, const char* name, const std::string& text) {
    // A design without the named field is left untouched, so callers need not check for it.
    auto field = platform::child<TextField>(holder, name);
    if (field) field->setText(BMUtils::cutSingleLine(*field, text));
}

std::string titleOf(const JsonValue& data) {
    return data["title"].asString();
}

}  // namespace

// Puts a fill into the URL where its placeholder stands, and otherwise sends it as a request
// variable. For the fill "[id]", "id", "7", a configured URL holding [id] gets 7 in that place and
// no id variable; one without [id] keeps its text and the request carries id=7.
platform::HttpRequest MapSelector::request(const std::string& key, HttpMethod method,
                                           std::vector<Fill> fills) const {
    platform::HttpRequest made;
    made.method = method;
    std::string url = _config.childText(key);
    // The token follows the same rule as the caller's fills, so the configured URL decides whether
    // it travels there or as a variable.
    fills.insert(fills.begin(), {"[token]", "token", IndexLX::TOKEN});
    for (const Fill& fill : fills) {
        if (platform::Url::holds(url, fill.placeholder)) {
            url = platform::Url::fill(url, fill.placeholder, fill.value);
        } else {
            made.variables.set(fill.variable, fill.value);
        }
    }
    if (!IndexLX::TOKEN.empty()) made.secrets.push_back(IndexLX::TOKEN);
    made.url = url;
    return made;
}

std::string MapSelector::mapId(const MapSelectorRecord& record) const {
    return record.data["id"].asString();
}

// The window is told by its address, so a name used in two windows, such as cross_btn, acts for
// the one it came from. A name without a branch does nothing.
void MapSelector::buttonClicked(MapSelectorWindow& window, const std::string& name) {
    if (name == "retry_btn") {
        // The window has sent its last request again already.
        if (&window == confirm_win.get() || &window == create_win.get())
            window.enableDisable(false);
        return;
    }
    if (&window == select_win.get()) {
        if (name == "cancel_btn" || name == "cross_btn") {
            close(window);
        } else if (name == "create_btn" || name == "create2_btn") {
            openCreate();
        }
    } else if (&window == exhibits_win.get()) {
        if (name == "cross_btn" || name == "close_btn") {
            close(window);
        } else if (name == "back_btn" && select_win) {
            // Disabled before the fade starts, so that a second tap cannot begin another switch
            // meanwhile.
            window.enableDisable(false);
            switchWindows(window, *select_win);
        }
    } else if (&window == confirm_win.get()) {
        // Needs the record that askDelete stored, because its id names the map to delete.
        if (name == "confirmDelete_btn" && selection) {
            window.enableDisable(false);
            window.load(
                request("delete-map", HttpMethod::Delete, {{"[id]", "id", mapId(*selection)}}));
        } else if (name == "cancelDelete_btn" && select_win) {
            window.enableDisable(false);
            switchWindows(window, *select_win);
        }
    } else if (&window == create_win.get()) {
        if (name == "confirmCreate_btn") {
            window.enableDisable(false);
            platform::HttpRequest made = request("create-map", HttpMethod::Post, {});
            // The title is set directly and not as a fill, so it goes as a variable whatever the
            // configured URL holds.
            made.variables.set("title", create_win->getInputData());
            window.load(made);
        } else if (name == "cancelCreate_btn" && select_win) {
            window.enableDisable(false);
            switchWindows(window, *select_win);
        }
    }
}

void MapSelector::listSelected(const BMParams& params) {
    const std::string code = params.string("code").value_or("");
    const auto* found = params.get<std::shared_ptr<MapSelectorRecord>>("data");
    if (!found || !*found) return;
    // This copy keeps the record alive while a handler runs, even if the list that held it is
    // emptied.
    const std::shared_ptr<MapSelectorRecord> record = *found;
    if (code == "map-item") {
        toggle(record);
    } else if (code == "cross") {
        askDelete(record);
    } else if (code == "list" && select_win && exhibits_win) {
        select_win->enableDisable(false);
        const double out = switchOut(*select_win, 0);
        // The request starts while the maps window is still fading out; the delay from switchOut
        // holds back the exhibits window, not the loading.
        openExhibits(record->data, MapSelectorWindow::PASSIVE);
        switchIn(*exhibits_win, out);
    } else if (code == "exhibit-item") {
        exhibitSelected(record);
    }
}

// The maps of the exhibit.

void MapSelector::loadMaps() {
    if (!select_win) return;
    // The old rows go before the request is sent, so rows of the previous exhibit cannot be tapped
    // while the answer is awaited.
    emptyMapsList();
    select_win->load(request("maps-list-exhibit", HttpMethod::Get,
                             {{"[exhibit_id]", "exhibit_id", std::to_string(_exhibitID)}}));
    // Stays set after a good answer; mapsFailed clears it.
    _listLoadingLaunched = true;
}

void MapSelector::mapsLoaded() {
    const JsonValue data = select_win->getLoadedData()["data"];
    emptyMapsList();
    // An answer that is no array is treated like an empty one.
    if (!data.isArray() || data.empty()) {
        select_win->setState(MapSelectorWindow::EMPTY_STATE);
        maps_mc->setVisible(false);
        return;
    }
    for (const JsonValue& element : data.elements())
        makeMapRow(element);
    // Sorting comes before the layout because layoutRows takes the positions from the order of the
    // records.
    sortMaps();
    layoutRows(*maps_mc, *_listItems, MAPS_LIST_DY);
    select_win->setState(MapSelectorWindow::BLANK_STATE);
    showList(*maps_mc);
}

void MapSelector::mapsFailed() {
    select_win->enableDisable(true, false, {"cancel_btn"});
    maps_mc->setVisible(false);
    _listLoadingLaunched = false;
}

void MapSelector::showList(InnerScrollableMovie& list) {
    if (list.visible()) return;
    // A fade-out left over from an earlier hide, such as the one in exhibitSelected, would
    // otherwise go on lowering the alpha set here.
    platform::Tween::killTweensOf(&list);
    list.setAlpha(1);
    list.setVisible(true);
}

void MapSelector::emptyMapsList() {
    // Running requests are marked, not removed, so their answers can still be matched to an entry.
    // The entry shares ownership of its record, which therefore outlives the clearing below.
    for (MembershipRequest& entry : _addRemoveLoaders)
        entry.discarded = true;
    // Rows are taken out of the scrolling list first, since the records are what leads to them.
    for (const auto& record : *_listItems)
        if (record->item) maps_mc->removePointsChild(*record->item);
    _listItems->clear();
    maps_mc->resetScrolling();
    selection.reset();
}

void MapSelector::emptyExhibitsList() {
    for (const auto& record : *_exhibitsItems)
        if (record->item) exhibits_mc->removePointsChild(*record->item);
    _exhibitsItems->clear();
    exhibits_mc->resetScrolling();
    eselection.reset();
}

// Appends the row without placing it; the caller must sort and lay out the list afterwards.
std::shared_ptr<MapSelectorRecord> MapSelector::makeMapRow(const JsonValue& data) {
    auto record = std::make_shared<MapSelectorRecord>();
    record->data = data;
    record->item = platform::DesignLibrary::instance().build<platform::Clip>("mapSelectPoint");
    // An empty clip stands in when the design has no such symbol, because sortMaps and layoutRows
    // use the item without a null check.
    if (!record->item) record->item = std::make_shared<platform::Clip>();
    record->item->setChildrenTouchable(false);
    MapSelectorMapsList::showDesignState(*record->item, 1);
    putText(*record->item, "txt", titleOf(data));
    setMark(*record);
    _listItems->push_back(record);
    return record;
}

std::shared_ptr<MapSelectorRecord> MapSelector::makeExhibitRow(const JsonValue& data) {
    auto record = std::make_shared<MapSelectorRecord>();
    record->data = data;
    record->item =
        platform::DesignLibrary::instance().build<platform::Clip>("mapSelectExhibitPoint");
    if (!record->item) record->item = std::make_shared<platform::Clip>();
    record->item->setChildrenTouchable(false);
    MapSelectorMapsList::showDesignState(*record->item, 1);
    putText(*record->item, "txt", titleOf(data));
    putText(*record->item, "txt2", data["address"].asString());
    _exhibitsItems->push_back(record);
    return record;
}

// Orders the rows by the text they show, which may be shortened, and ignores case: "beta" comes
// before "Gamma", though a plain byte comparison would put the capital first. Rows with equal text
// keep their earlier order.
void MapSelector::sortMaps() {
    auto shown = [](const MapSelectorRecord& record) {
        auto field = platform::child<TextField>(*record.item, "txt");
        return platform::text::TextCase::fold(field ? field->text() : titleOf(record.data));
    };
    std::stable_sort(_listItems->begin(), _listItems->end(),
                     [&](const auto& a, const auto& b) { return shown(*a) < shown(*b); });
}

// Stacks the rows from the top, adding the gap after a row's height. Rows 20, 30 and 20 high with
// a gap of 1 land at y 0, 21 and 52. createAnswered runs this again over the whole list to make
// room for the new row.
void MapSelector::layoutRows(InnerScrollableMovie& list, const MapSelectorRecords& records,
                             double gap) {
    double y = 0;
    for (const auto& record : records) {
        platform::Clip& row = *record->item;
        row.setX(1);
        row.setY(y);
        list.addPointsChild(record->item);
        y += row.height() + gap;
    }
}

// Deleting a map.

void MapSelector::askDelete(const std::shared_ptr<MapSelectorRecord>& record) {
    if (!confirm_win || !select_win) return;
    // Kept for the confirm button, which reads the id from it, and for deleteAnswered, which looks
    // up the row by it.
    selection = record;
    confirm_win->setState(MapSelectorWindow::BLANK_STATE);
    if (confirm_win->info_mc) putText(*confirm_win->info_mc, "txt", titleOf(record->data));
    select_win->enableDisable(false);
    const double out = switchOut(*select_win, 0);
    // The maps window's switch-in clears the selection; the confirm window's does not.
    switchIn(*confirm_win, out);
}

// Success takes the string "ok" in any case and a selection that is still set. Anything else
// leaves the list as it was and offers retry or cancel.
void MapSelector::deleteAnswered() {
    const JsonValue data = confirm_win->getLoadedData()["data"];
    const bool ok =
        data.isString() && platform::text::TextCase::fold(data.asString()) == "ok" && selection;
    if (!ok) {
        confirm_win->setState(MapSelectorWindow::LOAD_ERROR_STATE);
        confirm_win->enableDisable(true, false, {"cancelDelete_btn", "retry_btn"});
        return;
    }
    if (confirm_win->info_mc)
        if (auto field = platform::child<TextField>(*confirm_win->info_mc, "txt"))
            field->setText("");
    confirm_win->setState(MapSelectorWindow::BLANK_STATE);
    confirm_win->enableDisable(false);
    // Compares pointers, not ids; a record no longer in the list simply skips the removal.
    auto at = std::find(_listItems->begin(), _listItems->end(), selection);
    if (at != _listItems->end()) {
        // The rows below move up by the removed row's height and its gap. With rows at 0, 21 and
        // 52, deleting the second, 30 high, shifts the third by 31 to 21. The height is read
        // before the row leaves the list.
        const double shift = (*at)->item->height() + MAPS_LIST_DY;
        for (auto after = at + 1; after != _listItems->end(); ++after)
            (*after)->item->setY((*after)->item->y() - shift);
        maps_mc->removePointsChild(*(*at)->item);
        _listItems->erase(at);
    }
    maps_mc->stopScrolling();
    // Must follow the removal above, because switching in the maps window clears the selection
    // that the search relies on.
    switchIn(*select_win, switchOut(*confirm_win, 0));
    if (_listItems->empty()) {
        select_win->setState(MapSelectorWindow::EMPTY_STATE);
        maps_mc->setVisible(false);
    } else {
        select_win->setState(MapSelectorWindow::BLANK_STATE);
    }
    // Sent last, so that a listener reading listItems() finds the list without the deleted map.
    dispatch(BMEvent::INFO_CHANGED);
}

// Creating a map.

void MapSelector::openCreate() {
    if (!create_win || !select_win) return;
    create_win->setState(MapSelectorWindow::BLANK_STATE);
    create_win->resetInput();
    select_win->enableDisable(false);
    switchIn(*create_win, switchOut(*select_win, 0));
}

void MapSelector::createAnswered() {
    const JsonValue data = create_win->getLoadedData()["data"];
    // A map is accepted with a nonzero id and a title. On failure the input is not reset, so the
    // typed title is not lost before a retry.
    if (data["id"].asInt(0) == 0 || titleOf(data).empty()) {
        create_win->setState(MapSelectorWindow::LOAD_ERROR_STATE);
        create_win->enableDisable(true, false, {"cancelCreate_btn", "retry_btn"});
        return;
    }
    create_win->resetInput();
    create_win->enableDisable(false);
    JsonValue fresh = data;
    // Must come before makeMapRow, which stores this data in the record and sets the row's mark
    // from that record.
    fresh.erase("added");
    makeMapRow(fresh);
    sortMaps();
    layoutRows(*maps_mc, *_listItems, MAPS_LIST_DY);
    maps_mc->resetScrolling();
    switchIn(*select_win, switchOut(*create_win, 0));
    select_win->setState(MapSelectorWindow::BLANK_STATE);
    dispatch(BMEvent::INFO_CHANGED);
}

// One map's exhibits.

void MapSelector::openExhibits(const JsonValue& map, const char* mode) {
    // The window and its list hold separate modes that must agree: one picks the footer, the other
    // decides whether rows take taps.
    exhibits_win->setWinState(mode);
    exhibits_mc->setWinState(mode);
    if (auto header = exhibits_win->header_mc
                          ? platform::child<TextField>(*exhibits_win->header_mc, "txt")
                          : nullptr) {
        const std::string title = platform::text::TextCase::upper(titleOf(map));
        const std::string whole = "MAP: \"" + title + "\"";
        const std::string cut = BMUtils::cutSingleLine(*header, whole);
        // When the whole header does not fit, it is shortened without its closing quote and the
        // quote is added afterwards, so the cut cannot swallow it. A title that fits, such as
        // Park, gives MAP: "PARK".
        header->setText(cut == whole ? whole
                                     : BMUtils::cutSingleLine(*header, "MAP: \"" + title) + "\"");
    }
    // Clears the previous map's rows at once, so they are not shown under the new header while
    // loading.
    emptyExhibitsList();
    exhibits_win->load(
        request("maps-list-map", HttpMethod::Get, {{"[map_id]", "map_id", map["id"].asString()}}));
}

void MapSelector::exhibitsLoaded() {
    const JsonValue data = exhibits_win->getLoadedData()["data"];
    // Here the array sits one level deeper than in the maps answer. Its order is kept, as exhibits
    // are not sorted.
    const JsonValue points = data["exhibitions"];
    emptyExhibitsList();
    if (!points.isArray() || points.empty()) {
        exhibits_win->setState(MapSelectorWindow::EMPTY_STATE);
        exhibits_mc->setVisible(false);
        return;
    }
    for (const JsonValue& element : points.elements())
        makeExhibitRow(element);
    layoutRows(*exhibits_mc, *_exhibitsItems, EXHIBITS_LIST_DY);
    exhibits_win->setState(MapSelectorWindow::BLANK_STATE);
    showList(*exhibits_mc);
}

void MapSelector::exhibitSelected(const std::shared_ptr<MapSelectorRecord>& record) {
    exhibits_win->enableDisable(false);
    exhibits_win->reset(true);
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    options.visibleAtEnd = false;
    // The overlay is hidden when the list's fade ends, whereas the selection event below goes out
    // without waiting for it.
    options.onComplete = [this] { setVisible(false); };
    platform::Tween::to(*exhibits_mc, MapSelectorWindow::DISAPPEAR_TIME,
                        {{platform::TweenProperty::Alpha, 0}}, options);
    eselection = record;
    BMParams params;
    params.set("code", "exhibit");
    // Listeners get the exhibit's JSON data, not the record with its row.
    params.set("data", record->data);
    dispatch(BMEvent::POINTS_SELECT, params);
}
