/*
 * Runs a page around one record fetched from the server. A load builds a request, the loader's
 * callbacks bring the answer to listLoaded, which keeps it in _data and passes its "data" part to
 * startPicture; the picture itself arrives later through an ImagesLoader event in mainImageLoaded,
 * which also moves the button panel. onDesignBuilt has to run first, because later methods use the
 * panel, preloader and picture area without a null check. init supplies the width and scale that
 * the picture step reads from resizeInfo.
 */
#include "main/lx/Home.h"

#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/HomePopup.h"
#include "main/lx/ImageTitleMulti.h"
#include "main/lx/IndexLX.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/display/TextField.h"
#include "platform/net/Url.h"
#include "ui/BMUtils.h"
#include "ui/ImagesLoader.h"

using platform::DisplayObject;
using platform::JsonValue;

namespace {

constexpr const char* TOKEN_PLACEHOLDER = "[token]";
constexpr const char* BUTTON_NAMES[] = {"btn0", "btn1", "btn2", "btn3", "btn4", "btn5", "btn12"};
constexpr const char* MAP_MARKS[] = {"nomap_mc", "mapLoading_mc", "mapIcon_mc"};

// A part the design may lack: the designed one, or an empty one added to the page.
template <typename T>
std::shared_ptr<T> partOrEmpty(platform::Container& page, const char* name) {
    if (auto found = platform::child<T>(page, name)) return found;
    auto made = std::make_shared<T>();
    made->setName(name);
    page.addChild(made);
    return made;
}

}  // namespace

Home::Home() {
    setVisible(false);
}

// The callbacks of both loaders and of the picture listener may hold a plain pointer to this page,
// so they are ended here. In a destructor the virtual removeLoader resolves to Home's own version,
// whatever a subclass overrides.
Home::~Home() {
    if (cityLoader_) cityLoader_->close();
    removeLoader();
    stopListeningToPictures();
}

void Home::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    _built = false;
    setVisible(false);
    for (const char* name : MAP_MARKS) {
        if (auto mark = platform::findChild(*this, name)) {
            mark->setVisible(false);
            mapMarks_.push_back(mark);
        }
    }
    back_mc = partOrEmpty<platform::Container>(*this, "back_mc");
    zoom_btn = platform::findChild(*this, "zoom_btn");
    if (!zoom_btn) zoom_btn = partOrEmpty<platform::Container>(*this, "zoom_btn");
    zoom_btn->setVisible(false);
    view_mc = platform::findChild(*this, "view_mc");
    if (!view_mc) view_mc = partOrEmpty<platform::Container>(*this, "view_mc");
    view_mc->setVisible(false);
    view_mc->setChildrenTouchable(false);
    _ignoreHomeResize = false;
    _scrollingAlways = false;
    _noImages = false;
    _listPath.clear();
    _useBlitMask = false;

    panel_mc = partOrEmpty<platform::Container>(*this, "panel_mc");
    // Read before any picture has moved the panel: resetContent returns the panel to this y, and
    // mainImageLoaded uses it as the lowest place the panel may take.
    panelStartY = panel_mc->y();
    preloader_mc = partOrEmpty<platform::Clip>(*this, "preloader_mc");
    preloader_mc->gotoAndStop(1);
    slider_mc = platform::child<ImageTitleMulti>(*this, "slider_mc");
    if (slider_mc) {
        slider_mc->setVisible(false);
        // Slider, panel and preloader go into points_mc, so they take the scale init sets there
        // and their own positions stay in design units.
        points_mc->addChild(slider_mc);
    }
    panel_mc->setVisible(false);
    points_mc->addChild(panel_mc);
    points_mc->addChild(preloader_mc);
    setHasGPS(true);

    // Needs panel_mc to be set, since the buttons are looked up inside it.
    buttons = defaultButtons();
    for (const auto& button : buttons) {
        quietChildren(*button);
        showFrame(button.get(), 1);
    }
    for (const auto& layer : {std::static_pointer_cast<DisplayObject>(points_mc),
                              std::static_pointer_cast<DisplayObject>(hit_mc), scroll_mc})
        addChild(layer);
    for (const auto& mark : mapMarks_)
        addChild(mark);
    popup_mc = platform::child<HomePopup>(*this, "popup_mc");
    if (popup_mc) {
        // The welcome card's tile choice goes on as this page's own report.
        popup_mc->addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event& event) {
            BMParams params;
            params.set("id", "view-exhibit");
            params.set("data", static_cast<BMEvent&>(event).params.json("data"));
            report(params);
        });
    }

    // The content's measured extent always starts at its top edge.
    auto topLine = std::make_shared<platform::Shape>();
    topLine->setName("topLine_mc");
    points_mc->addChildAt(topLine, 0);
}

// The list follows the order of BUTTON_NAMES and skips names the design lacks, so a position in it
// is not a button number: without btn1, btn2 sits at index 1.
std::vector<std::shared_ptr<DisplayObject>> Home::defaultButtons() const {
    std::vector<std::shared_ptr<DisplayObject>> list;
    for (const char* name : BUTTON_NAMES)
        if (auto button = platform::findChild(*panel_mc, name)) list.push_back(button);
    return list;
}

void Home::quietChildren(DisplayObject& object) {
    if (!isTextField(&object)) object.setChildrenTouchable(false);
}

bool Home::isTextField(const DisplayObject* object) {
    return dynamic_cast<const platform::TextField*>(object) != nullptr;
}

// Frames count from 1. A null object, one that is not a clip, or a clip with too few frames is
// left alone, so asking a one-frame button for frame 2 does nothing.
void Home::showFrame(DisplayObject* object, int frame) {
    auto* clip = dynamic_cast<platform::Clip*>(object);
    if (clip && clip->totalFrames() >= frame) clip->gotoAndStop(frame);
}

void Home::setHasGPS(bool gps) {
    if (!slider_mc) return;
    if (auto title = platform::child<platform::Clip>(*slider_mc, "title_mc"))
        title->gotoAndStop(gps ? 1 : 2);
}

// The scroll goes back to the top before the page is shown, so the jump is not seen.
double Home::showMe(double delay) {
    resetScroll(ScrollReset::Instant);
    return ScrollableMovie::showMe(delay);
}

double Home::hideMe(double delay) {
    return ScrollableMovie::hideMe(delay);
}

void Home::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    // With this flag set only the base layout runs; resizeInfo and the positions below keep their
    // earlier values.
    if (_ignoreHomeResize) return;
    // The order follows the struct, not the parameters: H is the visible height and the full page
    // height goes last, into realH.
    resizeInfo = {width, visibleHeight, scale, height};
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);
    if (backgroundShape()) paintRect(*backgroundShape(), PAGE_COLOR, 1, width, height);
    back_mc->setScaleX(scale);
    back_mc->setScaleY(scale);
    // The panel lies inside the scaled points_mc, so its y and height are design units, while
    // back_mc is placed in page pixels. A panel at y 300 with height 100 and scale 1.5 gives 600.
    back_mc->setY((panel_mc->y() + panel_mc->height()) * scale);
    hit_mc->clear();
    hit_mc->beginFill(0x000000, 0);
    // Drawn with alpha 0, the rectangle stays invisible but gives hit_mc the area of the whole
    // page.
    hit_mc->drawRect(0, 0, width, height);
    hit_mc->endFill();
    for (const auto& mark : mapMarks_) {
        mark->setScaleX(scale);
        mark->setScaleY(scale);
        mark->setX(back_mc->x() + (back_mc->width() - mark->width()) / 2);
        mark->setY(back_mc->y() + (back_mc->height() - mark->height()) / 2);
    }
    scroll_mc->setScaleX(scale);
    scroll_mc->setScaleY(scale);
    scroll_mc->setX(612 * scale);
    scroll_mc->setY(431 * scale);
    // Takes what is left of the page below scroll_mc less 15 pixels, and never a negative height.
    // At scale 1 a page 1000 high gives 1000 - 431 - 15 = 554, and one 400 high gives 0.
    scroll_mc->setHeight(std::max(0.0, height - scroll_mc->y() - 15));
    // Comes before the card's own init, so the card is already on the page's parent when it is
    // laid out. A page that has no parent yet tries again at its next init.
    hostPopup();
    if (popup_mc) popup_mc->init(width, height, scale);
}

void Home::hostPopup() {
    // The card lies over the page, on the page's parent, once the page has one.
    if (!popup_mc || !parent() || popup_mc->parent() == parent()) return;
    if (popup_mc->parent()) popup_mc->parent()->removeChild(*popup_mc);
    parent()->addChild(popup_mc);
}

platform::HttpRequest Home::tokenRequest(const std::string& url, platform::HttpMethod method,
                                         const platform::UrlVariables& variables) {
    platform::HttpRequest request;
    request.method = method;
    // The token travels either inside the address or as a variable, not both. When it becomes part
    // of the address, a non-empty token is also listed in the request's secrets.
    if (platform::Url::holds(url, TOKEN_PLACEHOLDER)) {
        request.url = platform::Url::fill(url, TOKEN_PLACEHOLDER, IndexLX::TOKEN);
        if (!IndexLX::TOKEN.empty()) request.secrets.push_back(IndexLX::TOKEN);
    } else {
        request.url = url;
        request.variables.set("token", IndexLX::TOKEN);
    }
    for (const auto& [name, value] : variables.entries())
        request.variables.set(name, value);
    return request;
}

void Home::removeLoader(bool) {
    if (!_listLoader) return;
    // The member is emptied before close, so a callback that fires during closing fails the
    // identity check in sendRecordRequest and is dropped. A load still pending then no longer
    // counts as standing.
    auto loader = std::move(_listLoader);
    loader->close();
}

void Home::resetContent() {
    preloader_mc->setVisible(true);
    if (mainImage && mainImage->parent()) mainImage->parent()->removeChild(*mainImage);
    mainImage.reset();
    panel_mc->setY(panelStartY);
    // zoom_btn follows the panel's y here and in mainImageLoaded; the two have to move together.
    zoom_btn->setY(panel_mc->y());
}

void Home::loadList(const std::string& path, const platform::UrlVariables& variables) {
    // A non-empty path is also what allows listLoadError to send the request again.
    _listPath = path;
    removeLoader();
    resetScroll(ScrollReset::Instant);
    resetContent();
    preloader_mc->gotoAndStop(1);
    preloader_mc->setVisible(true);
    _listLoadAttempts = 0;
    lastRequest_ = tokenRequest(path, platform::HttpMethod::Get, variables);
    sendRecordRequest();
}

// _listPath is left as loadList set it. If loadList was never called it is empty, and the first
// failed transfer then ends the load without a repeat.
void Home::reloadList(const std::string& path, const platform::UrlVariables& variables, bool keep) {
    removeLoader(keep);
    _listLoadAttempts = 0;
    lastRequest_ = tokenRequest(path, platform::HttpMethod::Get, variables);
    sendRecordRequest();
}

void Home::sendRecordRequest() {
    _listStatus = 0;
    loadOutcome_ = LoadOutcome::Pending;
    if (!_listLoader) {
        _listLoader = platform::HttpLoader::create();
        // The callbacks keep a plain pointer only to compare it with the current loader. An event
        // from a replaced or removed loader is ignored, and the loader does not own itself through
        // its own callbacks.
        const platform::HttpLoader* loader = _listLoader.get();
        _listLoader->onStatus([this, loader](const platform::HttpStatusEvent& event) {
            if (_listLoader.get() == loader) listStatusHandler(event.status());
        });
        _listLoader->onComplete([this, loader](const platform::HttpCompleteEvent& event) {
            if (_listLoader.get() != loader) return;
            // Taken from the completion itself, so judging the answer does not depend on a
            // separate status event having come first.
            _listStatus = event.status();
            listLoaded(event.text());
        });
        _listLoader->onError([this, loader](const platform::HttpErrorEvent&) {
            if (_listLoader.get() == loader) listLoadError();
        });
    }
    _listLoader->load(lastRequest_);
}

void Home::listStatusHandler(int status) {
    _listStatus = status;
}

bool Home::answerSucceeded(const JsonValue& answer, int httpStatus) {
    const JsonValue code = answer["code"];
    const bool codeOk = (code.isNumber() && code.asNumber() == 200) ||
                        (code.isString() && code.asString() == "200");
    // Either sign is enough: code "200" succeeds with any HTTP status, and HTTP 200 succeeds even
    // when the body's code is 500.
    return codeOk || httpStatus == 200;
}

void Home::listLoaded(const std::string& body) {
    std::optional<JsonValue> parsed = JsonValue::parse(body);
    // A body that is not JSON is no answer: the page shows nothing of it.
    const bool isJson = parsed && parsed->isObject();
    _data = isJson ? *parsed : JsonValue::object();
    const bool success = isJson && answerSucceeded(_data, _listStatus);
    // Set before removeLoader below, because loadStands accepts a pending load only while the
    // loader exists.
    loadOutcome_ = success ? LoadOutcome::Succeeded : LoadOutcome::Failed;
    if (success) {
        fillPopup(_data["data"]);
        startPicture(_data["data"]);
    } else {
        // On success the preloader is left to startPicture and mainImageLoaded; here no picture
        // will come to hide it.
        preloader_mc->setVisible(false);
    }
    if (slider_mc) slider_mc->setVisible(true);
    panel_mc->setVisible(true);
    removeLoader();
}

// The cases are tried in order: a slider on a page that has one, then a single record's image, as
// text or as an object with src, then the first entry of an array. A slider ends the search, so no
// single picture is loaded beside it.
void Home::startPicture(const JsonValue& record) {
    if (slider_mc && record.has("slider")) {
        preloader_mc->setVisible(false);
        auto list = platform::XmlDocument::create("pathes");
        // The slider value is escaped and so enters as plain text: "<a>" in it does not become an
        // element. If parsing still fails, the slider gets the empty list's root.
        auto parsed = platform::XmlDocument::parse(
            "<pathes>" + platform::XmlDocument::escape(record["slider"].asString()) + "</pathes>");
        slider_mc->init(parsed ? parsed->root() : list.root(), ImageTitleMulti::AutoAdvance::On,
                        ImageTitleMulti::Fitting::Fit);
        return;
    }
    if (_noImages) return;
    const JsonValue image = record["image"];
    if (record.has("image")) {
        // Listening starts before the load, so a picture reported during the call itself is not
        // missed.
        listenToPictures();
        if (image.isString()) {
            ImagesLoader::loadImage(image.asString());
        } else if (image["src"].isString() && !image["src"].asString().empty()) {
            ImagesLoader::loadImage(image["src"].asString());
        } else if (image["src"].isString()) {
            preloader_mc->setVisible(false);
        }
        return;
    }
    if (record.isArray() && record[std::size_t{0}].has("image")) {
        listenToPictures();
        ImagesLoader::loadImage(record[std::size_t{0}]["image"].asString());
    }
}

// Has to name the same picture startPicture asked for, since mainImageLoaded compares reported
// paths with it. A change to one needs the same change in the other.
std::string Home::pictureUrl() const {
    const JsonValue record = _data["data"];
    if (record.isArray()) return record[std::size_t{0}]["image"].asString();
    const JsonValue image = record["image"];
    return image.isString() ? image.asString() : image["src"].asString();
}

// Repeats use the same loader and the stored request. The counter starts at 0 and the limit is 10,
// so errors 1 to 10 each send again and the 11th marks the load as failed.
void Home::listLoadError() {
    if (!_listPath.empty() && _listLoadAttempts < LOAD_MAX_ATTEMPTS && _listLoader) {
        ++_listLoadAttempts;
        _listLoader->load(lastRequest_);
    } else {
        loadOutcome_ = LoadOutcome::Failed;
    }
    // The failure look appears from the first error on, also while a repeat is under way.
    preloader_mc->gotoAndStop(2);
}

void Home::listenToPictures() {
    // An id of 0 means no listener, so repeated loads share one registration.
    if (pictureListener_) return;
    pictureListener_ =
        ImagesLoader::addEventListener(ImagesLoaderEvent::IMAGE_LOADED,
                                       [this](platform::Event& event) { mainImageLoaded(event); });
}

void Home::stopListeningToPictures() {
    if (pictureListener_)
        ImagesLoader::removeEventListener(ImagesLoaderEvent::IMAGE_LOADED, pictureListener_);
    pictureListener_ = 0;
}

void Home::mainImageLoaded(const platform::Event& event) {
    const std::string url = pictureUrl();
    // The event reports any picture the loader finishes, so others are passed over and the
    // listener stays on for the right one.
    if (url.empty() || ImagesLoaderEvent::path(event) != url) return;
    std::shared_ptr<platform::Bitmap> copy = ImagesLoader::getImage(url);
    if (!copy) return;
    preloader_mc->setVisible(false);
    if (mainImage && mainImage->parent()) mainImage->parent()->removeChild(*mainImage);
    // The picture is sized in design units because back_mc is scaled: 960 pixels at scale 1.5 give
    // 640, which is also the fallback when width or scale is not positive.
    const double designWidth = resizeInfo.S > 0 ? resizeInfo.W / resizeInfo.S : 640;
    mainImage = BMUtils::resizeImage(*copy, designWidth > 0 ? designWidth : 640);
    // Measured after the old picture is removed and before the new one is added, so neither
    // affects the centring.
    const double areaWidth = back_mc->getBounds(*back_mc).width;
    mainImage->setX(areaWidth > 0 ? (areaWidth - mainImage->width()) / 2 : 0);
    mainImage->setY(0);
    // The panel may move up to meet a short picture but not below its design y. With back_mc at 0
    // and a design y of 500, a height of 400.5 gives 401 + 1 = 402, and 640 gives 500.
    panel_mc->setY(std::min(std::ceil(back_mc->y() + mainImage->height()) + 1, panelStartY));
    zoom_btn->setY(panel_mc->y());
    back_mc->addChild(mainImage);
    stopListeningToPictures();
}
