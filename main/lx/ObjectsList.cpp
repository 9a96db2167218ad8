/*
 * Runs a paged server list: requests a page, checks the answer, makes cards from it and prepares
 * the next refresh or page. build, topReached and bottomReached all go through loadList, whose
 * answer returns by answerArrived to listLoaded, then detectObjectsArray and addCards. One request
 * is kept at a time in _listLoader, and callbacks from any other loader are dropped. The spinners
 * are also state: a visible ntpreloader_mc means a refresh and a non-null npreloader_mc means a
 * next page, so they must be set and cleared in step with the requests. A built list needs reset
 * before build works again.
 */
#include "main/lx/ObjectsList.h"

#include <any>
#include <utility>

#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/net/Url.h"
#include "platform/tween/Tween.h"
#include "ui/ImagesLoader.h"
#include "ui/Spinner.h"

using platform::JsonValue;
using platform::XmlNode;

ObjectsList::ObjectsList() {
    _useBlitMask = false;
    _scrollingAlways = true;
    // The timer takes milliseconds, so 3 s becomes 3000, and it fires once per start.
    reloadTimer = std::make_shared<platform::Timer>(RELOAD_DELAY * 1000, 1);
    reloadTimer->addEventListener(platform::Timer::TIMER_COMPLETE,
                                  [this](platform::Event&) { reloadTimerHandler(); });
    // The listener is registered with ImagesLoader itself and captures this list, so its id is
    // kept for the destructor to remove it.
    imageListener_ = ImagesLoader::addEventListener(
        ImagesLoaderEvent::IMAGE_LOADED, [this](platform::Event& event) { imgLoaded(event); });
    // The content's extent starts at its top edge, so the room above the first card scrolls.
    auto line = std::make_shared<platform::Shape>();
    // removeImages takes away just the cards and the paging spinner, so this mark survives every
    // reload.
    line->setName("topLine_mc");
    line->beginFill(0xFFFFFF, 0);
    line->drawRect(0, 0, 1, 1);
    line->endFill();
    points_mc->addChild(line);
    setVisible(false);
}

// The image listener, the timer and the request all hold callbacks into this object, so each is
// ended before the members go.
ObjectsList::~ObjectsList() {
    ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADED, imageListener_);
    reloadTimer->stop();
    if (_listLoader) _listLoader->close();
}

void ObjectsList::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    preloader_mc = platform::child<platform::Clip>(*this, "preloader_mc");
    if (preloader_mc) {
        if (auto holder = preloader_mc->parent()) holder->removeChild(*preloader_mc);
        preloader_mc->gotoAndStop(1);
        preloader_mc->setVisible(false);
        // From here the centre spinner is scaled along with points_mc, which is why init divides
        // its position by the scale.
        points_mc->addChild(preloader_mc);
    }
    ntpreloader_mc = platform::findChild(*this, "ntpreloader_mc");
    if (ntpreloader_mc) {
        if (auto holder = ntpreloader_mc->parent()) holder->removeChild(*ntpreloader_mc);
        ntpreloader_mc->setVisible(false);
        ntpreloader_mc->setTouchable(false);
        // Kept unscaled so that each init computes the position from the design value and repeated
        // calls do not add up.
        refreshDesignY_ = ntpreloader_mc->y();
        // The index is looked up after the spinner has left its old parent, as the removal can
        // shift it. Taking the place of points_mc puts the spinner beneath the cards.
        addChildAt(ntpreloader_mc, static_cast<std::size_t>(getChildIndex(*points_mc)));
    }
}

void ObjectsList::setReloadable() {
    reloadEnabled = true;
}

void ObjectsList::removeLoader() {
    if (!_listLoader) return;
    _listLoader->close();
    // Clearing the pointer also makes a late callback fail its comparison with the current loader.
    _listLoader.reset();
}

void ObjectsList::loadList(const std::string& listPath, const std::string& pointPath,
                           const platform::UrlVariables& loadingInfo, bool nextPage,
                           const std::string& align, const std::string& method) {
    // A refresh is recognised by its spinner alone, so topReached has to show it before calling
    // here.
    const bool refreshing = !nextPage && ntpreloader_mc && ntpreloader_mc->visible();
    if (!nextPage && !refreshing) {
        // Asking for the path already loaded does nothing; reset clears _listPath so that a
        // rebuild gets past this.
        if (listPath == _listPath) return;
        _page = 1;
        _pagesShown = 0;
        _allLoaded = false;
        _dynamic = true;
    } else if (refreshing) {
        _page = 1;
    } else {
        // No next page while one is loading, after an empty page, or when the path has no page
        // marker to fill.
        if (npreloader_mc || _allLoaded || !platform::Url::holds(listPath, "[page]")) return;
        if (images.empty()) return;
        // Counted from the pages shown, not from the last one asked for. If page 3 fails,
        // _pagesShown is still 2 and the next drag asks for page 3 again.
        _page = _pagesShown + 1;
        npreloader_mc = platform::DesignLibrary::instance().build("imgLoader");
        // Without the design symbol an empty container takes its place, because a non-null
        // npreloader_mc is what marks a paging load.
        if (!npreloader_mc) npreloader_mc = std::make_shared<platform::Container>();
        const ListPoint& last = *images.back();
        // ptInd is -1 until a layout row is chosen, so it is checked before use as an index.
        const double gap = ptInd >= 0 && ptInd < static_cast<int>(DYs.size()) ? DYs[ptInd] : 0;
        showSpinnerPart(platform::findChild(*npreloader_mc, "spin_mc"), true);
        npreloader_mc->setX(0);
        npreloader_mc->setY(last.y() + last.cardHeight() + gap);
        points_mc->addChild(npreloader_mc);
    }
    // The template is stored with its marker unfilled, so later pages can be made from it:
    // "list/[page]" gives "list/2" for page 2.
    _listPath = listPath;
    std::string url = platform::Url::fill(listPath, "[page]", std::to_string(_page));
    if (!pointPath.empty()) _pointPath = pointPath;
    _align = align;
    _loadingInfo = loadingInfo;
    removeLoader();
    // A fresh load clears the cards at once. A refresh keeps the old ones on screen until
    // listLoaded has a changed answer to replace them.
    freshLoad_ = !nextPage && !refreshing;
    if (freshLoad_) {
        removeImages();
        resetScroll();
        centreSpinner(1, true);
    }

    platform::HttpRequest request;
    request.method = method == "POST" ? platform::HttpMethod::Post : platform::HttpMethod::Get;
    // The token goes either into the address, where the path has a marker for it, or into the
    // variables, not both.
    if (platform::Url::holds(url, "[token]")) {
        url = platform::Url::fill(url, "[token]", IndexLX::TOKEN);
        if (!IndexLX::TOKEN.empty()) request.secrets.push_back(IndexLX::TOKEN);
    } else {
        request.variables.set("token", IndexLX::TOKEN);
    }
    for (const auto& [name, value] : _loadingInfo.entries())
        request.variables.set(name, value);
    request.url = url;

    // A 200 left from the previous request would otherwise let listLoaded accept an answer that
    // brought no status of its own.
    _listStatus.reset();
    _listLoader = platform::HttpLoader::create();
    // Held for comparison only: once _listLoader has been replaced or cleared, these callbacks do
    // nothing.
    const platform::HttpLoader* loader = _listLoader.get();
    _listLoader->onStatus([this, loader](const platform::HttpStatusEvent& event) {
        if (_listLoader.get() == loader) listStatusHandler(event);
    });
    _listLoader->onComplete(
        [this, loader](const platform::HttpCompleteEvent& event) { answerArrived(loader, event); });
    _listLoader->onError([this, loader](const platform::HttpErrorEvent&) {
        if (_listLoader.get() == loader) listLoadError();
    });
    _listLoader->load(request);
}

void ObjectsList::answerArrived(const platform::HttpLoader* loader,
                                const platform::HttpCompleteEvent& event) {
    if (_listLoader.get() != loader) return;
    listLoaded(&event);
}

bool ObjectsList::checkConfig(const XmlNode& section) const {
    return conf.isNull() || section.toString() != conf.toString();
}

void ObjectsList::reload() {
    if (conf.isNull()) return;
    // Copied because reset clears conf and _type before build needs them.
    const XmlNode section = conf;
    const std::string type = _type;
    const std::string align = _align;
    reset();
    build(section, type, align);
}

void ObjectsList::build(const XmlNode& section, const std::string& type, const std::string& align) {
    if (_built) return;
    _built = true;
    _type = type;
    conf = section;
    platform::UrlVariables variables;
    // The first id present wins, in this order: a section with both a gallery and an artist id
    // sends gallery_id only.
    for (auto [key, name] : {std::pair{"gallery-id", "gallery_id"},
                             {"artist-id", "artist_id"},
                             {"exhibit-id", "exhibit_id"}}) {
        if (!section.child(key).isNull()) {
            variables.set(name, section.childText(key));
            break;
        }
    }
    loadList(section.childText("src"), section.childText("point-src"), variables, false, align);
}

void ObjectsList::reloadTimerHandler() {
    // Rewinds the finished one-shot timer so that startReloadTimer can run it again.
    reloadTimer->reset();
    reloadEnabled = true;
}

void ObjectsList::removeImages() {
    for (const auto& card : images) {
        // Stops highlight fades before the cards are let go, so none runs on for a card no longer
        // in the list.
        platform::Tween::killTweensOf(card->over_mc.get());
        points_mc->removeChild(*card);
    }
    images.clear();
    // A press on a removed card must not be completed by a later release.
    selected_mc.reset();
    if (npreloader_mc) {
        points_mc->removeChild(*npreloader_mc);
        npreloader_mc.reset();
    }
}

void ObjectsList::reset() {
    // The request goes first, so its answer cannot add cards to a list that has been reset.
    removeLoader();
    removeImages();
    resetScroll();
    _built = false;
    conf = XmlNode();
    _type.clear();
    // If this text were kept, the same first page after a rebuild would count as unchanged and the
    // list would stay empty.
    _firstPageData.clear();
    if (emptyLabel_mc) emptyLabel_mc->setVisible(false);
    reloadTimer->reset();
    reloadEnabled = false;
    freshLoad_ = false;
    _dynamic = false;
    _page = 0;
    _pagesShown = 0;
    _listPath.clear();
    _pointPath.clear();
    centreSpinner(1, false);
    hideRefreshSpinner();
}

// The view is stored and hidden here; init is what adds, scales and centres it, so a view set
// later needs another init to appear.
void ObjectsList::setEmptyLabel(std::shared_ptr<platform::DisplayObject> view) {
    if (emptyLabel_mc && emptyLabel_mc->parent() == this) removeChild(*emptyLabel_mc);
    emptyLabel_mc = std::move(view);
    if (emptyLabel_mc) emptyLabel_mc->setVisible(false);
}

void ObjectsList::startReloadTimer() {
    // A running timer is left alone, so the second call made during one refresh answer does not
    // lengthen the wait.
    if (!reloadTimer->running()) reloadTimer->start();
}

void ObjectsList::hideRefreshSpinner() {
    showRefreshSpinner(false);
}

void ObjectsList::showRefreshSpinner(bool shown) {
    if (!ntpreloader_mc) return;
    ntpreloader_mc->setVisible(shown);
    showSpinnerPart(platform::findChild(*ntpreloader_mc, "spin_mc"), shown);
}

void ObjectsList::centreSpinner(int frame, bool shown) {
    if (!preloader_mc) return;
    preloader_mc->gotoAndStop(frame);
    preloader_mc->setVisible(shown);
    // The spinning part runs on the loading frame only; the error look on frame 2 stands still.
    showSpinnerPart(platform::findChild(*preloader_mc, "spin_mc"), shown && frame == 1);
}

// Gives true for a page taken in, false for one rejected, and none for a first page equal to the
// last. The cards already shown stay in the latter two cases.
std::optional<bool> ObjectsList::listLoaded(const platform::HttpCompleteEvent* event,
                                            std::optional<JsonValue> page) {
    // Asked first, because this call hides the refresh spinner and with it the sign that the
    // answer belongs to a refresh.
    const bool refreshAnswer = endLoadSpinners();
    const bool fresh = std::exchange(freshLoad_, false);
    centreSpinner(preloader_mc ? preloader_mc->currentFrame() : 1, false);

    const std::string text = event ? event->text() : std::string();
    if (!page) {
        if (_listStatus == 200) page = JsonValue::parse(text);
        if (!page) {
            removeLoader();
            // No timer is started for a failed fresh load, so the pull is enabled here directly.
            if (fresh) reloadEnabled = true;
            return false;
        }
    }
    _data = *page;
    if (_page == 1) {
        // The raw text is compared, so an unchanged refresh keeps the cards and the scroll
        // position. The reload timer is already running by then, started in endLoadSpinners.
        if (event && text == _firstPageData) {
            removeLoader();
            return std::nullopt;
        }
        // An injected page is kept with a mark no answer text can carry, so it never matches.
        _firstPageData = event ? text : std::string(1, '\0') + page->dump();
        if (refreshAnswer) {
            removeImages();
            _pagesShown = 0;
            resetScroll();
        }
    }
    // An answer without a "data" array is treated as an empty page, so the code below can rely on
    // an array.
    if (!_data["data"].isArray()) _data.set("data", JsonValue::array());
    if (_listStatus == 200) {
        // An empty page marks the end of the list. If page 4 is empty, _pagesShown stays at 3, the
        // last page that had records.
        _allLoaded = _data["data"].empty();
        addCards(detectObjectsArray());
        if (!_allLoaded) _pagesShown = _page;
    }
    removeLoader();
    checkPoints();
    // Must follow addCards, since the label depends on whether there are any cards.
    showEmptyLabel();
    if (_scrolling) {
        updateMousePosition();
    } else if (_allLoaded) {
        // There is no pointer event behind this release, so every override of mUp has to accept
        // null.
        mUp(nullptr);
    }
    startReloadTimer();
    return true;
}

void ObjectsList::showEmptyLabel() {
    if (emptyLabel_mc) emptyLabel_mc->setVisible(images.empty());
}

void ObjectsList::listStatusHandler(const platform::HttpStatusEvent& event) {
    _listStatus = event.status();
}

bool ObjectsList::endLoadSpinners() {
    if (npreloader_mc) {
        points_mc->removeChild(*npreloader_mc);
        npreloader_mc.reset();
        return false;
    }
    if (!ntpreloader_mc || !ntpreloader_mc->visible()) return false;
    hideRefreshSpinner();
    startReloadTimer();
    return true;
}

void ObjectsList::listLoadError() {
    // After a failed refresh this starts the timer, so a pull works again once the delay has
    // passed.
    endLoadSpinners();
    removeLoader();
    // A first page that never came can be asked for again by a pull.
    if (std::exchange(freshLoad_, false)) reloadEnabled = true;
    // The error look shows only where the loading look was up: after a fresh load.
    centreSpinner(2, preloader_mc && preloader_mc->visible());
}

void ObjectsList::topReached() {
    if (!reloadEnabled || npreloader_mc) return;
    // Shown before loadList, which would otherwise take the call for a fresh load of the same path
    // and return. If a request is already running no second one is sent, and the spinner ends with
    // that request.
    showRefreshSpinner(true);
    reloadEnabled = false;
    if (!_listLoader && !_listPath.empty())
        loadList(_listPath, _pointPath, _loadingInfo, false, _align);
}

void ObjectsList::bottomReached() {
    // No next page is asked for during a refresh, whose answer may replace the cards it would
    // follow. loadList makes the remaining checks.
    if ((ntpreloader_mc && ntpreloader_mc->visible()) || images.empty()) return;
    if (!_listLoader && !_listPath.empty())
        loadList(_listPath, _pointPath, _loadingInfo, true, _align);
}

double ObjectsList::showMe(double delay) {
    return ScrollableMovie::showMe(delay);
}

void ObjectsList::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    _width = width;
    _visibleHeight = visibleHeight;
    _scale = scale;
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);
    if (preloader_mc) {
        // The spinner lies inside the scaled points_mc: a touch width of 640 at scale 2 gives x
        // 160, which appears at 320.
        preloader_mc->setX(touchWidth() / 2 / scale);
        preloader_mc->setY(touchHeight() / 2 / scale);
    }
    if (ntpreloader_mc) {
        ntpreloader_mc->setScaleX(scale);
        ntpreloader_mc->setScaleY(scale);
        ntpreloader_mc->setY(refreshDesignY_ * scale);
    }
    // The mask is made on the first init and only repainted on later ones, so a change of size
    // adds no second mask.
    if (!pointsMask_mc) {
        pointsMask_mc = std::make_shared<platform::Shape>();
        pointsMask_mc->setName("pointsMask_mc");
        addChild(pointsMask_mc);
    }
    paintRect(*pointsMask_mc, 0xFFFFFF, 1, width, visibleHeight);
    pointsMask_mc->setY(0);
    points_mc->setMask(pointsMask_mc);
    if (emptyLabel_mc) {
        addChild(emptyLabel_mc);
        emptyLabel_mc->setScaleX(scale);
        emptyLabel_mc->setScaleY(scale);
        emptyLabel_mc->setX(width / 2);
        emptyLabel_mc->setY(height / 2);
    }
}

void ObjectsList::setParam(const std::string& key, JsonValue value) {
    ScrollableMovie::setParam(key, std::any(std::move(value)));
}

JsonValue ObjectsList::getParam(const std::string& key) const {
    const std::any value = ScrollableMovie::getParam(key);
    // A missing key or a value stored as another type fails the cast and gives a default JsonValue
    // instead of throwing.
    if (const auto* json = std::any_cast<JsonValue>(&value)) return *json;
    return {};
}

// All three symbols have to exist: "pillTab" looks for pillTabLeftPoint, pillTabCenterPoint and
// pillTabRightPoint. If one is absent the bar keeps its current item classes.
void ObjectsList::usePillTabs(BMDynamicTabs& bar, const std::string& prefix) {
    auto& library = platform::DesignLibrary::instance();
    const std::string left = prefix + "LeftPoint";
    const std::string center = prefix + "CenterPoint";
    const std::string right = prefix + "RightPoint";
    if (library.hasSymbol(left) && library.hasSymbol(center) && library.hasSymbol(right))
        bar.setItemsClasses(left, center, right);
}
