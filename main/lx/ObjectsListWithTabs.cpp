/*
 * Turns the chosen tab into a filter on the list's requests. build keeps the address template in
 * _listPath, and the first answer with meta fills the tabs through listLoaded and _initTabs. Tab
 * choices, refreshes and further pages then all go through loadListWithAreaInfo, which adds the
 * filter for one request and puts the bare template back, so filters don't pile up. A tab choice
 * disables the bar, and an answer or a load error enables it again.
 */
#include "main/lx/ObjectsListWithTabs.h"

#include "main/FlurryAnalytics.h"
#include "main/lx/FlurryCodes.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/net/Url.h"

using platform::JsonValue;

ObjectsListWithTabs::ObjectsListWithTabs() = default;

void ObjectsListWithTabs::onDesignBuilt() {
    ObjectsList::onDesignBuilt();
    tabs_mc = platform::child<BMDynamicTabs>(*this, "tabs_mc");
    // A design without its own bar gets one from the library; if that fails too, the list works
    // without tabs and later methods check for null.
    if (!tabs_mc) tabs_mc = platform::DesignLibrary::instance().build<BMDynamicTabs>("listTabs");
    if (!tabs_mc) return;
    tabs_mc->setName("tabs_mc");
    if (auto holder = tabs_mc->parent()) holder->removeChild(*tabs_mc);
    addChild(tabs_mc);
    // Hidden until listLoaded has labels to show.
    tabs_mc->setVisible(false);
    usePillTabs(*tabs_mc, "areaTab");
}

void ObjectsListWithTabs::build(const platform::XmlNode& section, const std::string& type,
                                const std::string& align) {
    // Only the first call has an effect; a later section or type is ignored.
    if (_built) return;
    _built = true;
    _type = type;
    conf = section;
    platform::UrlVariables variables;
    // A gallery id takes precedence when the section also has an artist id.
    if (!section.child("gallery-id").isNull()) {
        variables.set("gallery_id", section.childText("gallery-id"));
    } else if (!section.child("artist-id").isNull()) {
        variables.set("artist_id", section.childText("artist-id"));
    }
    _listPath = section.childText("src");
    loadListWithAreaInfo(_listPath, section.childText("point-src"), variables, false, align);
}

std::optional<bool> ObjectsListWithTabs::listLoaded(const platform::HttpCompleteEvent* event,
                                                    std::optional<JsonValue> page) {
    // The base must run first, as the checks below read the _data it leaves.
    ObjectsList::listLoaded(event, std::move(page));
    if (!_data.isObject() || !_data.has("meta")) {
        // A failed or metaless answer still frees the bar for another choice.
        if (tabs_mc && !firstTime) tabs_mc->setEnable(true);
        return std::nullopt;
    }
    // The extra first label shifts the areas by one: tab 1 stands for areas[0], which is why
    // loadListWithAreaInfo uses tab - 1.
    std::vector<std::string> labels{"all"};
    for (const JsonValue& area : _data["meta"]["areas"].elements())
        labels.push_back(area["title"].asString());
    _initTabs(labels);
    if (tabs_mc) {
        tabs_mc->setVisible(true);
        tabs_mc->setEnable(true);
    }
    return std::nullopt;
}

void ObjectsListWithTabs::listLoadError() {
    ObjectsList::listLoadError();
    if (tabs_mc && !firstTime) tabs_mc->setEnable(true);
}

void ObjectsListWithTabs::_initTabs(const std::vector<std::string>& labels) {
    // Later pages return here, so the tabs are built once and the listener is added once.
    if (!firstTime || !tabs_mc) return;
    firstTime = false;
    // Becomes an array even when the answer has no areas, because loadListWithAreaInfo takes an
    // array as the sign that the tabs are ready.
    areas = _data["meta"]["areas"].isArray() ? _data["meta"]["areas"] : JsonValue::array();
    tabs_mc->initTabs(labels);
    tabs_mc->setTintColor(SELECTED_LABEL);
    tabs_mc->setUntintColor(LABEL);
    tabs_mc->addEventListener(BMEvent::TAB_SELECTED,
                              [this](platform::Event& event) { tabSelected(event); });
}

void ObjectsListWithTabs::topReached() {
    // A refresh doesn't start while npreloader_mc exists, and clearing reloadEnabled keeps one
    // pull from starting several.
    if (!reloadEnabled || npreloader_mc) return;
    showRefreshSpinner(true);
    reloadEnabled = false;
    if (!_listLoader && !_listPath.empty())
        loadListWithAreaInfo(_listPath, _pointPath, _loadingInfo, false, _align);
}

void ObjectsListWithTabs::bottomReached() {
    if ((ntpreloader_mc && ntpreloader_mc->visible()) || images.empty()) return;
    // Only a request that will be sent counts as a next page (and is logged).
    if (npreloader_mc || _allLoaded || !platform::Url::holds(_listPath, "[page]")) return;
    if (!_listLoader && !_listPath.empty())
        loadListWithAreaInfo(_listPath, _pointPath, _loadingInfo, true, _align);
}

void ObjectsListWithTabs::loadListWithAreaInfo(const std::string&, const std::string& pointPath,
                                               const platform::UrlVariables& loadingInfo,
                                               bool nextPage, const std::string& align) {
    // The path parameter is unnamed and unused: the template is read from _listPath, which must be
    // set before the call.
    const std::string base = _listPath;
    std::string path = base;
    const int tab = tabs_mc ? tabs_mc->id() : 0;
    const bool haveAreas = areas.isArray();
    if (filtersByDate()) {
        if (haveAreas)
            path = base + "&date_filter=" + areas[static_cast<std::size_t>(tab)].asString() + "&";
    } else if (haveAreas && tab > 0) {
        const JsonValue area = areas[static_cast<std::size_t>(tab - 1)];
        // The filter is joined on directly, so the template must end in "?" or "&". With "list?"
        // and area id 7 the path becomes "list?area=7&". Tab 0 sends the template unchanged.
        path = base + "area=" + platform::Url::percentEncode(area["id"].asString()) + "&";
        JsonValue parameters = JsonValue::object();
        parameters.set("id", area["id"]);
        parameters.set("name", area["title"]);
        FlurryAnalytics::getInstance().logEvent(_type == EXHIBITS
                                                    ? FlurryCodes::EXHIBITS_AREA_CLICK
                                                    : FlurryCodes::GALLERIES_AREA_CLICK,
                                                parameters);
    }
    _listPath.clear();
    loadList(path, pointPath, loadingInfo, nextPage, align);
    // The template must come back after the call: with an empty _listPath, tabSelected would
    // return early and refreshes and further pages would send nothing.
    _listPath = base;
}

void ObjectsListWithTabs::tabSelected(const platform::Event&) {
    if (tabs_mc) tabs_mc->setEnable(false);
    reloadEnabled = false;
    if (_listPath.empty()) return;
    // A running page or refresh gives way, so the cards always match the tab chosen.
    removeLoader();
    hideRefreshSpinner();
    // Paging starts over, and the old tab's first page, cards and scroll position are dropped
    // before the new request is sent.
    _page = 1;
    _firstPageData.clear();
    removeImages();
    resetScroll();
    loadListWithAreaInfo(_listPath, _pointPath, _loadingInfo, false, _align);
}

void ObjectsListWithTabs::init(double width, double height, double visibleHeight, double scale) {
    ObjectsList::init(width, height, visibleHeight, scale);
    if (!tabs_mc) return;
    tabs_mc->setScaleX(scale);
    tabs_mc->setScaleY(scale);
    tabs_mc->setX(tabs_mc->x() * scale);
    tabs_mc->setY(tabs_mc->y() * scale);
    // bg_mc is measured inside the bar and needs the scale applied, while the bar's own height is
    // used as it is.
    const double barHeight = tabs_mc->bg_mc ? tabs_mc->bg_mc->height() * scale : tabs_mc->height();
    // The list window starts below the bar. At scale 2, a bar at y 20 with a 44-high background
    // gives 40 + 88 + 56 = 184, so a visible height of 900 leaves 716. findButton tests this same
    // window, so a press on the bar doesn't select a card behind it.
    const double top = tabs_mc->y() + barHeight + WINDOW_GAP * scale;
    paintRect(*pointsMask_mc, 0xFFFFFF, 1, width, std::max(0.0, visibleHeight - top));
    pointsMask_mc->setY(top);
    addChild(tabs_mc);
}
