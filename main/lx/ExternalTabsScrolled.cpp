/*
 * Loads a list of titled records over HTTP and turns it into a strip of tabs. A load closes any
 * earlier request, makes a fresh loader by way of resetTabs and sends the request; the status
 * handler keeps the code, and the completion handler checks it, sorts the records and names the
 * tabs from them. The sorted records are kept in tab order, so the selected tab's index finds its
 * record. Success and failure both end in finish and then the report to listeners.
 */
#include "main/lx/ExternalTabsScrolled.h"

#include <algorithm>

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/net/Url.h"
#include "platform/text/TextCase.h"

using platform::JsonValue;

namespace {

constexpr const char* TOKEN_PLACEHOLDER = "[token]";

// The position is multiplied along with the size, so a part at 20, 10 goes to 30, 15 at scale 1.5.
// A second call would move the part again.
void scaleInPlace(const std::shared_ptr<platform::DisplayObject>& part, double scale) {
    if (!part) return;
    part->setScaleX(scale);
    part->setScaleY(scale);
    part->setX(part->x() * scale);
    part->setY(part->y() * scale);
}

}  // namespace

ExternalTabsScrolled::ExternalTabsScrolled() = default;

ExternalTabsScrolled::~ExternalTabsScrolled() {
    // The handlers capture this, so the request must not outlive the object.
    if (_dataLoader) _dataLoader->close();
}

void ExternalTabsScrolled::onDesignBuilt() {
    BMDynamicTabsScrolled::onDesignBuilt();
    preloader_mc = platform::findChild(*this, "preloader_mc");
    empty_mc = platform::findChild(*this, "empty_mc");
    if (preloader_mc) preloader_mc->setVisible(false);
    if (empty_mc) empty_mc->setVisible(false);
}

void ExternalTabsScrolled::init(double width, double height, double visibleHeight, double scale) {
    BMDynamicTabsScrolled::init(width, height, visibleHeight, scale);
    scaleInPlace(preloader_mc, scale);
    scaleInPlace(empty_mc, scale);
}

void ExternalTabsScrolled::reportLoaded() {
    BMEvent report(BMEvent::INFO_LOADED, BMParams());
    dispatchEvent(report);
}

void ExternalTabsScrolled::load(const std::string& path) {
    if (_loadingLaunched && lastPath_ && *lastPath_ == path) {
        // The running request reports again when it ends.
        reportLoaded();
        return;
    }
    lastPath_ = path;
    // Must come before the request is sent: it drops the old tabs and, through resetLoading, makes
    // the loader used below.
    resetTabs();

    platform::HttpRequest request;
    request.method = platform::HttpMethod::Get;
    if (platform::Url::holds(path, TOKEN_PLACEHOLDER)) {
        request.url = platform::Url::fill(path, TOKEN_PLACEHOLDER, IndexLX::TOKEN);
        if (!IndexLX::TOKEN.empty()) request.secrets.push_back(IndexLX::TOKEN);
    } else {
        request.url = path;
        // Without a placeholder the token goes as a variable, even when it is empty.
        request.variables.set("token", IndexLX::TOKEN);
    }

    if (empty_mc) empty_mc->setVisible(false);
    if (preloader_mc) preloader_mc->setVisible(true);
    _loadingLaunched = true;
    _dataLoader->load(request);
}

void ExternalTabsScrolled::resetTabs() {
    BMDynamicTabsScrolled::resetTabs();
    resetLoading();
}

void ExternalTabsScrolled::resetLoading() {
    if (_dataLoader) {
        _dataLoader->close();
        _dataLoader->removeAllEventListeners();
    }
    // Each load starts without the last status, so an old "200" cannot pass the check in
    // dataLoaded.
    _dataLoaderStatus.clear();
    _dataLoaderData.reset();
    _dataLoader = platform::HttpLoader::create();
    _dataLoader->onStatus(
        [this](const platform::HttpStatusEvent& event) { dataStatusHandler(event); });
    _dataLoader->onComplete(
        [this](const platform::HttpCompleteEvent& event) { dataLoaded(event); });
    _dataLoader->onError([this](const platform::HttpErrorEvent& event) { dataLoadError(event); });
    _loadingLaunched = false;
}

void ExternalTabsScrolled::dataStatusHandler(const platform::HttpStatusEvent& event) {
    _dataLoaderStatus = std::to_string(event.status());
}

bool ExternalTabsScrolled::sortList(const JsonValue& a, const JsonValue& b) const {
    // Case is folded for every script: the city's names carry accents.
    return platform::text::TextCase::fold(a["title"].asString()) <
           platform::text::TextCase::fold(b["title"].asString());
}

void ExternalTabsScrolled::finish() {
    // Ready for the next load before anyone hears the report, so a listener may load again.
    _loadingLaunched = false;
    lastPath_.reset();
}

void ExternalTabsScrolled::dataLoaded(const platform::HttpCompleteEvent& event) {
    if (preloader_mc) preloader_mc->setVisible(false);
    std::optional<JsonValue> answer = JsonValue::parse(event.text());
    JsonValue data = answer ? answer->at("data") : JsonValue();
    // An empty list is treated like a bad status: no tabs are made, the empty state shows if there
    // is one, and the report still goes out.
    if (_dataLoaderStatus == "200" && data.isArray() && !data.empty()) {
        std::vector<JsonValue> records = data.elements();
        // Records with equal titles keep the server's order.
        std::stable_sort(records.begin(), records.end(),
                         [this](const JsonValue& a, const JsonValue& b) { return sortList(a, b); });
        std::vector<std::string> names;
        names.reserve(records.size());
        for (const auto& record : records)
            names.push_back(platform::text::TextCase::upper(record["title"].asString()));
        // Stored before the tabs are made, so getSelectedData already has the records if it is
        // called during initTabs.
        _dataLoaderData = std::move(records);
        initTabs(names);
    } else if (empty_mc) {
        empty_mc->setVisible(true);
    }
    finish();
    reportLoaded();
}

void ExternalTabsScrolled::dataLoadError(const platform::HttpErrorEvent&) {
    if (preloader_mc) preloader_mc->setVisible(false);
    if (empty_mc) empty_mc->setVisible(true);
    finish();
    reportLoaded();
}

std::optional<JsonValue> ExternalTabsScrolled::getSelectedData() const {
    if (!_dataLoaderData) return std::nullopt;
    const int selected = id();
    // An index outside the list, such as -1, gives no record.
    if (selected < 0 || selected >= static_cast<int>(_dataLoaderData->size())) return std::nullopt;
    return (*_dataLoaderData)[static_cast<std::size_t>(selected)];
}
