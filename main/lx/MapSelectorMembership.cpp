// The editor's membership flips: a tap on a map row adds the exhibit to the map or takes it out at
// once, and only the server's 200 keeps the flip.
#include <algorithm>

#include "main/BMEvent.h"
#include "main/lx/MapSelector.h"
#include "platform/design/DesignChild.h"
#include "platform/net/HttpCompleteEvent.h"
#include "platform/net/HttpErrorEvent.h"

using platform::HttpMethod;

// A record without "added" counts as not added, and its mark is hidden.
void MapSelector::setMark(const MapSelectorRecord& record) {
    if (auto mark = platform::findChild(*record.item, "selection"))
        mark->setVisible(record.data["added"].asBool(false));
}

// An untouchable row is also refused by the list's rowTakesTaps(), so taps there can't start a
// second request while one is running.
void MapSelector::setBusy(platform::DisplayObject& row, bool busy) {
    row.setTouchable(!busy);
    row.setAlpha(busy ? BUSY_ALPHA : 1);
}

void MapSelector::toggle(const std::shared_ptr<MapSelectorRecord>& record) {
    const bool added = record->data["added"].asBool(false);
    platform::HttpRequest made = request(
        added ? "delete-exhibit" : "add-exhibit", added ? HttpMethod::Delete : HttpMethod::Post,
        {{"[exhibit_id]", "exhibit_id", std::to_string(_exhibitID)},
         {"[map_id]", "map_id", mapId(*record)}});
    // The flip follows the building of the request, which depends on the old value. A record with
    // added = true sends a Delete, then reads false with its mark hidden; a failure sets it back
    // to true.
    record->data.set("added", !added);
    setMark(*record);
    setBusy(*record->item, true);
    MembershipRequest entry{platform::HttpLoader::create(), record};
    // The raw pointer serves only as a key for finding the entry. Capturing the shared pointer in
    // the loader's own callbacks would make the loader keep itself alive.
    const platform::HttpLoader* loader = entry.loader.get();
    entry.loader->onComplete([this, loader](const platform::HttpCompleteEvent& event) {
        // Another success code, such as 204, undoes the flip too.
        membershipEnded(loader, event.status() == 200);
    });
    entry.loader->onError(
        [this, loader](const platform::HttpErrorEvent&) { membershipEnded(loader, false); });
    entry.loader->load(made);
    _addRemoveLoaders.push_back(std::move(entry));
}

void MapSelector::membershipEnded(const platform::HttpLoader* loader, bool ok) {
    auto found = std::find_if(_addRemoveLoaders.begin(), _addRemoveLoaders.end(),
                              [loader](const auto& e) { return e.loader.get() == loader; });
    if (found == _addRemoveLoaders.end()) return;
    // The copy outlives the erase and keeps the loader alive while its own callback is still
    // running.
    const MembershipRequest entry = *found;
    _addRemoveLoaders.erase(found);
    if (entry.discarded) {
        // Its row is gone; the server's change still counts for the map page.
        if (ok) dispatch(BMEvent::INFO_CHANGED);
        return;
    }
    setBusy(*entry.record->item, false);
    if (ok) {
        dispatch(BMEvent::INFO_CHANGED);
        return;
    }
    // Negating the current value restores the old one only if nothing else has changed "added"
    // during the request.
    entry.record->data.set("added", !entry.record->data["added"].asBool(false));
    setMark(*entry.record);
}
