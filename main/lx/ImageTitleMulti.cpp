/*
 * Builds a set of slides from a list and tracks which one is current. The list comes as XML image
 * nodes, as a URL whose JSON answer is fetched, or as JSON already loaded; takeAnswer turns JSON
 * into the same image nodes, so the routes meet in buildSlides. That fills _images, which _scroll
 * indexes, and starts loading through loadNext. onDesignBuilt must run first, since it makes sure
 * of the holder and touch zones that buildSlides uses unchecked. _dataStr holds the text of the
 * last good fetched answer, so a repeat can be recognised.
 */
#include "main/lx/ImageTitleMulti.h"

#include "main/BMEvent.h"
#include "main/lx/IndexLX.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/net/HttpCompleteEvent.h"
#include "platform/net/HttpStatusEvent.h"
#include "platform/tween/Tween.h"
#include "ui/DateInfo.h"
#include "ui/ImagesLoader.h"
#include "ui/Spinner.h"

using platform::JsonValue;
using platform::XmlNode;

namespace {

// The first of the keys whose value reads as a non-empty text.
std::string firstText(const JsonValue& item, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        std::string text = item[key].asString();
        if (!text.empty()) return text;
    }
    return "";
}

// Accepts the flag as true, as the number 1 or as the text "1". Other values, the text "true"
// among them, count as not locked.
bool lockedValue(const JsonValue& value) {
    if (value.isBool()) return value.asBool();
    if (value.isNumber()) return value.asNumber() == 1;
    return value.isString() && value.asString() == "1";
}

}  // namespace

ImageTitleMulti::ImageTitleMulti() {
    // The timer is created with a repeat count of 1 and is not started here.
    _timer = std::make_shared<platform::Timer>(AUTO_ADVANCE_MS, 1);
    timerListener_ =
        _timer->addEventListener(platform::Timer::TIMER, [this](platform::Event&) { tick(); });
    setTouchable(false);
    setChildrenTouchable(false);
}

// The timer, cache and loader callbacks hold a raw pointer to this object, so they are detached or
// closed before the members go away.
ImageTitleMulti::~ImageTitleMulti() {
    stopListeningToCache();
    stopListeningToDrag();
    setMouseAvailable(false);
    _timer->stop();
    _timer->removeEventListener(platform::Timer::TIMER, timerListener_);
    if (_loader) _loader->close();
}

void ImageTitleMulti::onDesignBuilt() {
    bg_mc = platform::findChild(*this, "bg_mc");
    img_mc = platform::child<platform::Container>(*this, "img_mc");
    title_txt = platform::child<platform::TextField>(*this, "title_txt");
    empty_mc = platform::findChild(*this, "empty_mc");
    left_mc = platform::findChild(*this, "left_mc");
    right_mc = platform::findChild(*this, "right_mc");
    status_mc = platform::findChild(*this, "status_mc");
    spin_mc = platform::findChild(*this, "spin_mc");
    distance_mc = platform::findChild(*this, "distance_mc");
    closing_mc = platform::findChild(*this, "closing_mc");
    // The holder is made when the design has none, because the mask, startX_ and buildSlides use
    // it without a check.
    if (!img_mc) {
        img_mc = std::make_shared<platform::Container>();
        img_mc->setName("img_mc");
        addChild(img_mc);
    }
    // A missing zone is an empty container, which nothing ever hits.
    if (!left_mc) left_mc = std::make_shared<platform::Container>();
    if (!right_mc) right_mc = std::make_shared<platform::Container>();

    listenToCache();
    _allLoaded = false;
    _autoScroll = AutoAdvance::On;
    if (status_mc) status_mc->setScaleX(0);
    window_ = std::make_shared<platform::Shape>();
    window_->setName("window_mc");
    window_->beginFill(0x000000, 1);
    // The mask takes its size from the placeholder once, here. Without bg_mc it is 0 by 0.
    window_->drawRect(0, 0, windowWidth(), windowHeight());
    window_->endFill();
    addChild(window_);
    img_mc->setMask(window_);
    if (title_txt) {
        titleDesignY_ = title_txt->y();
        titleDesignHeight_ = title_txt->height();
    }
    for (const auto& part : {distance_mc, closing_mc, left_mc, right_mc, empty_mc})
        if (part) part->setVisible(false);
    startX_ = img_mc->x();
    showSpinner(true);
    _dataStr.clear();
    _cnt = 0;
    _scroll = 0;
    _images.clear();
    setTouchable(false);
    setChildrenTouchable(false);
}

double ImageTitleMulti::windowWidth() const {
    return bg_mc ? bg_mc->width() : 0;
}
double ImageTitleMulti::windowHeight() const {
    return bg_mc ? bg_mc->height() : 0;
}
double ImageTitleMulti::sliderHeight() const {
    return windowHeight();
}

// Gives null when _scroll is outside the list, which includes an empty list at _scroll 0, so
// callers have to test the result.
std::shared_ptr<ImageTitleMultiSlide> ImageTitleMulti::current() const {
    if (_scroll < 0 || _scroll >= static_cast<int>(_images.size())) return nullptr;
    return _images[_scroll];
}

// Packs the current slide's XML node, its full JSON record and its lock flag together with the
// sender, or gives nullopt when there is no current slide.
std::optional<BMParams> ImageTitleMulti::currentData() const {
    auto slide = current();
    if (!slide) return std::nullopt;
    BMParams params;
    params.set("id", slide->conf.attribute("id"));
    params.set("conf", slide->conf);
    params.set("fullData", slide->fullData);
    params.set("locked", JsonValue(slide->locked));
    params.setFrom(this);
    return params;
}

// The node is read in one of two ways: with image children it is the list itself, otherwise its
// text is taken as the URL of the list. A null node changes nothing, and a node with neither just
// stores the two options.
void ImageTitleMulti::init(const XmlNode& xml, AutoAdvance autoScroll, Fitting fixSize) {
    if (xml.isNull()) return;
    _autoScroll = autoScroll;
    _fixSize = fixSize;
    if (!xml.children("image").empty()) {
        buildSlides(xml);
        return;
    }
    std::string url = xml.text();
    if (!url.empty()) requestSlides(url);
}

void ImageTitleMulti::setLoadedData(const JsonValue& answer, Fitting fixSize) {
    _fixSize = fixSize;
    // No request is made on this route, so the status is set to that of a successful answer.
    _dataStatus = 200;
    _data = answer;
    takeAnswer(answer);
}

// Records are matched to image nodes by position, so items must be in the order of the nodes. A
// slide beyond the end of items keeps its default fullData, as happens when init passes no items.
void ImageTitleMulti::buildSlides(const XmlNode& list, const std::vector<JsonValue>& items) {
    _pathes = list;
    std::size_t index = 0;
    for (const XmlNode& image : list.children("image")) {
        auto slide = std::make_shared<ImageTitleMultiSlide>(image, windowWidth(), windowHeight());
        if (index < items.size()) slide->fullData = items[index];
        ++index;
        // The first slide alone is put in the holder here; the others wait in _images.
        if (_images.empty()) {
            slide->setX(0);
            img_mc->addChild(slide);
        }
        _images.push_back(slide);
    }
    // The left and right zones are of use from two slides on, so a single slide leaves both
    // hidden.
    bool several = _images.size() > 1;
    left_mc->setVisible(several);
    right_mc->setVisible(several);
    _scroll = 0;
    updateTitle();
    _cnt = -1;
    loadNext();
}

// A new request replaces the one under way. Each callback compares its own loader with _loader and
// returns or skips its work when they differ, so a late answer cannot overwrite newer data.
void ImageTitleMulti::requestSlides(const std::string& url) {
    if (_loader) _loader->close();
    _loader = platform::HttpLoader::create();
    const platform::HttpLoader* loader = _loader.get();
    _loader->onStatus([this, loader](const platform::HttpStatusEvent& event) {
        if (_loader.get() == loader) _dataStatus = event.status();
    });
    _loader->onComplete([this, loader](const platform::HttpCompleteEvent& event) {
        if (_loader.get() != loader) return;
        _dataStatus = event.status();
        answerArrived(event.text(), event.status());
    });
    _loader->onError([this, loader](const platform::HttpErrorEvent&) {
        if (_loader.get() != loader) return;
        // A failed request ends the wait without touching the slides or the answer already held.
        _loader.reset();
        showSpinner(false);
    });
    platform::HttpRequest request;
    request.url = url;
    request.variables.set("token", IndexLX::TOKEN);
    _loader->load(request);
}

// Sorts an answer into three cases: the same text as the one held, a bad status or unreadable
// JSON, and new data.
void ImageTitleMulti::answerArrived(const std::string& text, int status) {
    // An identical answer keeps the slides and just reports that the information is there. The
    // test for an empty _dataStr keeps an empty first answer from passing as a repeat.
    if (!_dataStr.empty() && text == _dataStr) {
        _loader.reset();
        BMParams params;
        params.setFrom(this);
        dispatchEvent(BMEvent(BMEvent::INFO_LOADED, params));
        return;
    }
    // buildSlides appends to _images and places a slide in the holder just when that list is
    // empty, so the previous answer is torn down before a new one is taken. This comes before the
    // status check, so a bad answer also ends the previous set.
    if (!_dataStr.empty()) fullDestroy();
    _loader.reset();
    std::optional<JsonValue> answer = JsonValue::parse(text);
    // An answer that is not a good one ends the wait in the empty state; it is not held, so
    // the next one is read afresh.
    if (status != 200 || !answer) {
        showEmpty();
        return;
    }
    _dataStr = text;
    _data = *answer;
    takeAnswer(*answer);
}

void ImageTitleMulti::showEmpty() {
    if (empty_mc) empty_mc->setVisible(true);
    showSpinner(false);
}

void ImageTitleMulti::showSpinner(bool shown) {
    showSpinnerPart(spin_mc, shown);
}

// Rewrites each JSON item as an image node with the attributes a slide reads from XML. Missing
// data, data that is not an array and an empty array all end in the empty state.
void ImageTitleMulti::takeAnswer(const JsonValue& answer) {
    JsonValue data = answer["data"];
    std::vector<JsonValue> items = data.isArray() ? data.elements() : std::vector<JsonValue>{};
    if (items.empty()) {
        showEmpty();
        return;
    }
    platform::XmlDocument document = platform::XmlDocument::create("slider");
    XmlNode root = document.root();
    for (const JsonValue& item : items) {
        XmlNode image = root.appendChild("image");
        image.setAttribute("id", item["id"].asString());
        image.setAttribute("type", item["type"].asString());
        // The order of the keys is the order of preference: an item with both a city and a title
        // is shown under its city.
        image.setAttribute("title", firstText(item, {"city", "title", "name"}));
        JsonValue distance = item["distance"];
        std::string distanceText = distance.asString();
        image.setAttribute("distance", distanceText.empty() ? "0" : distanceText);
        JsonValue opening = item["opening_date"];
        JsonValue closing = item["closing_date"];
        // Both dates are needed. With one of them missing, title2 and closing_date are both empty.
        bool dated = !opening.isNull() && !closing.isNull();
        image.setAttribute("title2", dated ? DateInfo::formatDate(opening.asString()).monthDay +
                                                 " - " +
                                                 DateInfo::formatDate(closing.asString()).monthDay
                                           : "");
        // Carries the date text as received, whereas title2 holds the formatted form.
        image.setAttribute("closing_date", dated ? closing.asString() : "");
        image.setAttribute("src", item["image"]["src"].asString());
        // The accepted forms of the flag are reduced to "1" or "0".
        image.setAttribute("locked", lockedValue(item["locked"]) ? "1" : "0");
    }
    // One node was appended per item in the same order, which is what the matching by position in
    // buildSlides relies on.
    buildSlides(root, items);
}
